// fuzz-links: qnGridoraV8i_static
// A conditional format's formula and its applies-to address come from any
// workbook. Moving the formula and reading the addresses must stay inside the
// texts; a formula that was moved stays within its length and, moved again, does not
// change; every address read builds back to itself.
// Input: the formula, then the cell address and the applies-to text, each
// after a zero byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/formula_relocation.h"
#include "fuzz/fuzz_machine.h"
#include "platform/win/msgbox.h"

namespace {

namespace fr = formula_relocation;

constexpr int kMovingExcel = 12;
constexpr int kOldExcel = 11;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The next zero-separated piece, as an exact-size copy so that a read past it
// shows under the sanitizer.
std::string TakePiece(std::string_view& input) {
  const std::size_t zero = input.find('\0');
  std::string piece(input.substr(0, zero));
  input = zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1);
  return piece;
}

void CheckParsers(const std::string& text) {
  int row = 0, column = 0;
  if (fr::ParseCellAddress(text, row, column) && row > 0) {
    const std::string built = fr::GetCellAddress(row, column);
    int backRow = 0, backColumn = 0;
    Require(fr::ParseCellAddress(built, backRow, backColumn) == 1 && backRow == row && backColumn == column);
  }
  fr::ParseFirstCell(text, row, column);
  fr::ParseRangeEnd(text, row, column);
  fr::AppliesToOrigin(text);
}

void CheckRelocation(const std::string& formula, const std::string& cell, const std::string& appliesTo) {
  Require(fr::RelocateFormula(formula, cell, appliesTo, kOldExcel) == formula);
  const auto moved = fr::RelocateFormula(formula, cell, appliesTo, kMovingExcel);
  if (!moved) return;
  Require(moved->size() <= fr::kMaxFormulaLength || *moved == formula);  // unmoved when there is nowhere to move
  // Every reference left is absolute or no cell: moving again changes nothing.
  Require(fr::RelocateFormula(*moved, cell, appliesTo, kMovingExcel) == *moved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string formula = TakePiece(input);
  const std::string cell = TakePiece(input);
  const std::string appliesTo = TakePiece(input);
  CheckParsers(formula);
  CheckParsers(cell);
  CheckParsers(appliesTo);
  CheckRelocation(formula, cell, appliesTo);
  fr::MakeAbsoluteReference(formula, 1, 1, 1, 1);
  plat::ClearMessageBoxes();  // the moves off the sheet each showed one
  return 0;
}
