// "DgnContextMapping": the active model's level names and colour table for
// the add-in's option pages, in a named mapping the add-in opens by name.
#include <cstdio>
#include <cstring>
#include <string>

#include "cad/excel/excel_environment.h"
#include "cad/model/options/func_state.h"
#include "common/registry.h"
#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/core/textconv.h"
#include "platform/win/file_mapping.h"
#include "platform/win/handles.h"
#include "platform/win/registry.h"

namespace {

constexpr char kFieldSeparator = '|';
constexpr char kLineEnd = '\n';
// Level names are read and written at most this long (units, then bytes).
constexpr std::size_t kMaxLevelName = 259;
constexpr int kColorCount = 256;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

constexpr char kMappingFailedFormat[] = "Failed to create file-mapping object: %s: %d.";
constexpr char kMappingSource[] = ".\\AcadFunc";
constexpr int kCreateFailedLine = 1992;
constexpr int kViewFailedLine = 2000;
constexpr char kMappingTooSmall[] =
    "Level and color lists not shared with Excel: an older copy of them is still open and too small.";

void ReportMappingFailure(int line) {
  char text[128];
  std::snprintf(text, sizeof text, kMappingFailedFormat, kMappingSource, line);
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text, MSGBOX_ICON_INFORMATION);
}

// The level's name in the code page, cut to the field's bytes on a
// character boundary.
std::string LevelName(LevelID id) {
  MSWChar wide[kMaxLevelName + 1] = {};
  if (mdlLevel_getName(wide, kMaxLevelName + 1, mdlModelRef_getActive(), id) != SUCCESS) return {};
  std::string name = plat::Utf16ToUtf8(wide);
  name.resize(plat::Utf8PrefixLength(name, kMaxLevelName));
  return name;
}

// Writes the text and its NUL into the view; a view too small for them (an
// older mapping of the name still held open) is left all zero.
void FillView(void* view, const std::string& text) {
  MEMORY_BASIC_INFORMATION info;
  const std::size_t capacity = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
  if (capacity < text.size() + 1) {
    std::memset(view, 0, capacity);
    mdlOutput_message(kMappingTooSmall);
    return;
  }
  std::memset(view, 0, text.size() + 1);
  std::memcpy(view, text.data(), text.size());
}

}  // namespace

void CloseContextMapping() {
  if (!ContextMappingHandle) return;
  CloseHandle(ContextMappingHandle);
  ContextMappingHandle = nullptr;
}

void WriteDgnContextMapping() {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kProductCompany);
  // The option pages are not shown during an update.
  if (FuncState == kFuncStateUpdate) return;
  const std::string text = BuildLevelList() + BuildColorTable();
  if (text.empty()) return;
  CloseContextMapping();
  ContextMappingHandle = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0,
                                           static_cast<DWORD>(text.size() + 1), kContextMappingName);
  if (!ContextMappingHandle) {
    ReportMappingFailure(kCreateFailedLine);
    return;
  }
  void* view = MapViewOfFile(ContextMappingHandle, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!view) {
    ReportMappingFailure(kViewFailedLine);
    return;
  }
  FillView(view, text);
  UnmapViewOfFile(view);
}

std::string BuildLevelList() {
  LevelID active = LEVEL_NULL_ID;
  mdlParams_getActive(&active, ACTIVEPARAM_LEVEL);
  std::string line = std::string(kLevelListKey) + kFieldSeparator;
  LevelIterator levels = mdlLevelIterator_create(mdlModelRef_getActive());
  for (LevelID id = mdlLevelIterator_getNext(levels); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(levels)) {
    if (id == active) line += kActiveLevelMark;
    line += LevelName(id);
    line += kFieldSeparator;
  }
  mdlLevelIterator_free(&levels);
  return line + kLineEnd;
}

std::string BuildColorTable() {
  std::string line = std::string(kColorTableKey) + kFieldSeparator;
  for (int index = 0; index < kColorCount; ++index) {
    RGBColorDef rgb;
    mdlColor_elementColorToRGB(&rgb, static_cast<UInt32>(index), mdlModelRef_getActive());
    const int value = rgb.red | (rgb.green << kGreenShift) | (rgb.blue << kBlueShift);
    line += std::to_string(value);
    line += kFieldSeparator;
  }
  return line + kLineEnd;
}
