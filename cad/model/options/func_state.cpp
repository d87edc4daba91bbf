/*
 * Defines the running table command, starting as the create command.
 */
#include "cad/model/options/func_state.h"

std::int32_t FuncState = kFuncStateCreate;
