#pragma once
// The values a formula works with: the values a cell holds, arrays of them
// (array constants) and references to areas of a sheet. Private to the
// platform.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Empty (monostate), a number, a text, a boolean or an error.
using FormulaScalar = std::variant<std::monostate, double, std::string, bool, CellError>;

// Rows of equal length, stored row by row.
struct FormulaArray {
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::vector<FormulaScalar> items;
  const FormulaScalar& At(std::uint32_t row, std::uint32_t column) const { return items[row * columns + column]; }
  friend bool operator==(const FormulaArray&, const FormulaArray&) = default;
};

// One area of a sheet of the book (`sheet` indexes Workbook::sheets).
struct SheetArea {
  std::uint32_t sheet = 0;
  CellRange range;
  friend bool operator==(const SheetArea&, const SheetArea&) = default;
};

using FormulaValue = std::variant<std::monostate, double, std::string, bool, CellError, FormulaArray, SheetArea>;

// A scalar as a value.
inline FormulaValue Widen(const FormulaScalar& value) {
  return std::visit([](const auto& held) -> FormulaValue { return held; }, value);
}

// The scalar a value holds; empty for an array or an area.
inline FormulaScalar ScalarPart(const FormulaValue& value) {
  return std::visit(
      [](const auto& held) -> FormulaScalar {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, FormulaArray> || std::is_same_v<T, SheetArea>) return {};
        else return held;
      },
      value);
}

}  // namespace plat::xl
