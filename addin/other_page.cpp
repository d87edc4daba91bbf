/*
 * Shows and keeps the rotation, pictures folder, link-path type, shift settings and the
 * print-area, range-name, global-option, row-split and automatic-template flags. OnInitDialog
 * fills the link-path combo and then runs LoadOptions, which reads the registry. OK checks the
 * pictures folder through CheckOptions and then saves. ExchangeTableOptions moves only the
 * rotation, link path, pictures folder and shift settings to and from a template. The rotation and
 * three flags use the mode's section; the other settings always use the main section. Ticking the
 * automatic-template box writes it at once and reloads the sheet.
 */
#include "addin/other_page.h"

#include "addin/option_dialog_templates.h"
#include "addin/option_keys.h"
#include "addin/option_sections.h"
#include "addin/options_sheet.h"
#include "addin/pictures_folder.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "common/registry_reals.h"
#include "platform/dialogs/ddx.h"
#include "platform/win/shell_browse.h"
#include "platform/win/shell_folders.h"

namespace {

// Strings are added in this order, and DDX_CBIndex stores the selected position as LinkPathType.
constexpr const char* kLinkPathTypes[] = {"Full path", "Relative path", "No path"};
constexpr char kBrowseTitle[] = "Pick a Directory";
constexpr UINT kBrowseNotBelowDomain = 0x0002;  // BIF_DONTGOBELOWDOMAIN

}  // namespace

BEGIN_MESSAGE_MAP(COtherPage, COptionPage)
  ON_BN_CLICKED(IDC_BROWSE, &COtherPage::OnBrowseFolder)
  ON_BN_CLICKED(IDC_AUTO_TEMPLATE, &COtherPage::OnAutoLoadTemplate)
  ON_EN_CHANGE(IDC_ROTATION, &COtherPage::OnModified)
  ON_EN_CHANGE(IDC_PICTURES, &COtherPage::OnModified)
  ON_CBN_SELCHANGE(IDC_LINK_PATH, &COtherPage::OnModified)
END_MESSAGE_MAP()

COtherPage::COtherPage(COptionsSheet* sheet) : COptionPage(kOtherPageTemplate, sheet) {}

void COtherPage::DoDataExchange(CDataExchange* dx) {
  COptionPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_ROTATION, rotationDegree);
  DDX_Text(dx, IDC_PICTURES, picturesFolder);
  DDX_Control(dx, IDC_LINK_PATH, linkPath_);
  // The control is attached before the index exchange that uses it.
  DDX_CBIndex(dx, IDC_LINK_PATH, linkPathType);
  DDX_Check(dx, IDC_PRINT_AREA, onlyPrintArea);
  DDX_Check(dx, IDC_RANGE_NAME, useRangeName);
  DDX_Check(dx, IDC_GLOBAL, useGlobalOption);
  DDX_Check(dx, IDC_SPLIT, splitRowsToColumns);
  DDX_Check(dx, IDC_AUTO_TEMPLATE, autoLoadOptTemplate);
  DDX_Text(dx, IDC_TEMPLATE_PATH, templatePath);
}

BOOL COtherPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  for (const char* type : kLinkPathTypes) linkPath_.AddString(type);
  // The first type is selected for now; LoadOptions then shows the stored index.
  linkPath_.SetCurSel(0);
  LoadOptions();
  return TRUE;
}

void COtherPage::LoadOptions() {
  const char* section = option_sections::EditOrMain(Mode());
  // The real is stored as text and parsed, with "0" when the value is missing.
  rotationDegree = ParseRegistryReal(CRegistry::GetString(section, "RotationDegree", "0"));
  picturesFolder = CRegistry::GetString(kMainSection, "PicturesFolder", "");
  // An empty stored folder falls back to the special folder plus the pictures subfolder.
  if (picturesFolder.empty()) picturesFolder = CUtiFunc::GetSpecialFolder() + kPicturesSubfolder;
  linkPathType = CRegistry::GetInt(kMainSection, "LinkPathType", 0);
  hasShiftChar = CRegistry::GetInt(kMainSection, "HasShiftChar", 0);
  // The member's current value is the default, so a missing value keeps what the page already
  // held.
  onlyPrintArea = CRegistry::GetInt(section, "OnlyPrintArea", onlyPrintArea);
  useRangeName = CRegistry::GetInt(section, "UseRangeName", useRangeName);
  shiftChar = CRegistry::GetString(kMainSection, "ShiftChar", "");
  shiftPoints = ParseRegistryReal(CRegistry::GetString(kMainSection, "ShiftPoints", "0"));
  autoLoadOptTemplate = CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, autoLoadOptTemplate);
  useGlobalOption = CRegistry::GetInt(kMainSection, kUseGlobalOption, useGlobalOption);
  templatePath = CRegistry::GetString(kMainSection, kGridoraOptFile, "");
  splitRowsToColumns = CRegistry::GetInt(section, "SplitRowsToColumns", splitRowsToColumns);
  // Row splitting can be changed only in create mode.
  GetDlgItem(IDC_SPLIT)->EnableWindow(Mode() == kFuncStateCreate);
  UpdateData(FALSE);
}

void COtherPage::SaveOptions() {
  const char* section = option_sections::EditOrMain(Mode());
  // The box counts only with a template named: without one nothing is loaded.
  if (section == kMainSection && Mode() == kFuncStateCreate && autoLoadOptTemplate &&
      !CRegistry::GetString(kMainSection, kGridoraOptFile, "").empty())
    section = kAutoOptionsSection;
  // Example: in mode 0 with the box ticked and a template named, these four values go to
  // AutoOptions; in mode 1 with UseGlobalOption 0 they go to CurrentOptions.
  CRegistry::SetString(section, "RotationDegree", FormatRegistryReal(rotationDegree).c_str());
  CRegistry::SetInt(section, "OnlyPrintArea", onlyPrintArea);
  CRegistry::SetInt(section, "UseRangeName", useRangeName);
  CRegistry::SetInt(section, "SplitRowsToColumns", splitRowsToColumns);
  CRegistry::SetString(kMainSection, "PicturesFolder", picturesFolder.c_str());
  // A negative index, such as -1 for no selection, is stored as 0.
  CRegistry::SetInt(kMainSection, "LinkPathType", linkPathType < 0 ? 0 : linkPathType);
  CRegistry::SetInt(kMainSection, "HasShiftChar", hasShiftChar);
  const std::string shift = CUtiFunc::Trim(shiftChar);
  // A shift character that trims to empty keeps the stored one.
  if (!shift.empty()) CRegistry::SetString(kMainSection, "ShiftChar", shift.c_str());
  CRegistry::SetString(kMainSection, "ShiftPoints", FormatRegistryReal(shiftPoints).c_str());
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, autoLoadOptTemplate);
  CRegistry::SetInt(kMainSection, kUseGlobalOption, useGlobalOption);
}

// The check runs CheckPicturesFolder, while the save in OnOK runs PreparePicturesFolder; either
// failing stops the page.
int COtherPage::CheckOptions() { return UpdateData(TRUE) && CheckPicturesFolder(picturesFolder) ? 1 : 0; }

void COtherPage::OnOK() {
  // A failed exchange or folder preparation returns before anything is written.
  if (!UpdateData(TRUE) || !PreparePicturesFolder(picturesFolder)) return;
  SaveOptions();
  WriteActivePageIndex();
}

int COtherPage::ExchangeTableOptions(CArchive& archive, CTableOptions& options) {
  if (archive.IsLoading()) {
    rotationDegree = options.RotationDegree;
    // A negative index in the template shows the first type.
    linkPathType = options.LinkPathType < 0 ? 0 : options.LinkPathType;
    picturesFolder = options.PicturesFolder;
    hasShiftChar = options.HasShiftChar;
    shiftChar = options.ShiftChar;
    shiftPoints = options.ShiftPoints;
    UpdateData(FALSE);
    return 1;
  }
  // A failed exchange returns 0, so the template is not written. The shift character is trimmed in
  // the member as well as in the template.
  if (!UpdateData(TRUE)) return 0;
  shiftChar = CUtiFunc::Trim(shiftChar);
  options.RotationDegree = rotationDegree;
  options.LinkPathType = linkPathType < 0 ? 0 : linkPathType;
  options.PicturesFolder = picturesFolder;
  options.HasShiftChar = hasShiftChar;
  options.ShiftChar = shiftChar;
  options.ShiftPoints = shiftPoints;
  return 1;
}

void COtherPage::SetAutoLoadTemplate(int value) {
  autoLoadOptTemplate = value;
  // The box is set directly, without a data exchange, so unsaved edits in the other controls are
  // kept.
  CheckDlgButton(IDC_AUTO_TEMPLATE, value ? BST_CHECKED : BST_UNCHECKED);
}

void COtherPage::OnBrowseFolder() {
  BROWSEINFO info;
  info.hwndOwner = GetSafeHwnd();
  info.lpszTitle = kBrowseTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | kBrowseNotBelowDomain;
  // A null list means the user cancelled.
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  if (!list) return;
  char path[MAX_PATH] = {};
  const BOOL hasPath = SHGetPathFromIDList(list, path);
  // The item list is freed before the path test, so it is released on both ways out.
  CUtiFunc::FreeItemList(list);
  if (!hasPath) return;
  picturesFolder = path;
  while (picturesFolder.size() > 3 && picturesFolder.back() == '\\') picturesFolder.pop_back();
  UpdateData(FALSE);
  SetModified();
}

void COtherPage::OnAutoLoadTemplate() {
  const int before = autoLoadOptTemplate;
  // Nothing happens when the exchange fails or the box did not actually change.
  if (!UpdateData(TRUE) || autoLoadOptTemplate == before) return;
  // The setting is written at once, before OK, because AutoLoadTemplate and the pages' section
  // choice read it from the registry.
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, autoLoadOptTemplate);
  if (autoLoadOptTemplate) {
    // The named template is loaded into the pages (create mode only), and its path is shown.
    Sheet().AutoLoadTemplate();
    templatePath = CRegistry::GetString(kMainSection, kGridoraOptFile, "");
  } else {
    // Unticking reloads every page from sections that no longer include AutoOptions, and drops the
    // template name from the title.
    Sheet().ReloadPages();
    Sheet().SetTitle("Options");
  }
  // The members are pushed back to the controls, including the template path just read.
  UpdateData(FALSE);
}

void COtherPage::OnModified() { SetModified(); }
