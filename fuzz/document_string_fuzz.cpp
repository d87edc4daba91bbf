// fuzz-links: qnlGridora_static
// The document-store string a transfer brings ("datasource*document*...",
// "?" marks appended by the add-in) decides the link's workbook and whether the
// local copy is deleted: whatever the bytes, the link names either Excel's
// FullName or the string itself without trailing marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/excel/output_to_dgn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const std::string fullName = "Z:\\tmp\\Book.xlsx";
  bool deleteLocalCopy = true;
  const std::string path = LinkedWorkbookPath(stored, fullName, deleteLocalCopy);
  if (stored.find('*') == std::string::npos) {
    if (path != fullName || deleteLocalCopy) std::abort();
    return 0;
  }
  if (stored.compare(0, path.size(), path) != 0) std::abort();
  if (deleteLocalCopy ? (!path.empty() && path.back() == '?') : path != stored) std::abort();
  return 0;
}
