#pragma once
// What a cell shows under a number format code. Apart from the range views
// because number_format.h's NumberFormat (the renderer) and the workbook
// model's NumberFormat (a stored code) share one name and namespace.
#include <string>
#include <string_view>

namespace plat {

std::string NumberCellText(double value, std::string_view code, bool date1904);
std::string StringCellText(std::string_view text, std::string_view code);

}  // namespace plat
