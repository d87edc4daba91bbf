/*
 * Edits the mapping from spreadsheet point sizes to text heights and widths in a three-column
 * report list. OnInitDialog builds the columns, fills the rows from the text that source_ reads
 * under kFontSizesName, and fills the point combo from FontSizeChoices. Rows change only in the
 * list until OnOK, which formats every row back and writes it through source_. OnAdd checks the
 * combo text and the exchanged height_ and width_, then replaces a row with the same point text or
 * inserts a new one. In-place edits pair OnBeginEdit, which keeps the cell's old text, with
 * OnEndEdit, which restores it when the new text fails the check.
 */
#include "addin/font_sizes_dialog.h"

#include <string>
#include <vector>

#include "addin/gridora_message.h"
#include "addin/size_lists.h"
#include "common/registry_reals.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/ddx.h"

namespace {

constexpr char kInvalidFontSize[] = "Invalid font size.";
constexpr char kInvalidTextHeight[] = "Invalid text height.";
constexpr char kReplaceQuestion[] = "There is already a same point size. Do you want to replace it?";
constexpr char kRemoveQuestion[] = "Are you sure you want to remove this point size?";
constexpr int kColumnWidth = 80;
// Indices into kColumns. SetRow, SaveSizes, OnAdd and OnEndEdit address cells by these, so they
// must follow the title order.
constexpr int kPointsColumn = 0;
constexpr int kHeightColumn = 1;
constexpr int kWidthColumn = 2;
constexpr const char* kColumns[] = {"Excel Points", "Height", "Width"};

}  // namespace

BEGIN_MESSAGE_MAP(CFontSizesDialog, CDialog)
  ON_BN_CLICKED(IDC_ADD, &CFontSizesDialog::OnAdd)
  ON_BN_CLICKED(IDC_REMOVE, &CFontSizesDialog::OnRemove)
  ON_MESSAGE(WM_SUBITEM_BEGIN_EDIT, &CFontSizesDialog::OnBeginEdit)
  ON_MESSAGE(WM_SUBITEM_END_EDIT, &CFontSizesDialog::OnEndEdit)
END_MESSAGE_MAP()

CFontSizesDialog::CFontSizesDialog(int mode, CWnd* parent, HeldSizeLists* held)
    : CDialog(kFontSizesDialogId, parent), source_(mode, held) {
  // The template named by kFontSizesDialogId is built and registered there, so it exists before
  // the dialog is created. Only the first call registers anything.
  RegisterOptionDialogTemplates();
}

void CFontSizesDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_POINTS, points_);
  // Height and width are exchanged as plain text; they are checked in OnAdd, not here.
  DDX_Text(dx, IDC_HEIGHT, height_);
  DDX_Text(dx, IDC_WIDTH, width_);
  DDX_Control(dx, IDC_LIST, list_);
}

BOOL CFontSizesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
    list_.InsertColumn(column, kColumns[column], LVCFMT_CENTER, kColumnWidth);
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list_.SetFirstEditableColumn(kHeightColumn);  // the point size is not edited in place
  // Runs after the columns exist, because SetRow writes into the height and width subitems.
  LoadSizes();
  for (int size : FontSizeChoices()) points_.AddString(std::to_string(size).c_str());
  return TRUE;
}

// Writes only the two subitems; the point text is the item text that InsertItem set.
void CFontSizesDialog::SetRow(int row, const std::string& height, const std::string& width) {
  list_.SetItemText(row, kHeightColumn, height.c_str());
  list_.SetItemText(row, kWidthColumn, width.c_str());
}

void CFontSizesDialog::LoadSizes() {
  int position = 0;
  for (const FontSizeEntry& entry : ParseFontSizes(source_.Read(kFontSizesName))) {
    // The subitems go to the index InsertItem returns, which need not equal position.
    const int row = list_.InsertItem(position++, entry.points.c_str());
    SetRow(row, entry.height, entry.width);
  }
}

// An emptied list is written empty: the CAD library then has no size map.
void CFontSizesDialog::SaveSizes() {
  // Rows are read in list order, so the saved order is the order shown.
  std::vector<FontSizeEntry> entries;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    entries.push_back({list_.GetItemText(row, kPointsColumn), list_.GetItemText(row, kHeightColumn),
                       list_.GetItemText(row, kWidthColumn)});
  source_.Write(kFontSizesName, FormatFontSizes(entries));
}

void CFontSizesDialog::OnOK() {
  SaveSizes();
  CDialog::OnOK();
}

void CFontSizesDialog::OnAdd() {
  // Pulls height_ and width_ from their edit boxes; nothing is added when the exchange fails.
  if (!UpdateData(TRUE)) return;
  std::string points;
  // Read from the combo's window text, so a typed size counts as well as a picked one.
  points_.GetWindowText(points);
  if (!IsValidPointSize(points)) {
    GridoraMessage(this, kInvalidFontSize);
    return;
  }
  if (!IsValidTextHeight(height_) || !IsValidTextWidth(width_)) {
    GridoraMessage(this, kInvalidTextHeight);
    return;
  }
  std::vector<std::string> listed;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    listed.push_back(list_.GetItemText(row, kPointsColumn));
    // Point texts are compared without regard to case. On a match the dialog asks once and returns
    // whatever the answer is, so a duplicate row is never inserted.
    if (!plat::EqualsNoCase(listed.back(), points)) continue;
    if (GridoraMessage(this, kReplaceQuestion, MB_YESNO | MB_ICONINFORMATION) == IDYES) SetRow(row, height_, width_);
    return;
  }
  // listed holds every row's point text here, because a match would have returned inside the loop.
  const auto position = static_cast<int>(FontSizeInsertPosition(listed, ParseRegistryReal(points)));
  SetRow(list_.InsertItem(position, points.c_str()), height_, width_);
}

void CFontSizesDialog::OnRemove() {
  if (GridoraMessage(this, kRemoveQuestion, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  // Deletes from the last row up, so removing a row never shifts rows still to be visited. With
  // rows 1 and 3 selected, row 3 goes first and row 1 keeps its index.
  for (int row = list_.GetItemCount() - 1; row >= 0; --row)
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) list_.DeleteItem(row);
}

LRESULT CFontSizesDialog::OnBeginEdit(WPARAM item, LPARAM subItem) {
  // Kept so that OnEndEdit can put the cell back when the new text is refused.
  textBeforeEdit_ = list_.GetItemText(static_cast<int>(item), static_cast<int>(subItem));
  return 0;
}

LRESULT CFontSizesDialog::OnEndEdit(WPARAM item, LPARAM subItem) {
  const int row = static_cast<int>(item);
  const int column = static_cast<int>(subItem);
  const std::string text = list_.GetItemText(row, column);
  // The width column gets the width check. Any other column gets the height check; that can only
  // be the height column, since editing starts at kHeightColumn.
  const bool valid = column == kWidthColumn ? IsValidTextWidth(text) : IsValidTextHeight(text);
  if (valid) return 0;
  list_.SetItemText(row, column, textBeforeEdit_.c_str());
  GridoraMessage(this, kInvalidTextHeight);
  return 0;
}
