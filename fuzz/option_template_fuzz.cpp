// fuzz-links: qnGridoraV8i_static
// Option templates come from files anyone can hand the add-in. Reading one
// must stay inside the bytes and end in an accepted template or the
// archive's end-of-file error; an accepted one must survive being written
// back and read again, and being written into the registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "addin/table_options.h"
#include "common/registry.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/registry.h"

namespace {

bool ReadTemplate(std::span<const BYTE> bytes, CTableOptions& options) {
  CArchive archive(bytes);
  return ReadOptionsTemplate(archive, options);
}

std::vector<BYTE> WriteTemplate(const CTableOptions& options) {
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  WriteOptionsTemplate(archive, options);
  archive.Close();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::vector<BYTE> input(data, data + size);  // exact size: reads past it are seen
  CTableOptions options;
  try {
    if (!ReadTemplate(input, options)) return 0;
  } catch (const CArchiveException&) {
    return 0;
  }
  // Written back as version 4 and read again, every field comes back (a NaN
  // read from the file compares unequal to itself, so compare the bytes).
  CTableOptions again;
  const std::vector<BYTE> written = WriteTemplate(options);
  if (!ReadTemplate(written, again) || WriteTemplate(again) != written) std::abort();
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  options.SaveToRegistry(1);
  return 0;
}
