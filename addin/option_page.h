#pragma once
// What the five pages of the options sheet share: the sheet that holds them
// (its mode, the CAD library's level and colour lists, the template's held
// size lists), the filling of level combos and colour pickers, and the
// operations the sheet calls on every page.
#include <initializer_list>
#include <string>

#include "addin/table_options.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/property_sheet.h"

class COptionsSheet;
class CColourPickerCB;

class COptionPage : public CPropertyPage {
 public:
  COptionPage(const char* templateName, COptionsSheet* sheet);

  // Shows the page's options from the registry (the section by the sheet's mode).
  virtual void LoadOptions() = 0;
  // The checks of OK without writing anything: the data exchange and the
  // checks of the page's save, with their messages; 0 when one refuses.
  virtual int CheckOptions();
  // Loading: the object's values into the controls, 1. Storing: the controls'
  // values into the object, 1; or 0 after the page's own message.
  virtual int ExchangeTableOptions(CArchive& archive, CTableOptions& options) = 0;

 protected:
  COptionsSheet& Sheet() const { return *sheet_; }
  int Mode() const;
  // Adds the sheet's level names (the active level's "*" dropped) to each
  // combo, emptied first, and drops them as wide as the widest name of the
  // first. Nothing at all without a level list.
  void FillLevelCombos(std::initializer_list<CComboBox*> combos);
  // 256 entries from the sheet's colour list (unnamed black without one).
  void FillColourCombos(std::initializer_list<CColourPickerCB*> pickers);
  // The sheet's active page, for the next opening.
  void WriteActivePageIndex();

 private:
  COptionsSheet* sheet_;
};

// The drop-down width that shows every text in the combo's font: the widest
// text with an average character to spare, a vertical scroll bar and two
// window edges.
int DroppedWidthFor(CComboBox& combo);
