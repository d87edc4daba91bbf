#pragma once
// The Excel utilities' address helpers (ExcelUtils, declared with the rest of
// the Excel connection) over the shared absolute-address reader.
#include <cstddef>
#include <string>
#include <string_view>

#include "cad/excel/excel_utils.h"
#include "common/cell_address.h"
