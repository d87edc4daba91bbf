#pragma once
// The font map dialog shown before a new table is drawn: it edits a copy of
// the table's font map. Opened modally through the user driver, which works
// the dialog as the user would.
#include "cad/model/fontmap/excel_font_map.h"
#include "platform/dialogs/dialog.h"

// The dialog resource of the font map dialog.
inline constexpr char kFontMapDialogTemplate[] = "B79D48E9-C7E1-4a07-A9A0-B65E880F9737";

class CFontMapDlg : public CDialog {
 public:
  CFontMapDlg() = default;

  // The table's map: copied in by the owner before the dialog is shown and
  // copied back afterwards, whatever button closed it.
  ExcelFontMapArray tableMap;
};
