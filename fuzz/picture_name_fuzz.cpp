// fuzz-links: qnGridoraV8i_static
// A picture file's name is made from a shape's name and a workbook's name,
// both read from a workbook. Whatever they hold, the file stays in the
// pictures folder, its name holds no character a file name may not, and the
// path with its extension fits the shape record's field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/picture_files.h"
#include "common/registry.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/registry.h"

namespace {

bool IsAllowedInName(unsigned char c) {
  return c >= 0x20 && c != 0x7F && std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) == std::string_view::npos;
}

// `bitmap`: the name has its ".bmp" already; else the clipboard's extension follows.
void Check(const std::string& path, const std::string& folder, const std::string& shapeName, bool bitmap) {
  if (path.empty()) return;
  const std::size_t full = path.size() + (bitmap ? 0 : kPictureExtensionLength);
  if (shapeName.empty() || path.compare(0, folder.size(), folder) != 0 || path.size() == folder.size() ||
      full > kMaxPicturePath || (bitmap && !path.ends_with(".bmp")))
    std::abort();
  for (std::size_t i = folder.size(); i < path.size(); ++i)
    if (!IsAllowedInName(static_cast<unsigned char>(path[i]))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  static const std::string folder = GetPicturesFolder();
  if (size == 0) return 0;
  // The first byte picks the kind and the Excel version; a zero byte ends the shape's name.
  const bool chart = (data[0] & 1) != 0;
  const int version = (data[0] & 2) != 0 ? 11 : 14;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  const std::string shapeName = rest.substr(0, split);
  const std::string bookName = split == std::string::npos ? std::string() : rest.substr(split + 1);
  const long type = chart ? 3 : 13;
  const bool bitmap = chart && version < 12;
  Check(MakePictureFileName(shapeName, "C:\\Books", bookName, type, version), folder, shapeName, bitmap);
  Check(MakePictureFileName(shapeName, "", bookName, type, version), folder, shapeName, bitmap);
  return 0;
}
