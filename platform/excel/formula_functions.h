#pragma once
// The worksheet functions the evaluator knows: AND OR NOT IF IFERROR ISERROR
// ISNA ISBLANK ISNUMBER ISTEXT LEN TRIM LEFT RIGHT MID SEARCH FIND UPPER
// LOWER EXACT VALUE MOD ABS INT ROUND SUM AVERAGE MIN MAX COUNT COUNTA
// COUNTIF SUMIF AVERAGEIF MATCH ROW COLUMN. Any other name is #NAME?; a wrong number of arguments
// #VALUE!. Private to the platform.
#include "platform/excel/formula_evaluator.h"

namespace plat::xl {

// The value of a Call node.
FormulaValue CallFunction(FormulaEvaluator& evaluator, const FormulaNode& call);
// Whether the evaluator knows the function (its name in capitals).
bool IsKnownFunction(const std::string& name);

// Whether `text` matches `pattern` whole, without case, where "?" is one
// character, "*" any run and "~" takes the next character as written.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text);

}  // namespace plat::xl
