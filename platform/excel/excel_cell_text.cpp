#include "platform/excel/excel_cell_text.h"

#include "platform/excel/number_format.h"

namespace plat {

std::string NumberCellText(double value, std::string_view code, bool date1904) {
  return xl::FormatNumber(value, code, date1904).text;
}

std::string StringCellText(std::string_view text, std::string_view code) {
  return xl::NumberFormat(code).FormatText(text).text;
}

}  // namespace plat
