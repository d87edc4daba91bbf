#pragma once
// What a cell shows under a number format code, for the range views.
#include <string>
#include <string_view>

namespace plat {

std::string NumberCellText(double value, std::string_view code, bool date1904);
std::string StringCellText(std::string_view text, std::string_view code);

}  // namespace plat
