#include "cad/excel/excel_wrappers.h"

const VARIANT vtMissing = plat::MissingArgument();
