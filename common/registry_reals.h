#pragma once
// Real numbers kept as stored text (registry values, the options stored on a
// table): written as "%g" or "%f" and read as strtod reads them, always in the
// C locale so that a user's decimal comma never changes what is stored or read.
#include <string>
#include <string_view>

// The "%g" text of value.
std::string FormatRegistryReal(double value);

// The "%f" text of value: six decimals.
std::string FormatFixedReal(double value);

// The number at the start of text (leading blanks skipped); 0 for an empty or
// unreadable text.
double ParseRegistryReal(std::string_view text);
