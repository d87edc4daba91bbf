#pragma once
// The options sheet as the ribbon opens it: a modal window with its caption
// and mode (the CAD command state: 0 create, 1 edit, 2 update). Its pages,
// template exchange and sections come with the sheet itself; until then it
// is shown empty and changes nothing.
#include <string>

#include "platform/dialogs/dialog.h"

inline constexpr char kOptionsSheetTemplate[] = "IDD_GRIDORA_OPTIONS_SHEET";

class COptionsSheet : public CDialog {
 public:
  COptionsSheet(const char* caption, CWnd* parent);

  BOOL OnInitDialog() override;

  const std::string& Caption() const { return caption_; }
  int mode = 0;

 private:
  std::string caption_;
};
