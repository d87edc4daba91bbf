// A cell's conditional formats over its record. Conditions are examined by
// priority; those that hold are applied from the lowest priority to the
// highest, so where they overlap the first condition's settings stand, as
// Excel shows them. A holding condition with stop-if-true ends the
// examination: conditions of lower priority are not looked at.
#include "addin/conditional_formats.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "addin/excel_condition_types.h"
#include "addin/formula_relocation.h"
#include "addin/xzq_addin.h"
#include "common/shared_uti_func.h"
#include "platform/com/safearray.h"

namespace {

// An applies-to address longer than this may have been cut by Excel (it stops
// an address before 255 characters) and is checked against its areas.
constexpr std::size_t kLongAppliesTo = 240;
constexpr char kAreaSeparator = ',';
// Excel 12 brought AppliesTo and StopIfTrue.
constexpr int kFirstRangeExcel = 12;

bool IsArrayFirstTrue(SAFEARRAY* array) {
  LONG lower = 0, upper = -1;
  if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)) || lower < 0 || upper < lower)
    return false;
  CVariantHolder first;
  if (FAILED(SafeArrayGetElement(array, &lower, &first.value))) return false;
  return first.value.vt == VT_BOOL && first.value.boolVal != VARIANT_FALSE;
}

// The cell and what the conditions are evaluated with.
struct CellConditions {
  CellTransferRecord& record;
  CRange& cell;
  CApplication& application;
  CWorksheet& worksheet;
  int excelVersion;
  bool activated = false;
};

// AppliesTo.Address; a text Excel may have cut is rebuilt from the areas.
std::string AppliesToText(CFormatCondition& condition) {
  CRange appliesTo = condition.GetAppliesTo();
  if (appliesTo.IsNull()) return {};
  const std::string text = appliesTo.GetAddress(false);
  if (text.size() <= kLongAppliesTo) return text;
  try {
    CConditionRange areas(appliesTo);
    const long count = areas.GetAreaCount();
    if (count == 1 + std::count(text.begin(), text.end(), kAreaSeparator)) return text;
    std::string rebuilt;
    for (long index = 1; index <= count; ++index) {
      if (index > 1) rebuilt += kAreaSeparator;
      rebuilt += areas.GetArea(index).GetAddress(false);
    }
    return rebuilt;
  } catch (...) {
    return text;  // the areas could not be counted: the text as Excel gave it
  }
}

std::optional<std::string> Relocated(std::string_view formula, const CellConditions& cell,
                                     const std::string& appliesTo) {
  return formula_relocation::RelocateFormula(formula, cell.record.address, appliesTo, cell.excelVersion);
}

// Evaluates the condition into `result`; false when it has no formula to evaluate.
bool Evaluate(CFormatCondition& condition, CellConditions& cell, const std::string& appliesTo,
              CVariantHolder& result) {
  const long type = condition.GetType();
  if (type == xlCellValue) {
    const long op = condition.GetOperator();
    const bool two = op == xlBetween || op == xlNotBetween;
    const auto first = Relocated(conditional_format::WithoutLeadingEquals(condition.GetFormula1()), cell, appliesTo);
    const auto second =
        two ? Relocated(conditional_format::WithoutLeadingEquals(condition.GetFormula2()), cell, appliesTo)
            : std::optional<std::string>("");
    if (!first || !second) return false;
    const std::string formula = conditional_format::CellValueFormula(op, *first, *second, cell.record.address);
    if (formula.empty()) return false;
    EvaluateFormula(cell.application, formula, result);
    return true;
  }
  if (type != xlExpression && type != xlTextString && type != xlBlanksCondition && type != xlNoBlanksCondition)
    return false;
  if (!cell.activated) {
    cell.activated = true;  // once per cell, even when it fails
    CConditionRange(cell.cell).Activate();
  }
  const auto formula = Relocated(condition.GetFormula1(), cell, appliesTo);
  if (!formula || formula->empty()) return false;
  EvaluateFormula(cell.worksheet, *formula, result);
  return true;
}

// Whether the k-th condition holds, with its stop-if-true; any failure counts
// as not holding.
bool Holds(CFormatConditions& conditions, long k, CellConditions& cell, CFormatCondition& condition, bool& stop) {
  try {
    condition = conditions.GetItem(k);
    std::string appliesTo;
    if (cell.excelVersion >= kFirstRangeExcel) {
      appliesTo = AppliesToText(condition);
      stop = condition.GetStopIfTrue();
    }
    CVariantHolder result;
    return Evaluate(condition, cell, appliesTo, result) && conditional_format::ResultHolds(result.value);
  } catch (...) {
    return false;
  }
}

// Runs one read of a condition's member; a member it lacks is left out.
template <class Read>
void ReadMember(Read read) {
  try {
    read();
  } catch (...) {
  }
}

}  // namespace

namespace conditional_format {

bool ResultHolds(const VARIANT& result) {
  switch (result.vt) {
    case VT_BOOL: return result.boolVal != VARIANT_FALSE;
    case VT_I4: return result.lVal != 0;
    case VT_I8: return result.llVal != 0;
    case VT_R4: return !gridora::SharedUtiFunc::IsEqual(result.fltVal, 0.0);
    case VT_R8: return !gridora::SharedUtiFunc::IsEqual(result.dblVal, 0.0);
    case VT_ARRAY | VT_VARIANT: return IsArrayFirstTrue(result.parray);
    default: return false;
  }
}

std::string CellValueFormula(long op, const std::string& first, const std::string& second, const std::string& cell) {
  switch (op) {
    case xlBetween: return "AND(" + first + "<=" + cell + ", " + cell + "<=" + second + ")";
    case xlNotBetween: return "OR(" + first + ">" + cell + ", " + cell + ">" + second + ")";
    case xlEqual: return cell + "=" + first;
    case xlNotEqual: return cell + "<>" + first;
    case xlGreater: return cell + ">" + first;
    case xlLess: return cell + "<" + first;
    case xlGreaterEqual: return cell + ">=" + first;
    case xlLessEqual: return cell + "<=" + first;
    default: return {};
  }
}

std::string_view WithoutLeadingEquals(std::string_view formula) {
  std::size_t at = formula.find_first_not_of(' ');
  if (at == std::string_view::npos) return {};
  while (at < formula.size() && formula[at] == '=') ++at;
  return formula.substr(at);
}

}  // namespace conditional_format

void CXZQAddin::ApplyConditionalFormats(CellTransferRecord& record, CRange& cell, CWorkbook& workbook,
                                        CWorksheet& worksheet) {
  try {
    CFormatConditions conditions = CConditionRange(cell).GetFormatConditions();
    const long count = conditions.GetCount();
    CellConditions context{record, cell, application_, worksheet, excelVersion_};
    std::vector<CFormatCondition> holding;
    for (long k = 1; k <= count; ++k) {
      CFormatCondition condition;
      bool stop = false;
      if (!Holds(conditions, k, context, condition, stop)) continue;
      holding.push_back(condition);
      if (stop) break;
    }
    for (auto it = holding.rbegin(); it != holding.rend(); ++it) ApplyCondition(record, *it, cell, workbook);
  } catch (...) {
    // The record keeps the cell's own format.
  }
}

void CXZQAddin::ApplyCondition(CellTransferRecord& record, CFormatCondition& condition, CRange& cell,
                               CWorkbook& workbook) {
  ReadMember([&] {
    CExcelObject interior = condition.GetInterior();
    if (!interior.IsNull()) ReadInterior(record, interior, workbook);
  });
  ReadMember([&] {
    CExcelObject borders = condition.GetBorders();
    if (!borders.IsNull()) ReadBorders(record, borders, true, false);
  });
  ReadMember([&] {
    CExcelObject font = condition.GetFont();
    if (!font.IsNull()) ReadCharacterRuns(record, font, cell, false);
  });
}
