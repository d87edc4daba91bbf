#pragma once
// Shows Excel for a create or edit command: starts the receiver window's
// Excel behind a completion bar, brings it to the front and gives it a new
// workbook or the link's workbook, sheet and range.
#include "platform/core/wintypes.h"

struct xlslinkinfo;

// 1 when Excel is shown; 0 after a failure, with the session released
// (ReleaseEnvironment). `link` null or without a workbook: a new workbook.
int OpenExcelForSession(const xlslinkinfo* link);

// The advisory box of an Excel that could not be started, with its error code.
void ReportExcelStartFailure(SCODE sc);
