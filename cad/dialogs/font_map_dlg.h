#pragma once
// The font map dialog shown before a new table is drawn: it edits a copy of
// the table's font map, and the font options of the user's profile.
#include <string>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/list_ctrl.h"

// The dialog resource of the font map dialog.
inline constexpr char kFontMapDialogTemplate[] = "B79D48E9-C7E1-4a07-A9A0-B65E880F9737";

// Controls of this dialog only (the shared ones are in font_map_dialogs.h).
inline constexpr int kLoadFileId = 245;
inline constexpr int kSaveFileId = 246;
inline constexpr int kMsFontListId = 247;
inline constexpr int kUpdateMappingId = 248;
inline constexpr int kSameFontTextId = 265;

class CFontMapDlg : public CDialog {
 public:
  explicit CFontMapDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // One row per entry of the table map; a display name the design file does
  // not know is marked "*Not Found*".
  void FillMapList();
  ExcelFontMapArray ReadMapList() const;

  void OnUpdateMapping();
  void OnUseSameFont();
  void OnAutoLoadFontMap();
  void OnLoadFromFile();
  void OnSaveToFile();

  // The table's map: copied in by the owner before the dialog is shown and
  // copied back afterwards, whatever button closed it.
  ExcelFontMapArray tableMap;
  // The map of the automatically loaded file.
  ExcelFontMapArray sourceMap;
  std::string defaultDisplay;
  std::string autoLoadPath;

  int m_useSameFont = 0;
  std::string m_sameTextStyle = kActiveFontDisplayName;
  std::string m_widthFactor = kDefaultWidthFactorText;
  int m_showFontMap = 1;
  int m_autoLoad = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  // "*Not Found*" before a display name that no entry of list 247 begins with.
  std::string Marked(const std::string& display) const;
  void EnableControls();
  // Applies the registry map to the table map.
  void ApplyRegistryMap();

  CListCtrl m_list;
  CComboBox m_msFonts;
};
