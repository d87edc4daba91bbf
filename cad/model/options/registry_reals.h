#pragma once
// Real numbers kept as registry text: written as "%g" and read as strtod reads
// them, always in the C locale so that a user's decimal comma never changes
// what is stored or read.
#include <string>
#include <string_view>

// The "%g" text of value.
std::string FormatRegistryReal(double value);

// The number at the start of text (leading blanks skipped); 0 for an empty or
// unreadable text.
double ParseRegistryReal(std::string_view text);
