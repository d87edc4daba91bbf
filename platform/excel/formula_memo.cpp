/*
 * Caches, for one workbook, a lower-case index of its defined names, each name's parsed formula
 * and each name's value per sheet. A value is stored only after Tree has parsed that name, and
 * only if its formula avoids ROW and COLUMN without arguments.
 */
#include "platform/excel/formula_memo.h"

#include "platform/core/textconv.h"

namespace plat::xl {
namespace {

// Whether the tree calls ROW() or COLUMN() without an argument, whose value
// is the formula's own cell.
bool CellBound(const FormulaNode& node) {
  // ROW() parses to a Call without children, while ROW(A1) has one child and does not tie the
  // formula to its own cell.
  if (node.kind == FormulaNode::Kind::Call && node.children.empty() && (node.text == "ROW" || node.text == "COLUMN"))
    return true;
  for (const FormulaNode& child : node.children)
    if (CellBound(child)) return true;
  return false;
}

}  // namespace

const DefinedName* FormulaMemo::Find(std::string_view name, std::uint32_t sheet) {
  // The index is built on the first lookup and never rebuilt; it holds pointers into the book's
  // names.
  if (!indexed_) {
    byName_.reserve(book_.names.size());
    for (const DefinedName& defined : book_.names) byName_.emplace(ToLowerAscii(defined.name), &defined);
    indexed_ = true;
  }
  // The sheet's own name (the last given), else the book's (the first given).
  const DefinedName* own = nullptr;
  const DefinedName* book = nullptr;
  const auto [first, last] = byName_.equal_range(ToLowerAscii(name));
  for (auto it = first; it != last; ++it) {
    const DefinedName* defined = it->second;
    // Sheet 0 stands for the book, so when `sheet` is 0 a book-wide name counts as the sheet's
    // own, and the last one wins.
    if (defined->sheet == sheet && (!own || defined > own)) own = defined;
    else if (!defined->sheet && (!book || defined < book)) book = defined;
  }
  return own ? own : book;
}

const FormulaNode* FormulaMemo::Tree(const DefinedName& name) {
  // A formula that fails to parse stays as an empty tree, so it is not parsed again.
  auto [it, added] = trees_.try_emplace(&name);
  if (added) {
    it->second.tree = ParseFormula(name.formula);
    it->second.cellBound = it->second.tree && CellBound(*it->second.tree);
  }
  return it->second.tree ? &*it->second.tree : nullptr;
}

const FormulaValue* FormulaMemo::Value(const DefinedName& name, std::uint32_t sheet) const {
  const auto found = values_.find({&name, sheet});
  return found == values_.end() ? nullptr : &found->second;
}

void FormulaMemo::Keep(const DefinedName& name, std::uint32_t sheet, FormulaValue value) {
  const auto tree = trees_.find(&name);
  // A name never passed to Tree has no entry here, so its value is not kept.
  if (tree == trees_.end() || tree->second.cellBound) return;
  values_.insert_or_assign({&name, sheet}, std::move(value));
}

}  // namespace plat::xl
