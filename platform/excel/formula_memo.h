#pragma once
// What the evaluation of many formulas over one book keeps between them:
// the defined names indexed by name, each name's formula read once, and
// each name's value found once while the cells it reads stay as they are
// (a chain of names referring to names four times each, 13 deep, was read
// and evaluated 4^13 times). Private to the formula files.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/excel/formula_parser.h"

namespace plat::xl {

// Told of the cells an evaluation reads, before it reads them: a
// calculation uses it to calculate them first.
class CellReads {
 public:
  virtual ~CellReads() = default;
  virtual void Reading(std::uint32_t sheet, const CellRange& range) = 0;
  // How many reads so far found a value not yet final: a value found from
  // them is not kept.
  virtual std::size_t Unsettled() const = 0;
};

class FormulaMemo {
 public:
  explicit FormulaMemo(const Workbook& book) : book_(book) {}

  // The name of the sheet, else of the book; null when there is none.
  const DefinedName* Find(std::string_view name, std::uint32_t sheet);
  // The tree of the name's formula; null when it does not read.
  const FormulaNode* Tree(const DefinedName& name);
  // The value the name had for formulas of `sheet`, when kept.
  const FormulaValue* Value(const DefinedName& name, std::uint32_t sheet) const;
  void Keep(const DefinedName& name, std::uint32_t sheet, FormulaValue value);

 private:
  struct Read {
    std::optional<FormulaNode> tree;
    bool cellBound = false;  // uses ROW() or COLUMN() of the formula's cell: no value kept
  };
  const Workbook& book_;
  std::unordered_multimap<std::string, const DefinedName*> byName_;  // by name in small letters
  bool indexed_ = false;
  std::unordered_map<const DefinedName*, Read> trees_;
  std::map<std::pair<const DefinedName*, std::uint32_t>, FormulaValue> values_;
};

}  // namespace plat::xl
