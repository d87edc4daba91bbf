// The table's font map before drawing: chosen by the user in the font map
// dialog, one font for all, or completed from a font map file or the user's
// map in the registry.
#include <string>

#include "cad/dialogs/font_map_dlg.h"
#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/options/func_state.h"
#include "cad/model/table/gridora.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "common/registry_reals.h"
#include "cad/model/util/uti_func.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/output.h"
#include "platform/win/files.h"

namespace {

// Fills `map` from the font map file named for automatic loading, and takes
// the file's width factor into the table's options; false when there is none
// to load, so that the registry map is used.
bool LoadAutoFontMap(ExcelFontMapArray& map, GridoraSetup& setup) {
  if (CRegistry::GetInt(kMainSection, "AutoLoadFontMap", 0) == 0) return false;
  const std::string path = CRegistry::GetString(kMainSection, "GridoraGfmFile", "");
  if (path.empty()) return false;
  if (!PathFileExists(path.c_str())) {
    mdlOutput_printf(MSG_MESSAGE, "Cannot find the font map file: %s.", path.c_str());
    return false;
  }
  // A damaged file is reported by the loader; the registry map stands in.
  if (!map.LoadFromFile(path, nullptr)) return false;
  const double factor = ParseRegistryReal(map.widthFactorText);
  if (!CUtiFunc::IsEqual(factor, 0)) setup.textWFactor = factor;
  return true;
}

void ShowFontMapDialog(CGridora& table) {
  CFontMapDlg dialog(CWnd::FromHandle(mdlNativeWindow_getMainHandle(0)));
  dialog.tableMap = table.setup.fontMap;
  dialog.DoModal();
  table.setup.fontMap = dialog.tableMap;
}

}  // namespace

void CZQUtiMStation::LoadFontMap(CGridora& table) {
  if (table.setup.useFontOpt != kMappedFonts) return;
  SetOptionsRegistryRoot();
  if (CRegistry::GetInt(kMainSection, "ShowFontMap", 1) != 0 && FuncState != kFuncStateUpdate) {
    ShowFontMapDialog(table);
    return;
  }
  if (CRegistry::GetInt(kMainSection, "UseSameTextStyle", 0) != 0) {
    std::string display = CRegistry::GetString(kMainSection, "SameTextStyle", kActiveFontDisplayName);
    if (display.empty()) display = kActiveFontDisplayName;
    for (ExcelFontMap& entry : table.setup.fontMap.entries) entry.ParseFontDisplayName(display);
    return;
  }
  ExcelFontMapArray loaded;
  if (!LoadAutoFontMap(loaded, table.setup)) loaded.LoadFromRegistry();
  table.setup.fontMap.ApplyFontMap(loaded, kActiveFontDisplayName);
}
