#pragma once
// Numbers written by the user on the command line and in scripts: a decimal
// point whatever the locale, the whole text, finite.
#include <string_view>

namespace gridora::host {

bool ParseNumber(std::string_view text, double& value);
// A whole number, the text whole.
bool ParseInteger(std::string_view text, int& value);

}  // namespace gridora::host
