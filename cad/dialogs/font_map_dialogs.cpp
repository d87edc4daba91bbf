/*
 * Helpers both font map dialogs call: the list columns, the read-back of list rows into an
 * ExcelFontMapArray, the marker strip, the width factor check, the path from VELMORA_ZQ_GFM, the
 * window title, the not-found box and the .gfm open and save dialogs. Both file dialogs keep one
 * start folder in the options registry under FontMapDlgInitFolder.
 */
#include "cad/dialogs/font_map_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/cad/cfgvar.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/win/msgbox.h"

namespace fontmap_dialogs {
namespace {

constexpr char kExcelFontHeading[] = "Font used in Excel";
constexpr char kStyleHeading[] = "Font Style";
constexpr char kMsFontHeading[] = "Font in MicroStation";
constexpr int kExcelFontWidth = 100;
constexpr int kStyleWidth = 60;
constexpr char kAutoLoadCfgVar[] = "VELMORA_ZQ_GFM";
constexpr char kInitFolderValue[] = "FontMapDlgInitFolder";
constexpr char kFileExtension[] = "gfm";
constexpr char kFileFilter[] = "Font Map Files (*.gfm)|*.gfm|All Files (*.*)|*.*||";
constexpr char kUntitled[] = "Untitled";
constexpr double kSmallestWidthFactor = 1e-6;

}  // namespace

void AddMapColumns(CListCtrl& list, int lastWidth) {
  list.InsertColumn(0, kExcelFontHeading, LVCFMT_LEFT, kExcelFontWidth);
  list.InsertColumn(1, kStyleHeading, LVCFMT_LEFT, kStyleWidth);
  list.InsertColumn(2, kMsFontHeading, LVCFMT_LEFT, lastWidth);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

std::string WithoutMarker(const std::string& display) {
  // The marker's length without its terminator is 11, so "*Not Found*Arial" yields "Arial"; the
  // bare marker is returned unchanged because it is not longer than the marker.
  const std::size_t length = sizeof kNotFoundMarker - 1;
  if (display.size() > length && plat::EqualsNoCase(display.substr(0, length), kNotFoundMarker))
    return display.substr(length);
  return display;
}

ExcelFontMapArray ReadMapList(const CListCtrl& list) {
  ExcelFontMapArray map;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    ExcelFontMap entry;
    entry.excelFont = list.GetItemText(row, 0);
    entry.style = list.GetItemText(row, 1);
    // The third column may carry the marker that the table dialog adds, so it is stripped before
    // parsing.
    entry.ParseFontDisplayName(WithoutMarker(list.GetItemText(row, 2)));
    map.entries.push_back(entry);
  }
  return map;
}

std::string StoredWidthFactor(const std::string& text) {
  char* end = nullptr;
  // strtod leaves end at the start when it reads no number, which the first test catches; "abc"
  // and "1e-7" both give the default, while "1.2" is kept.
  const double value = std::strtod(text.c_str(), &end);
  // Not a number reads as 0, as atof gives it; nan and inf are refused too.
  if (end == text.c_str() || !std::isfinite(value) || value < kSmallestWidthFactor) return kDefaultWidthFactorText;
  return text;
}

std::string AutoLoadPath() {
  // The deleter hands the expanded buffer back to the host; a null result leaves nothing to free
  // and reads as an empty path.
  std::unique_ptr<char, decltype(&mdlSystem_freeCfgVarBuffer)> value(mdlSystem_getExpandedCfgVar(kAutoLoadCfgVar),
                                                                     &mdlSystem_freeCfgVarBuffer);
  return value ? value.get() : "";
}

std::string TitleWithFile(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  // Either separator ends the folder part: "C:/maps/a.gfm" gives "Font Map - a.gfm", and a name
  // without a separator is used whole.
  return std::string(kTitle) + " - " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

void ShowCannotFind(HWND owner, const std::string& name, const char* caption, UINT icon) {
  // The format's own %s characters and terminator leave the buffer room for any name.
  std::vector<char> text(sizeof kCannotFindFormat + name.size());
  std::snprintf(text.data(), text.size(), kCannotFindFormat, name.c_str());
  MessageBox(owner, text.data(), caption, icon);
}

bool ChooseFontMapFile(bool open, CWnd* owner, std::string& path) {
  SetOptionsRegistryRoot();
  const std::string folder = CRegistry::GetString(kMainSection, kInitFolderValue, "");
  const DWORD flags = open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Save mode proposes Untitled and asks before overwriting a file; open mode has no default name.
  CFileDialog dialog(open ? TRUE : FALSE, kFileExtension, open ? nullptr : kUntitled, flags, kFileFilter, owner);
  // lpstrInitialDir points into folder, which lives until this function returns, past DoModal.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  SetOptionsRegistryRoot();
  // The folder is stored with a trailing backslash for the next dialog of either kind.
  CRegistry::SetString(kMainSection, kInitFolderValue, (dialog.GetFolderPath() + "\\").c_str());
  return true;
}

void SaveMapToChosenFile(ExcelFontMapArray map, const std::string& widthFactorText, CWnd* owner) {
  if (map.GetSize() == 0) return;
  std::string path;
  if (!ChooseFontMapFile(false, owner, path)) return;
  // map is a copy, so the caller's map keeps its own width factor text.
  map.widthFactorText = widthFactorText;
  map.SaveToFile(path);
}

}  // namespace fontmap_dialogs
