/*
 * Runs the font map dialog over tableMap, a copy of a table's map, with its template registered
 * when this file's statics are initialized. OnInitDialog fills the host font combo, reads the font
 * options from the options registry and fills tableMap from the automatically loaded file or from
 * the registry map, applied against defaultDisplay; FillMapList then shows the rows. The buttons
 * change rows and registry entries as they go, and OnOK reads the list back into tableMap and
 * stores the options.
 */
#include "cad/dialogs/font_map_dlg.h"

#include "cad/dialogs/font_map_dialogs.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/util/product_texts.h"
#include "cad/model/util/uti_func.h"
#include "common/registry.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"

using namespace fontmap_dialogs;

namespace {

// Width of the third column, the host font; the first two columns have fixed widths in
// AddMapColumns.
constexpr int kLastColumnWidth = 200;

DialogTemplate FontMapTemplate() {
  DialogTemplate dialog{kFontMapDialogTemplate, kTitle, false, 330, 260, "MS Sans Serif", 8};
  dialog.controls = {
      {kMapListId, WC_LISTVIEW, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, 7, 7, 316, 110},
      {kUseSameFontId, "Button", "Use the same font for all fonts:", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 122, 130, 10},
      {kSameFontTextId, "Edit", "", ES_READONLY | ES_AUTOHSCROLL, 140, 121, 183, 12},
      {-1, "Static", "Available fonts in MicroStation:", 0, 7, 140, 130, 8},
      {kMsFontListId, "ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 140, 138, 130, 100},
      {kUpdateMappingId, "Button", "&Update", BS_PUSHBUTTON | WS_TABSTOP, 273, 137, 50, 14},
      {-1, "Static", "Font Width Factor:", 0, 7, 158, 70, 8},
      {kWidthFactorId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 80, 156, 50, 12},
      {kLoadFileId, "Button", "Load from file", BS_PUSHBUTTON | WS_TABSTOP, 7, 176, 70, 14},
      {kSaveFileId, "Button", "Save to file", BS_PUSHBUTTON | WS_TABSTOP, 80, 176, 70, 14},
      {kShowFontMapId, "Button", "Show the font map dialog when creating table.", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 196,
       250, 10},
      {kAutoLoadId, "Button", "Load the font map specified by the variable VELMORA_ZQ_GFM automatically.",
       BS_AUTOCHECKBOX | WS_TABSTOP, 7, 210, 316, 10},
      {kAutoLoadPathId, "Edit", "", ES_READONLY | ES_AUTOHSCROLL, 7, 224, 316, 12},
      {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 273, 240, 50, 14},
  };
  return dialog;
}

const bool kFontMapTemplateRegistered = [] {
  plat::RegisterDialogTemplate(FontMapTemplate());
  return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(CFontMapDlg, CDialog)
  ON_BN_CLICKED(kUpdateMappingId, &CFontMapDlg::OnUpdateMapping)
  ON_BN_CLICKED(kUseSameFontId, &CFontMapDlg::OnUseSameFont)
  ON_BN_CLICKED(kAutoLoadId, &CFontMapDlg::OnAutoLoadFontMap)
  ON_BN_CLICKED(kLoadFileId, &CFontMapDlg::OnLoadFromFile)
  ON_BN_CLICKED(kSaveFileId, &CFontMapDlg::OnSaveToFile)
END_MESSAGE_MAP()

CFontMapDlg::CFontMapDlg(CWnd* parent) : CDialog(kFontMapDialogTemplate, parent) {}

void CFontMapDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kMapListId, m_list);
  DDX_Control(dx, kMsFontListId, m_msFonts);
  DDX_Check(dx, kUseSameFontId, m_useSameFont);
  DDX_Text(dx, kSameFontTextId, m_sameTextStyle);
  DDX_Text(dx, kWidthFactorId, m_widthFactor);
  DDX_Check(dx, kShowFontMapId, m_showFontMap);
  DDX_Check(dx, kAutoLoadId, m_autoLoad);
  DDX_Text(dx, kAutoLoadPathId, autoLoadPath);
}

BOOL CFontMapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetOptionsRegistryRoot();
  AddMapColumns(m_list, kLastColumnWidth);
  std::vector<ExcelFontMap> known;
  CUtiFunc::ListKnownFonts(known);
  // Known fonts first, then the entry for the active font; CBS_SORT orders them all.
  for (const ExcelFontMap& font : known) m_msFonts.AddString(font.FormatFontDisplayName().c_str());
  m_msFonts.AddString(kActiveFontDisplayName);
  m_msFonts.SetCurSel(0);
  ExcelFontMap active;
  CUtiFunc::GetActiveFont(active);
  defaultDisplay = active.FormatFontDisplayName();
  // The combo starts on the active font, and stays on the first item when SelectString finds no
  // item beginning with that name.
  m_msFonts.SelectString(-1, defaultDisplay.c_str());
  // defaultDisplay then takes DefaultTextStyle from the registry, with the active font only as its
  // default, so it can differ from the combo's selection.
  defaultDisplay = CRegistry::GetString(kMainSection, "DefaultTextStyle", defaultDisplay.c_str());
  m_useSameFont = CRegistry::GetInt(kMainSection, "UseSameTextStyle", m_useSameFont);
  m_autoLoad = CRegistry::GetInt(kMainSection, "AutoLoadFontMap", m_autoLoad);
  autoLoadPath = AutoLoadPath();
  // exists needs a defined variable, and in the test below the file is read only with auto-load
  // on, the file present and same-font off.
  const bool exists = !autoLoadPath.empty() && PathFileExists(autoLoadPath.c_str());
  // A file that does not load falls back to the registry map, as the writer does.
  if (m_autoLoad && exists && !m_useSameFont && sourceMap.LoadFromFile(autoLoadPath, m_hWnd)) {
    tableMap.ApplyFontMap(sourceMap, defaultDisplay);
    SetWindowText(TitleWithFile(autoLoadPath).c_str());
  } else {
    // The not-found box appears only for a defined path to a missing file; an undefined variable
    // falls back to the registry map silently.
    if (!autoLoadPath.empty() && !exists) ShowCannotFind(m_hWnd, autoLoadPath, gridora::kProductTitle, MB_OK);
    ApplyRegistryMap();
  }
  FillMapList();
  const std::string same = CRegistry::GetString(kMainSection, "SameTextStyle", kActiveFontDisplayName);
  // The same-font text is marked when no combo item begins with it; OnOK strips the marker again.
  m_sameTextStyle = m_msFonts.FindString(-1, same.c_str()) == CB_ERR ? kNotFoundMarker + same : same;
  m_showFontMap = CRegistry::GetInt(kMainSection, "ShowFontMap", m_showFontMap);
  m_widthFactor = CRegistry::GetString(kMainSection, "TextWFactor", m_widthFactor.c_str());
  // Values must be in the controls first, because EnableControls reads the check boxes from the
  // controls, not from the members.
  UpdateData(FALSE);
  EnableControls();
  return TRUE;
}

void CFontMapDlg::ApplyRegistryMap() {
  ExcelFontMapArray registry;
  registry.LoadFromRegistry();
  tableMap.ApplyFontMap(registry, defaultDisplay);
}

std::string CFontMapDlg::Marked(const std::string& display) const {
  // FindString matches by prefix with letter case ignored, so a display name that begins an item
  // counts as known.
  return m_msFonts.FindString(-1, display.c_str()) == CB_ERR ? kNotFoundMarker + display : display;
}

void CFontMapDlg::FillMapList() {
  m_list.DeleteAllItems();
  for (int i = 0; i < tableMap.GetSize(); ++i) {
    const ExcelFontMap& entry = tableMap[i];
    const int row = m_list.InsertItem(i, entry.excelFont.c_str());
    m_list.SetItemText(row, 1, entry.style.c_str());
    m_list.SetItemText(row, 2, Marked(entry.FormatFontDisplayName()).c_str());
  }
}

ExcelFontMapArray CFontMapDlg::ReadMapList() const { return fontmap_dialogs::ReadMapList(m_list); }

void CFontMapDlg::EnableControls() {
  const bool same = IsDlgButtonChecked(kUseSameFontId) == BST_CHECKED;
  const bool autoLoad = IsDlgButtonChecked(kAutoLoadId) == BST_CHECKED;
  m_list.EnableWindow(!same);
  // File loading and saving need both options off; the list only needs same-font off.
  GetDlgItem(kLoadFileId)->EnableWindow(!same && !autoLoad);
  GetDlgItem(kSaveFileId)->EnableWindow(!same && !autoLoad);
  GetDlgItem(kAutoLoadId)->EnableWindow(!same);
}

void CFontMapDlg::OnUpdateMapping() {
  const int chosen = m_msFonts.GetCurSel();
  if (chosen == CB_ERR) return;
  std::string display;
  m_msFonts.GetLBText(chosen, display);
  SetOptionsRegistryRoot();
  // With same-font on, only SameTextStyle changes, and it is stored at once; no list row is
  // touched.
  if (IsDlgButtonChecked(kUseSameFontId) == BST_CHECKED) {
    CRegistry::SetString(kMainSection, "SameTextStyle", display.c_str());
    SetDlgItemText(kSameFontTextId, display.c_str());
    return;
  }
  // The list allows several selected rows; each gets the chosen name without a marker, and its
  // registry entry is written at once, before OK.
  for (POSITION at = m_list.GetFirstSelectedItemPosition(); at;) {
    const int row = m_list.GetNextSelectedItem(at);
    m_list.SetItemText(row, 2, display.c_str());
    SaveEntryToRegistry(m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), display);
  }
}

void CFontMapDlg::OnUseSameFont() {
  // Checking same-font clears auto-load; unchecking leaves auto-load as it is.
  if (IsDlgButtonChecked(kUseSameFontId) == BST_CHECKED) CheckDlgButton(kAutoLoadId, BST_UNCHECKED);
  EnableControls();
}

void CFontMapDlg::OnAutoLoadFontMap() {
  // Pulls m_autoLoad, and the other fields, from the controls before they are used.
  UpdateData(TRUE);
  GetDlgItem(kLoadFileId)->EnableWindow(!m_autoLoad);
  GetDlgItem(kSaveFileId)->EnableWindow(!m_autoLoad);
  SetWindowText(kTitle);
  if (m_autoLoad) {
    // sourceMap is loaded once; later toggles reuse it without reading the file again.
    if (sourceMap.GetSize() == 0) {
      autoLoadPath = AutoLoadPath();
      const bool exists = !autoLoadPath.empty() && PathFileExists(autoLoadPath.c_str());
      // With a missing or unreadable file the handler returns with the list unchanged and the
      // plain title.
      if (!exists || !sourceMap.LoadFromFile(autoLoadPath, m_hWnd)) {
        if (!exists) ShowCannotFind(m_hWnd, autoLoadPath, gridora::kProductTitle, MB_OK);
        return;
      }
    }
    tableMap.ApplyFontMap(sourceMap, defaultDisplay);
    // The file's width factor replaces the one shown; switching back to the registry map keeps
    // whatever is shown.
    m_widthFactor = sourceMap.widthFactorText;
  } else {
    SetOptionsRegistryRoot();
    ApplyRegistryMap();
  }
  FillMapList();
  UpdateData(FALSE);
  // The file name goes into the title last, only while the file map is in use.
  if (m_autoLoad) SetWindowText(TitleWithFile(autoLoadPath).c_str());
}

void CFontMapDlg::OnLoadFromFile() {
  std::string path;
  if (!ChooseFontMapFile(true, this, path)) return;
  ExcelFontMapArray loaded;
  // A failed load leaves the list and the registry unchanged.
  if (!loaded.LoadFromFile(path, m_hWnd)) return;
  tableMap.ApplyFontMap(loaded, defaultDisplay);
  FillMapList();
  SetOptionsRegistryRoot();
  // The loaded map is also written to the registry, so it becomes the registry map that later
  // fallbacks apply.
  loaded.SaveToRegistry();
}

void CFontMapDlg::OnSaveToFile() {
  std::string widthFactor;
  // The width factor is read from the edit control directly, since no UpdateData runs here.
  GetDlgItemText(kWidthFactorId, widthFactor);
  SaveMapToChosenFile(ReadMapList(), widthFactor, this);
}

void CFontMapDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  tableMap = ReadMapList();
  if (m_useSameFont) {
    const std::string same = WithoutMarker(m_sameTextStyle);
    // With same-font on, every entry takes the same-font name, its marker stripped.
    for (ExcelFontMap& entry : tableMap.entries) entry.ParseFontDisplayName(same);
  }
  SetOptionsRegistryRoot();
  CRegistry::SetInt(kMainSection, "UseSameTextStyle", m_useSameFont);
  CRegistry::SetInt(kMainSection, "ShowFontMap", m_showFontMap);
  CRegistry::SetString(kMainSection, "TextWFactor", StoredWidthFactor(m_widthFactor).c_str());
  // Auto-load is stored off whenever same-font is on.
  CRegistry::SetInt(kMainSection, "AutoLoadFontMap", m_useSameFont ? 0 : m_autoLoad);
  EndDialog(IDOK);
}
