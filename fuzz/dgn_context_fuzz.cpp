// fuzz-links: qnGridoraV8i_static
// The CAD library's level and colour block is shared memory any process can
// fill. The sheet reads it up to its zero or the view's end, and the pages
// fill their level combos and colour pickers from it: whatever it holds,
// nothing may read past the view, the pickers hold 256 entries, and every
// level combo holds exactly the level fields of the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/dgn_context.h"
#include "addin/options_sheet.h"
#include "common/dgn_context_mapping.h"
#include "common/registry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/file_mapping.h"
#include "platform/win/handles.h"
#include "platform/win/registry.h"

namespace {

using gridora::fuzz::Check;

int ComboCount(CWnd& page, int id) { return static_cast<int>(page.GetDlgItem(id)->SendMessage(CB_GETCOUNT)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  if (size == 0) return 0;
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  // The view is exactly the input: no zero unless the input has one.
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size),
                                     kContextMappingName);
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  std::memcpy(view, data, size);
  UnmapViewOfFile(view);

  const DgnContext context = ReadDgnContextMapping();
  Check(ColoursOfList(context.colours).size() == kDgnColourCount);
  {
    COptionsSheet sheet("Options", nullptr);
    Check(sheet.LevelList() == context.levels);
    Check(sheet.Create());
    for (int page = 0; page < sheet.GetPageCount(); ++page) sheet.SetActivePage(page);
    CWnd& border = *sheet.GetPage(0);
    const int levels = context.levels.empty() ? 0 : static_cast<int>(LevelNamesOfList(context.levels).size());
    Check(ComboCount(border, 248) == levels && ComboCount(border, 250) == levels);
    Check(ComboCount(border, 260) == static_cast<int>(kDgnColourCount));
    sheet.ReloadPages();
    Check(ComboCount(*sheet.GetPage(3), 229) == levels);
  }
  CloseHandle(mapping);
  return 0;
}
