#include "platform/excel/formula_recalculation.h"

#include "platform/core/textconv.h"
#include "platform/excel/formula_functions.h"
#include "platform/excel/formula_parser.h"

namespace plat::xl {
namespace {

// Whether the tree's calls are all known; its names are gathered. A loop, as
// a chain of operators is as deep as the formula is long.
bool KnownCalls(const FormulaNode& tree, std::vector<std::string>& names) {
  std::vector<const FormulaNode*> pending{&tree};
  while (!pending.empty()) {
    const FormulaNode* node = pending.back();
    pending.pop_back();
    if (node->kind == FormulaNode::Kind::Call && !IsKnownFunction(node->text)) return false;
    if (node->kind == FormulaNode::Kind::Name) names.push_back(ToLowerAscii(node->text));
    for (const FormulaNode& child : node->children) pending.push_back(&child);
  }
  return true;
}

}  // namespace

// A name is calculable unless its formula (any of them, for a name given for
// several sheets) is not, or it uses a name that is not: the names that are
// not spread to the names using them, each name taken once.
RecalculationCheck::RecalculationCheck(const Workbook& book) {
  std::unordered_map<std::string, std::vector<std::string>> usedBy;
  std::vector<std::string> failed;
  for (const DefinedName& defined : book.names) {
    const std::string name = ToLowerAscii(defined.name);
    nameCalculable_.emplace(name, true);
    std::vector<std::string> uses;
    const auto tree = ParseFormula(defined.formula);
    if (!tree || !KnownCalls(*tree, uses)) failed.push_back(name);
    for (std::string& used : uses) usedBy[std::move(used)].push_back(name);
  }
  while (!failed.empty()) {
    const std::string name = std::move(failed.back());
    failed.pop_back();
    bool& calculable = nameCalculable_[name];
    if (!calculable) continue;
    calculable = false;
    for (const std::string& user : usedBy[name]) failed.push_back(user);
  }
}

bool RecalculationCheck::CanRecalculate(std::string_view formula) const {
  std::vector<std::string> names;
  const auto tree = ParseFormula(formula);
  if (!tree || !KnownCalls(*tree, names)) return false;
  for (const std::string& name : names) {
    const auto found = nameCalculable_.find(name);
    if (found != nameCalculable_.end() && !found->second) return false;
  }
  return true;
}

}  // namespace plat::xl
