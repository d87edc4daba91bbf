#pragma once
// Which stored results a full calculation on open may replace. Private to the
// platform.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Whether the evaluator can calculate a formula as the spreadsheet would: it
// reads, and every function it calls, directly or through the defined names
// it uses, is one the evaluator knows. A book that asks for a full
// calculation keeps the stored result of any other formula rather than
// showing #NAME? for a function only the spreadsheet has.
class RecalculationCheck {
 public:
  // Looks at each defined name of the book once.
  explicit RecalculationCheck(const Workbook& book);
  bool CanRecalculate(std::string_view formula) const;

 private:
  std::unordered_map<std::string, bool> nameCalculable_;  // by name in lower case
};

}  // namespace plat::xl
