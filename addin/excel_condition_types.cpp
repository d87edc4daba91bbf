/*
 * Evaluates a formula text with Excel's Evaluate on the given Application or Worksheet, first
 * clearing the holder's earlier result.
 */
#include "addin/excel_condition_types.h"

void EvaluateFormula(COleDispatchDriver& target, const std::string& formula, CVariantHolder& result) {
  CVariantHolder text(plat::MakeVariantBstr(formula));
  VariantClear(&result.value);
  target.InvokeHelper(excel_dispid::kEvaluate, DISPATCH_METHOD, VT_VARIANT, &result.value, {text.value});
}
