// fuzz-links:
// fuzz-options: -max_len=65536
// Parses, evaluates and moves arbitrary formulas. Input: two signed bytes
// (rows and columns to move by), then the formula. Evaluation runs over a
// small book with values of every kind, two sheets and names (one refers to
// itself). A moved formula moved back is the formula moved by nothing,
// unless the move made a #REF!; arrays are whole rectangles.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/excel/formula_evaluator.h"

namespace {

constexpr std::size_t kHeader = 2;
// A reference of two characters may come back as "$XFD$1048576:$XFD$1048576".
constexpr std::size_t kGrowthPerByte = 16;

const plat::xl::Workbook& Book() {
  static const plat::xl::Workbook book = [] {
    plat::xl::Workbook made;
    made.sheets.resize(2);
    made.sheets[0].name = "Data";
    made.sheets[1].name = "It's";
    made.PutValue(0, {1, 1}, 10.0);
    made.PutValue(0, {2, 1}, std::string("Text"));
    made.PutValue(0, {3, 1}, true);
    made.PutValue(0, {4, 1}, plat::xl::CellError::NA);
    made.PutValue(0, {1, 2}, std::string("5"));
    made.PutValue(1, {1, 1}, -2.5);
    made.names.push_back({"Total", "Data!$A$1:$A$4", std::nullopt, false});
    made.names.push_back({"Loop", "Loop*2", std::nullopt, false});
    return made;
  }();
  return book;
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

void CheckMove(std::string_view formula, std::int64_t rows, std::int64_t columns) {
  const std::string still = plat::xl::MoveFormula(formula, 0, 0);
  const std::string moved = plat::xl::MoveFormula(formula, rows, columns);
  if (moved.size() > kGrowthPerByte * (formula.size() + 1)) std::abort();
  if (Count(moved, "#REF!") != Count(still, "#REF!")) return;
  if (plat::xl::MoveFormula(moved, -rows, -columns) != still) std::abort();
}

void CheckValue(const plat::xl::FormulaValue& value) {
  if (const auto* array = std::get_if<plat::xl::FormulaArray>(&value)) {
    if (array->items.empty() || array->items.size() != std::size_t{array->rows} * array->columns) std::abort();
  }
  if (const auto* area = std::get_if<plat::xl::SheetArea>(&value)) {
    const auto& r = area->range;
    if (area->sheet >= Book().sheets.size() || r.first.row > r.last.row || r.first.column > r.last.column ||
        r.first.row < 1 || r.last.row > plat::xl::kMaxRows || r.last.column > plat::xl::kMaxColumns)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const auto rows = static_cast<std::int8_t>(data[0]);
  const auto columns = static_cast<std::int8_t>(data[1]);
  const std::string_view formula(reinterpret_cast<const char*>(data + kHeader), size - kHeader);
  plat::xl::ParseFormula(formula);
  CheckValue(plat::xl::EvaluateFormulaUnguarded(formula, {&Book(), 0, {3, 2}}));
  CheckMove(formula, rows, columns);
  return 0;
}
