#pragma once
// TEMPORARY: stand-ins for the utilities and readers another branch builds
// (trailing backslash, progress dialog, the cell format readers). This file
// and its source go when that branch is merged.
#include <string>

#include "platform/archive/archive.h"
#include "platform/dialogs/dialog.h"

// AddTrailingBackslash.
void PendingAddTrailingBackslash(std::string& path);

// CProgressDialog: text 219 and progress bar 201.
class CProgressDialog : public CDialog {
 public:
  explicit CProgressDialog(CWnd* parent);
  std::string text = "Waiting for read the excel data...";
  int lower = 0, upper = 100, position = 0, step = 10;
};
