#pragma once
// The colour picker of the border and text pages: an owner-drawn drop-down
// list whose items are colour names with their colour as item data, drawn
// with a swatch. Not sorted, so an item's index is the DGN colour index the
// pages store.
#include <cstddef>

#include "addin/colour_table.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"

class CColourPickerCB : public CComboBox {
 public:
  // The 255 indexed colours: item n shows colour index n + 1; item 0 selected.
  void FillFromColourTable();
  // The first `count` entries in order; item 0 selected.
  void FillFromColours(const ColourItem* colours, std::size_t count);
  // The name as an item; its colour as the item's data when it was added.
  void AddColour(const ColourItem& colour);
  COLORREF GetSelectedColour() const;

  // A swatch of the item's colour and its name; highlighted when selected.
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

 protected:
  // A picker bound to its control fills itself from the colour table.
  void PreSubclassWindow() override;
};

// Saving: the picker's selected colour into `colour`. Loading changes nothing.
void DDX_ColourPicker(CDataExchange* dx, int id, COLORREF& colour);
