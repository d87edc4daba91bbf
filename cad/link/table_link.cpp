// The link of a table on its cell: keys 2, 5, 3 and 4 of TableLinkLinkages.
#include <string>

#include "cad/app/trace.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/link/linkage_text.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/core/textconv.h"
#include "platform/win/paths.h"

namespace {

constexpr char kSaveFunction[] = "CZQUtiMStation::SaveXlsInfoToLinkage";
// Range and sheet are stored at most this long.
constexpr std::size_t kMaxStoredNameChars = 511;

int LinkOptionInt(const char* name) {
  SetOptionsRegistryRoot();
  return CRegistry::GetInt(kMainSection, name, 0);
}

std::string ActiveDesignFile() {
  std::u16string name(_MAX_PATH, u'\0');
  if (mdlModelRef_getFileName(mdlModelRef_getActive(), name.data(), _MAX_PATH) != SUCCESS) return {};
  name.resize(name.find(u'\0'));
  return plat::Utf16ToUtf8(name);
}

// Key 4 by LinkPathType: relative to the drawing, the name alone, or whole.
std::string StoredWorkbookPath(const std::string& path) {
  switch (LinkOptionInt("LinkPathType")) {
    case kLinkPathRelative: {
      char relative[_MAX_PATH] = {};
      const std::string drawing = ActiveDesignFile();
      if (PathRelativePathTo(relative, drawing.c_str(), FILE_ATTRIBUTE_NORMAL, path.c_str(),
                             FILE_ATTRIBUTE_NORMAL)) {
        return relative;
      }
      return path;
    }
    case kLinkPathNameOnly:
      return PathFindFileName(path.c_str());
    default:
      return path;
  }
}

// Key 4 holds the path up to a "|" and what a document store may append.
std::string PathBeforeBar(const std::string& text) { return text.substr(0, text.find('|')); }

}  // namespace

int CZQUtiMStation::SaveXlsInfoToLinkage(MSElement* cell, const xlslinkinfo* link, bool saveOptions) {
  SetTracePoint(kSaveFunction, __LINE__);
  if (!link) return 0;
  const std::string& path = link->workbookPath;
  if (!path.empty() && path.back() == '\\') return 0;
  if (!link->range.empty())
    AppendTextLinkage(cell, table_link_key::kRange, CutToUnits(link->range, kMaxStoredNameChars));
  if (!link->sheet.empty())
    AppendTextLinkage(cell, table_link_key::kSheet, CutToUnits(link->sheet, kMaxStoredNameChars));
  AppendTextLinkage(cell, table_link_key::kLastSaveTime, link->lastSaveTime.Format());
  SetTracePoint(kSaveFunction, __LINE__);
  if (FuncState == kFuncStateUpdate) {
    // An update keeps the form the table was made with.
    AppendTextLinkage(cell, table_link_key::kWorkbookPath, path);
  } else if (!path.empty()) {
    AppendTextLinkage(cell, table_link_key::kWorkbookPath, StoredWorkbookPath(path));
  }
  if (saveOptions) SaveSetupToLinkage(cell);
  if (LinkOptionInt("SaveFontMapToCell") != 0) WriteFontMapLinkage(cell);
  return 1;
}

int CZQUtiMStation::ReadXlsInfoFromLinkage(const MSElement* cell, xlslinkinfo* link, bool applyOptions) {
  if (!link) return 0;
  GridoraSetup* options = GetCurrentSetup();
  std::string timeText, text;
  UInt16 key = 0;
  for (int index = 0; ReadLinkageByIndex(cell, index, key, text, kLinkageReadChars); ++index) {
    // The option lists are stored whole and read whole, never cut mid-number.
    if (applyOptions && key >= table_link_key::kFontSizes && key <= table_link_key::kRowHeights)
      ReadLinkageByIndex(cell, index, key, text, 0);
    switch (key) {
      case table_link_key::kRange: link->range = text; break;
      case table_link_key::kLastSaveTime: timeText = text; break;
      case table_link_key::kWorkbookPath: link->workbookPath = PathBeforeBar(text); break;
      case table_link_key::kSheet: link->sheet = text; break;
      case table_link_key::kPictureKey:
        if (options) options->pictureKey = text;
        break;
      default: break;
    }
    if (applyOptions) ApplySetupLinkage(key, text);
  }
  // Once per table, after the options that decide whether it is used.
  if (applyOptions && LinkOptionInt("SaveFontMapToCell") != 0) ReadFontMapLinkage(cell);
  if (!link->lastSaveTime.ParseDateTime(timeText.c_str())) link->lastSaveTime.SetStatus(COleDateTime::invalid);
  return link->workbookPath.empty() ? 0 : 1;
}
