#pragma once
// Evaluate of the Application (the active sheet) and of a Worksheet: the
// value of a formula over the book's cached values, as an automation result.
// Within the platform only.
#include <memory>

#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_range.h"

namespace plat {

// Evaluate(text) on `place`'s sheet, whose active cell ROW() and COLUMN()
// take; null `place.book`: no sheet (references give #REF!).
HRESULT EvaluateMember(DispatchCall& call, const std::shared_ptr<ExcelSession>& session, const SheetPlace& place);

}  // namespace plat
