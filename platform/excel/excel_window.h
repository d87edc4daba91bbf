#pragma once
// Application.ActiveWindow: a Window with Zoom (percent, 10 to 400; a put
// outside raises 1004). Until windows belong to workbooks, an Excel has one
// window whose state lives in its session; the workbook layer attaches
// windows to books and answers Nothing without one.
#include <memory>

#include "platform/com/dispatch.h"

namespace plat {

struct ExcelSession;

// One reference, the caller's.
IDispatch* NewWindow(std::shared_ptr<ExcelSession> session);

}  // namespace plat
