#pragma once
// Range.FormatConditions: the conditional format rules whose areas meet the
// range, by priority, as FormatCondition objects (and, for colour scales,
// data bars, top and bottom, icon sets, unique and above-average rules, the
// few members their own classes share). Within the platform only.
#include <optional>
#include <string>

#include "platform/com/dispatch_table.h"
#include "platform/excel/excel_range.h"

namespace plat {

void AddRangeConditionMembers(DispatchTable& table);

// The number format code the sheet's conditional formats give `cell`: that
// of the rule of highest priority that holds and carries one (a rule that
// holds and stops further rules ends the search). None when no such rule
// holds.
std::optional<std::string> ConditionalNumberFormat(const SheetPlace& place, xl::CellRef cell);

}  // namespace plat
