#pragma once
// Reads a cell formula into a tree (Excel's precedence: ":", unary signs,
// "%", "^", "*" and "/", "+" and "-", "&", comparisons; all left to right),
// and moves a formula's relative references. Private to the platform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/formula_tokens.h"
#include "platform/excel/formula_value.h"

namespace plat::xl {

struct FormulaNode {
  enum class Kind : std::uint8_t {
    Number, Text, Bool, Error, Array, Reference, Name,
    Missing,  // an argument left out: IF(A1,,2)
    Negate, Plus, Percent,
    Binary,  // `text` is the operator; two children
    Call     // `text` is the function's name in capitals; the arguments
  };
  Kind kind = Kind::Missing;
  double number = 0.0;
  bool boolean = false;
  CellError error = CellError::Value;
  std::string text;
  FormulaRef ref;
  FormulaArray array;
  std::vector<FormulaNode> children;

  FormulaNode() = default;
  FormulaNode(FormulaNode&&) noexcept = default;
  FormulaNode& operator=(FormulaNode&&) noexcept = default;
  // Trees are moved, never copied: a copy of a long chain would recurse.
  FormulaNode(const FormulaNode&) = delete;
  FormulaNode& operator=(const FormulaNode&) = delete;
  // Frees the tree without recursing (chains of operators run thousands deep).
  PLATFORM_API ~FormulaNode();
};

// The tree of a formula, with or without its leading "=" and blanks around
// tokens; nothing when it does not parse. A formula longer than 8,192
// characters, or nesting functions more than 64 deep or parentheses, signs and
// arguments more than 100, is damaged input: its tree is the error #VALUE!.
PLATFORM_API std::optional<FormulaNode> ParseFormula(std::string_view formula);
inline constexpr std::size_t kMaxFormulaLength = 8192;
// Whether the formula is longer than kMaxFormulaLength characters (UTF-16 units).
PLATFORM_API bool IsFormulaTooLong(std::string_view formula);

// The formula with its relative references moved by `rows` and `columns`
// (absolute parts stay); a reference moved off the sheet becomes #REF!. Texts,
// quoted sheet names and everything that is no reference are kept as written.
PLATFORM_API std::string MoveFormula(std::string_view formula, std::int64_t rows, std::int64_t columns);

}  // namespace plat::xl
