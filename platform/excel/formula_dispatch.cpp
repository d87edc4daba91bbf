/*
 * Serves the automation Evaluate call by taking the formula text from argument 0 and building a
 * FormulaContext over the caller's book and sheet. When there is no book, it builds that context
 * over a one-sheet empty book instead. The formula is evaluated, and the result becomes what the
 * call returns. A result that is still a reference goes back as an object made by NewRangeView
 * over the same book. An array becomes a SAFEARRAY of VARIANTs, and any other value becomes a
 * single VARIANT, with cell errors carried as VT_ERROR codes offset from xl::kCellErrorBase.
 */
#include "platform/excel/formula_dispatch.h"

#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/formula_evaluator.h"

namespace plat {
namespace {

constexpr LONG kArrayLowerBound = 1;

// Wraps a cell error as a VT_ERROR VARIANT whose code is the enumerator's value added to
// xl::kCellErrorBase, so each CellError gets its own SCODE.
VARIANT ErrorVariant(xl::CellError error) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ERROR;
  value.scode = xl::kCellErrorBase + static_cast<HRESULT>(error);
  return value;
}

// Picks the VARIANT by the alternative the scalar holds; only the empty alternative falls through
// to the last line.
VARIANT ScalarVariant(const xl::FormulaScalar& scalar) {
  if (const auto* number = std::get_if<double>(&scalar)) return MakeVariantR8(*number);
  if (const auto* text = std::get_if<std::string>(&scalar)) return MakeVariantBstr(*text);
  if (const auto* flag = std::get_if<bool>(&scalar)) return MakeVariantBool(*flag);
  if (const auto* error = std::get_if<xl::CellError>(&scalar)) return ErrorVariant(*error);
  return MakeVariantR8(0.0);  // an empty result (IF(1,)) is 0
}

// One row: a vector from 1; more: rows by columns, both from 1.
VARIANT ArrayVariant(const xl::FormulaArray& array) {
  SAFEARRAY* made = nullptr;
  // A 1 by 3 result becomes a vector indexed 1..3, while a 2 by 3 result becomes a two-dimensional
  // array indexed (1..2, 1..3).
  if (array.rows == 1) {
    made = SafeArrayCreateVector(VT_VARIANT, kArrayLowerBound, array.columns);
  } else {
    SAFEARRAYBOUND bounds[2] = {{array.rows, kArrayLowerBound}, {array.columns, kArrayLowerBound}};
    made = SafeArrayCreate(VT_VARIANT, 2, bounds);
  }
  // When the SAFEARRAY cannot be made, the whole result is #VALUE! rather than an empty array.
  if (!made) return ErrorVariant(xl::CellError::Value);
  for (std::uint32_t row = 0; row < array.rows; ++row)
    for (std::uint32_t column = 0; column < array.columns; ++column) {
      VARIANT item = ScalarVariant(array.At(row, column));
      // Indices in Windows' order: the rightmost dimension (the column) first.
      LONG indices[2] = {static_cast<LONG>(column) + kArrayLowerBound, static_cast<LONG>(row) + kArrayLowerBound};
      // PutElement keeps its own copy of the item, so the local VARIANT is cleared at once to free
      // any BSTR it holds; for the one-dimensional vector only the first index, the column, is
      // read.
      SafeArrayPutElement(made, indices, &item);
      VariantClear(&item);
    }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_VARIANT;
  value.parray = made;
  return value;
}

// The first selection's active cell is used; a sheet with no selection falls back to row 1, column
// 1.
xl::CellRef ActiveCellOf(const xl::Sheet& sheet) {
  return sheet.view.selections.empty() ? xl::CellRef{1, 1} : sheet.view.selections.front().activeCell;
}

}  // namespace

HRESULT EvaluateMember(DispatchCall& call, const std::shared_ptr<ExcelSession>& session, const SheetPlace& place) {
  const auto formula = call.Text(0);
  if (!formula) return DISP_E_TYPEMISMATCH;
  // Built once and shared by every call without a book, so sheet index 0 exists and the evaluator
  // never sees a null book.
  static const xl::Workbook kNoBook = [] {
    xl::Workbook book;
    book.sheets.emplace_back();
    return book;
  }();
  xl::FormulaContext context;
  context.book = place.book ? place.book->model.get() : &kNoBook;
  // The sheet index comes from `place` only when there is a book; otherwise it is 0, the empty
  // book's only sheet.
  context.sheet = place.book ? place.sheet : 0;
  context.activeCell = ActiveCellOf(context.book->sheets[context.sheet]);
  const xl::FormulaValue value = xl::EvaluateFormula(*formula, context);
  // A reference result keeps the area's own sheet, which differs from `place.sheet` when the
  // formula named another sheet.
  if (const auto* area = std::get_if<xl::SheetArea>(&value)) {
    if (!place.book) {
      call.Return(ErrorVariant(xl::CellError::Ref));
      return S_OK;
    }
    ReturnObject(call, NewRangeView(*session, SheetPlace{place.book, area->sheet}, {area->range}));
  } else if (const auto* array = std::get_if<xl::FormulaArray>(&value)) {
    call.Return(ArrayVariant(*array));
  } else {
    // Errors inside the formula arrive here as values, so the HRESULT is S_OK whenever argument 0
    // was text.
    call.Return(ScalarVariant(xl::ScalarPart(value)));
  }
  return S_OK;
}

}  // namespace plat
