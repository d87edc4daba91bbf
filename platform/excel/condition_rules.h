#pragma once
// Whether a conditional format rule holds for a cell, as the spreadsheet
// decides when it shows the cell. Private to the platform.
#include <cstdint>

#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Cell-value rules and rules with a formula (expressions, texts, blanks,
// errors, time periods) are evaluated over the book's values, the formulas
// moved from the format's first cell to `cell`; rules that hold by the
// whole area (top and bottom, unique, above average) and scales, bars and
// icons are taken as not holding.
bool RuleHolds(const Workbook& book, std::uint32_t sheet, const ConditionalFormat& format,
               const ConditionalRule& rule, CellRef cell);

}  // namespace plat::xl
