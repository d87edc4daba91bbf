#pragma once
// What the add-in's conditional formats decide without Excel: the formula a
// cell value condition is evaluated as, and when an evaluated result counts
// as true. CXZQAddin::ApplyConditionalFormats (conditional_formats.cpp) reads
// the conditions, evaluates them with Excel and, for those that hold, reads
// their interior, borders and font over the cell's record.
#include <string>
#include <string_view>

#include "platform/com/variant.h"

namespace conditional_format {

// The truth rule for an evaluated condition: a boolean true; a 32- or 64-bit
// integer other than 0; a single or double not within 1e-6 of 0; a
// one-dimensional array of VARIANTs from a lower bound of 0 or more whose
// first element is a boolean true. Errors, texts and anything else are false.
bool ResultHolds(const VARIANT& result);

// The formula of a cell value condition for the cell at `cell`, with the
// condition's formulas `first` and `second` (the second only for between and
// not between); empty for an operator outside 1 to 8.
std::string CellValueFormula(long op, const std::string& first, const std::string& second, const std::string& cell);

// A cell value condition's formula without its leading blanks and "=" signs.
std::string_view WithoutLeadingEquals(std::string_view formula);

}  // namespace conditional_format
