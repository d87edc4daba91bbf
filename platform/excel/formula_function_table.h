#pragma once
// How the function files give their functions to the evaluator. Private to
// the formula files.
#include <cstdint>
#include <span>

#include "platform/excel/formula_evaluator.h"

namespace plat::xl {

// A call's arguments, evaluated when asked (IF and IFERROR leave some alone).
class FunctionArgs {
 public:
  FunctionArgs(FormulaEvaluator& evaluator, std::span<const FormulaNode> nodes)
      : evaluator_(evaluator), nodes_(nodes) {}
  std::size_t Count() const { return nodes_.size(); }
  // Argument `i` was given and not left out.
  bool Has(std::size_t i) const { return i < nodes_.size() && nodes_[i].kind != FormulaNode::Kind::Missing; }
  FormulaValue Value(std::size_t i) { return evaluator_.Evaluate(nodes_[i]); }
  FormulaScalar Scalar(std::size_t i) { return evaluator_.ScalarOf(Value(i)); }
  FormulaEvaluator& Evaluator() { return evaluator_; }

 private:
  FormulaEvaluator& evaluator_;
  std::span<const FormulaNode> nodes_;
};

using FunctionBody = FormulaValue (*)(FunctionArgs& args);

struct FunctionEntry {
  const char* name;
  std::uint8_t minArgs;
  std::uint8_t maxArgs;
  FunctionBody body;
};

inline constexpr std::uint8_t kManyArgs = 255;

std::span<const FunctionEntry> TextFunctions();
std::span<const FunctionEntry> AggregateFunctions();
std::span<const FunctionEntry> CriteriaFunctions();

// The number (or text, or truth value) or error of an OrError.
template <class T>
FormulaValue Widen(const OrError<T>& value) {
  return std::visit([](const auto& held) -> FormulaValue { return held; }, value);
}

}  // namespace plat::xl
