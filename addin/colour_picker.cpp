/*
 * Fills a combo box with the colour table's names, keeping each colour as its item's data, and
 * draws every item as a framed swatch followed by its name. PreSubclassWindow fills the list once
 * the control is bound. GetSelectedColour reads back the selected item's data, and
 * DDX_ColourPicker uses it only when a dialog saves its data.
 */
#include "addin/colour_picker.h"

#include "platform/dialogs/dc.h"
#include "platform/win/gdi.h"

namespace {

constexpr int kSwatchMargin = 2;
constexpr COLORREF kColourBits = 0x00FFFFFF;

}  // namespace

void CColourPickerCB::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  FillFromColourTable();
}

void CColourPickerCB::FillFromColourTable() { FillFromColours(ColourIndexTable.data(), ColourIndexTable.size()); }

void CColourPickerCB::FillFromColours(const ColourItem* colours, std::size_t count) {
  ResetContent();
  for (std::size_t i = 0; i < count; ++i) AddColour(colours[i]);
  SetCurSel(0);
}

void CColourPickerCB::AddColour(const ColourItem& colour) {
  const int index = AddString(colour.name.c_str());
  if (index >= 0) SetItemData(index, colour.colour);
}

COLORREF CColourPickerCB::GetSelectedColour() const {
  return static_cast<COLORREF>(GetItemData(GetCurSel()));
}

void CColourPickerCB::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  RECT item = drawItem->rcItem;
  // The swatch is as tall as the item less one margin: a 16-pixel item at the origin gives 14, the
  // swatch spans (2, 2) to (14, 14) and the text starts at x = 16.
  const int swatchSize = (item.bottom - item.top) - kSwatchMargin;
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  // On a highlighted item the text takes the window text colour with its 24 colour bits inverted,
  // so black text turns white.
  COLORREF textColour = selected ? (~windowText & kColourBits) : windowText;
  dc->SetBkColor(selected ? highlight : window);
  dc->FillSolidRect(&item, selected ? highlight : window);
  if (drawItem->itemState & ODS_FOCUS) dc->DrawFocusRect(&item);
  // An itemID of -1 means there is no item, as in an empty list, so only the background and focus
  // rectangle are drawn.
  if (drawItem->itemID == static_cast<UINT>(-1)) return;
  // The swatch's right edge is the swatch size itself, as the picker has
  // always drawn it: the list's items start at the left edge.
  const RECT swatch{item.left + kSwatchMargin, item.top + kSwatchMargin, swatchSize, item.bottom - kSwatchMargin};
  std::string text;
  GetLBText(static_cast<int>(drawItem->itemID), text);
  COLORREF swatchColour = static_cast<COLORREF>(drawItem->itemData);
  if (drawItem->itemState & ODS_DISABLED) swatchColour = textColour = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  dc->SetTextColor(textColour);
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(item.left + swatchSize + kSwatchMargin, item.top + kSwatchMargin, text.c_str());
  dc->FillSolidRect(&swatch, swatchColour);
  dc->FrameRect(&swatch, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
}

void DDX_ColourPicker(CDataExchange* dx, int id, COLORREF& colour) {
  if (!dx->m_bSaveAndValidate) return;
  // dynamic_cast yields null when the control is not a picker, and colour then keeps its value.
  auto* picker = dynamic_cast<CColourPickerCB*>(dx->m_pDlgWnd->GetDlgItem(id));
  if (picker) colour = picker->GetSelectedColour();
}
