#pragma once
// Typed wrappers of the Excel members the conditional formats call: a range's
// FormatConditions and areas, a condition's members, Range.Activate and
// Evaluate (of the Application or a Worksheet). Like the other wrappers each
// call goes by Excel's DISPID and throws the driver's exceptions.
#include <string>

#include "addin/excel_types.h"

// Excel's condition types and operators the add-in examines.
inline constexpr long xlCellValue = 1;
inline constexpr long xlExpression = 2;
inline constexpr long xlTextString = 9;
inline constexpr long xlBlanksCondition = 10;
inline constexpr long xlNoBlanksCondition = 13;
inline constexpr long xlBetween = 1;
inline constexpr long xlNotBetween = 2;
inline constexpr long xlEqual = 3;
inline constexpr long xlNotEqual = 4;
inline constexpr long xlGreater = 5;
inline constexpr long xlLess = 6;
inline constexpr long xlGreaterEqual = 7;
inline constexpr long xlLessEqual = 8;

class CFormatCondition : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  long GetType() { return GetLong(excel_dispid::kType); }
  long GetOperator() { return GetLong(excel_dispid::kOperator); }
  std::string GetFormula1() { return GetText(excel_dispid::kFormula1); }
  std::string GetFormula2() { return GetText(excel_dispid::kFormula2); }
  bool GetStopIfTrue() { return GetBool(excel_dispid::kStopIfTrue); }
  // Excel 12 and later; null when the condition has no range.
  CRange GetAppliesTo() { return CRange(GetObject(excel_dispid::kAppliesTo)); }
  CExcelObject GetInterior() { return CExcelObject(GetObject(excel_dispid::kInterior)); }
  CExcelObject GetBorders() { return CExcelObject(GetObject(excel_dispid::kBorders)); }
  CExcelObject GetFont() { return CExcelObject(GetObject(excel_dispid::kFont)); }
};

class CFormatConditions : public CExcelObject {
 public:
  using CExcelObject::CExcelObject;
  long GetCount() { return GetLong(excel_dispid::kCount); }
  CFormatCondition GetItem(long index) {
    return CFormatCondition(GetObject(excel_dispid::kItem, {plat::MakeVariantI4(index)}));
  }
};

// The members of a range the conditional formats use, over any range wrapper.
class CConditionRange : public CExcelObject {
 public:
  explicit CConditionRange(CRange& range) : CExcelObject(range) {}
  CFormatConditions GetFormatConditions() {
    return CFormatConditions(GetObject(excel_dispid::kFormatConditions));
  }
  long GetAreaCount() { return CRange(GetObject(excel_dispid::kAreas)).GetCount(); }
  // Areas(index), from 1.
  CRange GetArea(long index) { return CRange(GetObject(excel_dispid::kAreas, {plat::MakeVariantI4(index)})); }
  void Activate() { InvokeHelper(excel_dispid::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr); }
};

// Evaluate(formula) of an Application or a Worksheet into `result`.
void EvaluateFormula(COleDispatchDriver& target, const std::string& formula, CVariantHolder& result);
