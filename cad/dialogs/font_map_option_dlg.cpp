/*
 * Runs the font map options dialog, which edits the font map kept in the options registry and the
 * font options, not a table's map. OnInitDialog adds the list columns, FillFontLists fills the
 * face, style, host font and same-font combos, and LoadSettings reads the options and shows either
 * the automatically loaded file or the registry map. Add and Remove change the list and the
 * registry entry at once, and loading a chosen file replaces the registry map; the options
 * themselves are written only by SaveSettings from OnOK.
 */
#include "cad/dialogs/font_map_option_dlg.h"

#include "cad/dialogs/font_map_dialogs.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/util/product_texts.h"
#include "cad/model/util/uti_func.h"
#include "common/registry.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/win/files.h"
#include "platform/win/font_families.h"
#include "platform/win/msgbox.h"

using namespace fontmap_dialogs;

namespace {

constexpr int kOptionLastColumnWidth = 220;
constexpr char kDefaultFace[] = "Arial";
// The four styles offered for an Excel face, in this order; the first is selected at start.
constexpr const char* kStyles[] = {kStyleRegular, kStyleItalic, kStyleBold, kStyleBoldItalic};
constexpr char kInvalidFontName[] = "Invalid font name.";
constexpr char kReplaceQuestion[] = "The font map already contains a same font. Would you like to replace it?";
constexpr char kRemoveQuestion[] = "Are you sure you want to remove this font?";
// Registry value name of an entry: the face, then '*', then the style, which is why OnAdd refuses
// a face containing '*'.
constexpr char kEntryNameFormat[] = "%s*%s";
// Controls disabled together while same-font or auto-load is on.
constexpr int kEditingControls[] = {kFaceNameId, kFaceStyleId, kMsFontId, kAddId,
                                    kRemoveId,   kLoadFromFileId, kSaveToFileId};

DialogTemplate FontMapOptionTemplate() {
  DialogTemplate dialog{kFontMapOptionDialogTemplate, kTitle, false, 350, 280, "MS Sans Serif", 8};
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  dialog.controls = {
      {-1, "Static", "Font Name:", 0, 7, 7, 60, 8},
      {kFaceNameId, "ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 7, 17, 100, 120},
      {-1, "Static", "Font Style:", 0, 112, 7, 60, 8},
      {kFaceStyleId, "ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 112, 17, 60, 80},
      {-1, "Static", "Font in MicroStation", 0, 177, 7, 100, 8},
      {kMsFontId, "ComboBox", "", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 177, 17, 110, 120},
      {kAddId, "Button", "&Add", push, 293, 7, 50, 14},
      {kRemoveId, "Button", "&Remove", push, 293, 24, 50, 14},
      {kSaveToFileId, "Button", "&Save to file", push, 293, 41, 50, 14},
      {kLoadFromFileId, "Button", "&Load from file", push, 293, 58, 50, 14},
      {kMapListId, WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 7, 36, 280, 120},
      {kUseSameFontId, "Button", "Use the same font for all fonts:", check, 7, 162, 130, 10},
      {kSameFontId, "ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 140, 160, 147, 120},
      {-1, "Static", "Font Width Factor:", 0, 7, 180, 70, 8},
      {kWidthFactorId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 80, 178, 50, 12},
      {kShowFontMapId, "Button", "Show the font map dialog when creating table.", check, 7, 198, 250, 10},
      {kAutoLoadId, "Button", "Load the font map specified by the variable VELMORA_ZQ_GFM automatically.", check, 7,
       212, 336, 10},
      {kAutoLoadPathId, "Edit", "", ES_READONLY | ES_AUTOHSCROLL, 7, 226, 336, 12},
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 239, 259, 50, 14},
      {IDCANCEL, "Button", "Cancel", push, 293, 259, 50, 14},
  };
  return dialog;
}

const bool kFontOptionTemplateRegistered = [] {
  plat::RegisterDialogTemplate(FontMapOptionTemplate());
  return true;
}();

// Font enumeration callback: with DEFAULT_CHARSET a face is reported once per character set, so a
// face already in the combo is skipped; returning 1 keeps the enumeration going.
int AddFaceName(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM lParam) {
  auto* names = reinterpret_cast<CComboBox*>(lParam);
  if (names->FindStringExact(-1, font->lfFaceName) == CB_ERR) names->AddString(font->lfFaceName);
  return 1;
}

std::string ComboText(const CComboBox& combo) {
  std::string text;
  // For a drop-down list this is the selected item's text, empty with no selection; for the
  // editable host font combo it is whatever was typed.
  combo.GetWindowText(text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFontMapOptionDlg, CDialog)
  ON_BN_CLICKED(kUseSameFontId, &CFontMapOptionDlg::OnUseSameFont)
  ON_BN_CLICKED(kAutoLoadId, &CFontMapOptionDlg::OnAutoLoadFontMap)
  ON_BN_CLICKED(kAddId, &CFontMapOptionDlg::OnAdd)
  ON_BN_CLICKED(kRemoveId, &CFontMapOptionDlg::OnRemove)
  ON_BN_CLICKED(kLoadFromFileId, &CFontMapOptionDlg::OnLoadFromFile)
  ON_BN_CLICKED(kSaveToFileId, &CFontMapOptionDlg::OnSaveToFile)
END_MESSAGE_MAP()

CFontMapOptionDlg::CFontMapOptionDlg(CWnd* parent) : CDialog(kFontMapOptionDialogTemplate, parent) {}

void CFontMapOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kMapListId, m_list);
  DDX_Control(dx, kFaceNameId, m_faceNames);
  DDX_Control(dx, kFaceStyleId, m_faceStyles);
  DDX_Control(dx, kMsFontId, m_msFonts);
  DDX_Control(dx, kSameFontId, m_sameFont);
  DDX_Check(dx, kShowFontMapId, m_showFontMap);
  DDX_Check(dx, kUseSameFontId, m_useSameFont);
  DDX_Text(dx, kWidthFactorId, m_widthFactor);
  DDX_Check(dx, kAutoLoadId, m_autoLoad);
  DDX_Text(dx, kAutoLoadPathId, autoLoadPath);
}

BOOL CFontMapOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetOptionsRegistryRoot();
  AddMapColumns(m_list, kOptionLastColumnWidth);
  FillFontLists();
  LoadSettings();
  return TRUE;
}

void CFontMapOptionDlg::FillFontLists() {
  LOGFONT all{};
  all.lfCharSet = DEFAULT_CHARSET;
  // lParam carries the face combo to AddFaceName.
  EnumFontFamiliesEx(nullptr, &all, &AddFaceName, reinterpret_cast<LPARAM>(&m_faceNames), 0);
  // Arial is selected when it is installed; otherwise the combo starts with no selection.
  m_faceNames.SelectString(-1, kDefaultFace);
  for (const char* style : kStyles) m_faceStyles.AddString(style);
  m_faceStyles.SetCurSel(0);
  std::vector<ExcelFontMap> known;
  CUtiFunc::ListKnownFonts(known);
  // Each known host font goes into both the mapping combo and the same-font combo, followed in
  // both by the active font entry.
  for (const ExcelFontMap& font : known) {
    m_msFonts.AddString(font.FormatFontDisplayName().c_str());
    m_sameFont.AddString(font.FormatFontDisplayName().c_str());
  }
  m_msFonts.AddString(kActiveFontDisplayName);
  m_sameFont.AddString(kActiveFontDisplayName);
  m_sameFont.SelectString(-1, kActiveFontDisplayName);
  ExcelFontMap active;
  CUtiFunc::GetActiveFont(active);
  // The editable combo shows the active font's name as its text without selecting an item.
  m_msFonts.SetWindowText(active.FormatFontDisplayName().c_str());
}

void CFontMapOptionDlg::LoadSettings() {
  SetOptionsRegistryRoot();
  m_showFontMap = CRegistry::GetInt(kMainSection, "ShowFontMap", m_showFontMap);
  m_useSameFont = CRegistry::GetInt(kMainSection, "UseSameTextStyle", m_useSameFont);
  const std::string same = CRegistry::GetString(kMainSection, "SameTextStyle", kActiveFontDisplayName);
  // A stored name that matches no item leaves the active font entry selected by FillFontLists.
  m_sameFont.SelectString(-1, same.c_str());
  m_widthFactor = CRegistry::GetString(kMainSection, "TextWFactor", m_widthFactor.c_str());
  m_autoLoad = CRegistry::GetInt(kMainSection, "AutoLoadFontMap", m_autoLoad);
  autoLoadPath = AutoLoadPath();
  // exists needs a defined variable; the file below is read only with auto-load on, the file
  // present and same-font off, and it is not saved to the registry.
  const bool exists = !autoLoadPath.empty() && PathFileExists(autoLoadPath.c_str());
  // A file that does not load falls back to the registry map, as the writer does.
  if (m_autoLoad && exists && !m_useSameFont && ShowMapFile(autoLoadPath, sourceMap, false)) {
    SetWindowText(TitleWithFile(autoLoadPath).c_str());
  } else {
    // The not-found box appears only for a defined path to a missing file.
    if (!autoLoadPath.empty() && !exists) ShowCannotFind(m_hWnd, autoLoadPath, gridora::kProductTitle, MB_OK);
    FillFromRegistry();
  }
  // Values go into the controls first, because EnableControls reads the check boxes from them.
  UpdateData(FALSE);
  EnableControls();
}

void CFontMapOptionDlg::SaveSettings() {
  SetOptionsRegistryRoot();
  // SameTextStyle is written only while same-font is on; otherwise the stored name is kept.
  if (m_useSameFont) CRegistry::SetString(kMainSection, "SameTextStyle", ComboText(m_sameFont).c_str());
  CRegistry::SetInt(kMainSection, "UseSameTextStyle", m_useSameFont);
  CRegistry::SetInt(kMainSection, "ShowFontMap", m_showFontMap);
  CRegistry::SetString(kMainSection, "TextWFactor", StoredWidthFactor(m_widthFactor).c_str());
  // Auto-load is stored off whenever same-font is on, matching OnUseSameFont, which unchecks it.
  CRegistry::SetInt(kMainSection, "AutoLoadFontMap", m_useSameFont ? 0 : m_autoLoad);
}

void CFontMapOptionDlg::FillMapList(const ExcelFontMapArray& map) {
  m_list.DeleteAllItems();
  for (int i = 0; i < map.GetSize(); ++i) {
    const int row = m_list.InsertItem(i, map[i].excelFont.c_str());
    m_list.SetItemText(row, 1, map[i].style.c_str());
    // Unlike the table dialog, no not-found marker is added, so rows show the names as stored.
    m_list.SetItemText(row, 2, map[i].FormatFontDisplayName().c_str());
  }
}

ExcelFontMapArray CFontMapOptionDlg::ReadMapList() const { return fontmap_dialogs::ReadMapList(m_list); }

void CFontMapOptionDlg::FillFromRegistry() {
  ExcelFontMapArray registry;
  SetOptionsRegistryRoot();
  registry.LoadFromRegistry();
  FillMapList(registry);
}

// Shows the file's map and, when save is true, makes it the registry map; a failed load changes
// nothing and returns false.
bool CFontMapOptionDlg::ShowMapFile(const std::string& path, ExcelFontMapArray& map, bool save) {
  if (!map.LoadFromFile(path, m_hWnd)) return false;
  FillMapList(map);
  if (save) {
    SetOptionsRegistryRoot();
    map.SaveToRegistry();
  }
  return true;
}

void CFontMapOptionDlg::EnableEditing(bool enable) {
  for (int id : kEditingControls) GetDlgItem(id)->EnableWindow(enable);
}

void CFontMapOptionDlg::EnableControls() {
  const bool same = IsDlgButtonChecked(kUseSameFontId) == BST_CHECKED;
  const bool autoLoad = IsDlgButtonChecked(kAutoLoadId) == BST_CHECKED;
  EnableEditing(!same && !autoLoad);
  // The list stays usable with auto-load on and only the editing controls are off; the same-font
  // combo is usable only with same-font on.
  m_list.EnableWindow(!same);
  m_sameFont.EnableWindow(same);
  GetDlgItem(kAutoLoadId)->EnableWindow(!same);
}

void CFontMapOptionDlg::OnUseSameFont() {
  // Checking same-font clears auto-load before the controls are enabled again.
  if (IsDlgButtonChecked(kUseSameFontId) == BST_CHECKED) CheckDlgButton(kAutoLoadId, BST_UNCHECKED);
  EnableControls();
}

void CFontMapOptionDlg::OnAutoLoadFontMap() {
  // m_autoLoad, like the other fields, is read from the controls first.
  UpdateData(TRUE);
  EnableEditing(!m_autoLoad);
  SetWindowText(kTitle);
  // Unchecking shows the registry map; the width factor shown is kept.
  if (!m_autoLoad) {
    FillFromRegistry();
    return;
  }
  // A map already loaded from the file is shown again without reading the file.
  if (sourceMap.GetSize() > 0) {
    FillMapList(sourceMap);
  } else {
    autoLoadPath = AutoLoadPath();
    const bool exists = !autoLoadPath.empty() && PathFileExists(autoLoadPath.c_str());
    if (!exists) ShowCannotFind(m_hWnd, autoLoadPath, gridora::kProductTitle, MB_OK);
    // With a missing or unreadable file the title stays plain and the list stays as it was.
    if (!exists || !ShowMapFile(autoLoadPath, sourceMap, false)) return;
  }
  // The file's width factor replaces the one shown.
  m_widthFactor = sourceMap.widthFactorText;
  UpdateData(FALSE);
  SetWindowText(TitleWithFile(autoLoadPath).c_str());
}

void CFontMapOptionDlg::OnAdd() {
  const std::string face = ComboText(m_faceNames);
  const std::string style = ComboText(m_faceStyles);
  const std::string display = ComboText(m_msFonts);
  // A face must be non-empty and free of '*', the separator in the entry's registry value name.
  if (face.empty() || face.find('*') != std::string::npos) {
    MessageBox(m_hWnd, kInvalidFontName, gridora::kProductTitle, MB_OK);
    return;
  }
  if (display.empty()) {
    MessageBox(m_hWnd, kInvalidTextStyle, gridora::kProductTitle, MB_OK);
    return;
  }
  SetOptionsRegistryRoot();
  // A row with the same face and style, letter case ignored, is a duplicate; Yes replaces its host
  // font, and either answer ends without adding a row.
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (!plat::EqualsNoCase(m_list.GetItemText(row, 0), face) || !plat::EqualsNoCase(m_list.GetItemText(row, 1), style))
      continue;
    if (MessageBox(m_hWnd, kReplaceQuestion, gridora::kProductTitle, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      m_list.SetItemText(row, 2, display.c_str());
      SaveEntryToRegistry(face, style, display);
    }
    return;
  }
  // A new entry is appended as the last row and written to the registry at once.
  const int row = m_list.InsertItem(m_list.GetItemCount(), face.c_str());
  m_list.SetItemText(row, 1, style.c_str());
  m_list.SetItemText(row, 2, display.c_str());
  SaveEntryToRegistry(face, style, display);
}

void CFontMapOptionDlg::OnRemove() {
  // The question comes before the selection is checked; with no selected row nothing is removed.
  if (MessageBox(m_hWnd, kRemoveQuestion, gridora::kProductTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  POSITION at = m_list.GetFirstSelectedItemPosition();
  if (!at) return;
  // The list is single-select, so the first selected row is the only one.
  const int row = m_list.GetNextSelectedItem(at);
  char name[2 * MAX_PATH];
  std::snprintf(name, sizeof name, kEntryNameFormat, m_list.GetItemText(row, 0).c_str(),
                m_list.GetItemText(row, 1).c_str());
  SetOptionsRegistryRoot();
  // The registry value, named face*style from the row's first two columns, is deleted before the
  // row.
  CRegistry::DeleteValue(kFontMapSection, name);
  m_list.DeleteItem(row);
}

void CFontMapOptionDlg::OnLoadFromFile() {
  // A result of 1 from the first load call ends the command before the file dialog opens.
  if (LoadFontMapFromProjectWise() == 1) return;
  std::string path;
  if (!ChooseFontMapFile(true, this, path)) return;
  ExcelFontMapArray loaded;
  // The chosen file's map is shown and saved as the registry map; a failed load leaves both as
  // they were.
  ShowMapFile(path, loaded, true);
}

void CFontMapOptionDlg::OnSaveToFile() {
  std::string widthFactor;
  // The width factor comes straight from the edit control, since no UpdateData runs here.
  GetDlgItemText(kWidthFactorId, widthFactor);
  SaveMapToChosenFile(ReadMapList(), widthFactor, this);
}

void CFontMapOptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // An empty same-font text keeps the dialog open, whether or not same-font is checked.
  if (ComboText(m_sameFont).empty()) {
    MessageBox(m_hWnd, kInvalidTextStyle, gridora::kProductTitle, MB_OK);
    return;
  }
  SaveSettings();
  EndDialog(IDOK);
}
