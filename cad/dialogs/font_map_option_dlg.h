#pragma once
// The font map manager: edits the user's font map in the registry for any
// font installed on the machine, and the font options of the user's profile.
// Add, remove and load write the registry at once; OK writes the options.
#include <string>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/list_ctrl.h"

inline constexpr char kFontMapOptionDialogTemplate[] = "11AFC37C-D3D5-4822-835A-B98F6EC50931";

// Controls of the manager only (the shared ones are in font_map_dialogs.h).
inline constexpr int kFaceNameId = 253;
inline constexpr int kFaceStyleId = 254;
inline constexpr int kMsFontId = 255;
inline constexpr int kAddId = 257;
inline constexpr int kRemoveId = 258;
inline constexpr int kSameFontId = 261;
inline constexpr int kSaveToFileId = 262;
inline constexpr int kLoadFromFileId = 263;

class CFontMapOptionDlg : public CDialog {
 public:
  explicit CFontMapOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void LoadSettings();
  void SaveSettings();
  // One row per entry: Excel font, style, display name.
  void FillMapList(const ExcelFontMapArray& map);
  ExcelFontMapArray ReadMapList() const;
  // Fetches a font map file through the document-management component: 1
  // when it loaded a map, 0 to fall back to the file dialog.
  int LoadFontMapFromProjectWise();

  void OnUseSameFont();
  void OnAutoLoadFontMap();
  void OnAdd();
  void OnRemove();
  void OnLoadFromFile();
  void OnSaveToFile();

  // The map of the automatically loaded file.
  ExcelFontMapArray sourceMap;
  std::string autoLoadPath;

  int m_showFontMap = 1;
  int m_useSameFont = 0;
  std::string m_widthFactor = kDefaultWidthFactorText;
  int m_autoLoad = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillFontLists();
  void EnableControls();
  // The controls that only work while neither check is set.
  void EnableEditing(bool enable);
  void FillFromRegistry();
  // Loads `path` into `map` and shows it, writing it to the registry when
  // `save`; false when the file does not load.
  bool ShowMapFile(const std::string& path, ExcelFontMapArray& map, bool save);

  CListCtrl m_list;
  CComboBox m_faceNames;
  CComboBox m_faceStyles;
  CComboBox m_msFonts;
  CComboBox m_sameFont;
};
