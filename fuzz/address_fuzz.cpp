// fuzz-links: qnlGridora_static
// Absolute A1 addresses come from workbooks and stored links. Every parser
// must stay inside the text, and a cell that parses must round-trip through
// the builder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/model/util/excel_address.h"
#include "common/cell_address.h"
#include "common/column_letters.h"
#include "cad/model/util/uti_func.h"
#include "fuzz/fuzz_machine.h"

namespace {

void CheckRoundTrip(int row, int column) {
  if (row <= 0 || column <= 0 || column > gridora::kMaxSheetColumn) return;
  const std::string address = ExcelUtils::GetCellAddress(row, column);
  int backRow = 0, backColumn = 0;
  if (ExcelUtils::ParseCellAddress(address, backRow, backColumn) != 1 || backRow != row ||
      backColumn != column) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  // An exact-size heap copy, so the sanitizer sees any read past the text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  int row = 0, column = 0;
  if (ExcelUtils::ParseCellAddress(text, row, column)) CheckRoundTrip(row, column);
  ExcelUtils::ParseRangeStartCell(text, row, column);
  ExcelUtils::ParseRangeEndCell(text, row, column);
  // The add-in's CUtiFunc::ParseRangeLastCell is this shared parser.
  if (gridora::ParseRangeLastCell(text, row, column)) CheckRoundTrip(row, column);
  CUtiFunc::ParseRangeFirstCell(text, row, column);
  char* exact = static_cast<char*>(std::malloc(size + 1));
  if (exact == nullptr) return 0;
  for (std::size_t i = 0; i < size; ++i) exact[i] = data[i] == 0 ? ' ' : static_cast<char>(data[i]);
  exact[size] = '\0';
  CUtiFunc::ParseAbsoluteCell(exact, row, column);
  std::free(exact);
  return 0;
}
