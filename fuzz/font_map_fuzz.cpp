// fuzz-links: qnlGridora_static
// Font map files come from anywhere: reading one must never crash, over-read
// or allocate by a count the file cannot hold, and a map that reads must
// write back to a file that reads to the same map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cad/model/fontmap/font_map_file.h"
#include "fuzz/fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  ExcelFontMapArray map;
  if (ReadFontMapFile({data, size}, map) != FontMapFileStatus::ok) return 0;
  ExcelFontMapArray again;
  if (ReadFontMapFile(WriteFontMapFile(map), again) != FontMapFileStatus::ok || !(again == map))
    std::abort();
  return 0;
}
