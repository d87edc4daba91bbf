// fuzz-links: gridora_platform
// Reads arbitrary bytes as a workbook package; what reads is then given a
// put value and saved to memory, so the writer meets every book the reader
// accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto book = plat::xl::ReadWorkbookFromBytes(std::vector<std::uint8_t>(data, data + size), "C:\\fuzz.xlsx");
    for (std::uint32_t i = 0; i < book->sheets.size(); ++i) {
      if (book->sheets[i].kind != plat::xl::SheetKind::Worksheet) continue;
      book->PutValue(i, {1, 1}, std::string("put"));
      book->PutValue(i, {3, 2}, 2.5);
      break;
    }
    const std::vector<std::uint8_t> saved = plat::xl::SerializeWorkbook(*book);
    plat::xl::ReadWorkbookFromBytes(saved, "C:\\fuzz.xlsx");
  } catch (const plat::xl::XlsxError&) {
  }
  return 0;
}
