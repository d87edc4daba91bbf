#pragma once
// The setup that readers of the options use: the current one, or a setup with
// the Reset values when no table has made its setup current.
#include "cad/model/options/gridora_setup.h"

const GridoraSetup& CurrentSetupOrReset();
