#pragma once
// Range.FormatConditions: the conditional format rules whose areas meet the
// range, by priority, as FormatCondition objects (and, for colour scales,
// data bars, top and bottom, icon sets, unique and above-average rules, the
// few members their own classes share). Within the platform only.
#include "platform/com/dispatch_table.h"

namespace plat {

void AddRangeConditionMembers(DispatchTable& table);

}  // namespace plat
