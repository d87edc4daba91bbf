#include "platform/excel/formula_calculation.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/cell_reference.h"
#include "platform/excel/formula_cell_order.h"
#include "platform/excel/formula_evaluator.h"
#include "platform/excel/formula_parser.h"
#include "platform/excel/formula_recalculation.h"

namespace plat::xl {
namespace {

struct Pending {
  CellRef cell;
  // The formula as written where it is stored (a shared group's first cell,
  // `origin`): a group's text is kept once, not copied for each of its cells.
  const std::string* text = nullptr;  // null when it cannot be read
  CellRef origin;
};

// The first cell of each shared formula group, by group, with its text.
std::map<std::uint32_t, Pending> SharedOrigins(const Sheet& sheet) {
  std::map<std::uint32_t, Pending> origins;
  for (const Formula& formula : sheet.formulas) {
    CellRange range;
    if (formula.kind != FormulaKind::Shared || formula.text.empty() ||
        ParseRangeRef(formula.reference, range) != RefStatus::Ok)
      continue;
    origins.emplace(formula.sharedIndex, Pending{range.first, &formula.text, range.first});
  }
  return origins;
}

// The formula of a cell as written for it: a shared group's text, to be
// moved from the group's first cell; none for a data table's cells, which
// only the spreadsheet's what-if machinery fills.
std::optional<Pending> PendingOf(const Cell& cell, const Formula& formula,
                                 const std::map<std::uint32_t, Pending>& origins) {
  const CellRef place{cell.row, cell.column};
  if (formula.kind == FormulaKind::DataTable) return std::nullopt;
  if (!formula.text.empty() || formula.kind != FormulaKind::Shared) return Pending{place, &formula.text, place};
  const auto origin = origins.find(formula.sharedIndex);
  if (origin == origins.end()) return Pending{place, nullptr, place};
  return Pending{place, origin->second.text, origin->second.cell};
}

// The text of the cell's formula, without "=", made when it is calculated.
std::string FormulaText(const Pending& pending) {
  if (!pending.text) return "";
  if (pending.cell == pending.origin) return *pending.text;
  const std::string moved = MoveFormula("=" + *pending.text, std::int64_t{pending.cell.row} - pending.origin.row,
                                        std::int64_t{pending.cell.column} - pending.origin.column);
  return moved.starts_with('=') ? moved.substr(1) : moved;
}

// A stored result a full calculation replaces: an array formula's stays, as
// the evaluator gives one value, not the array's.
bool Recalculable(const RecalculationCheck& check, const Formula& formula, const Pending& pending) {
  if (formula.kind != FormulaKind::Normal && formula.kind != FormulaKind::Shared) return false;
  return pending.text && check.CanRecalculate(*pending.text);
}

// The formula cells without a result; with `check` (a book that asks to be
// calculated in full on open), also those with one that can be recalculated.
std::vector<Pending> PendingCells(const Sheet& sheet, const RecalculationCheck* check) {
  const auto origins = SharedOrigins(sheet);
  std::vector<Pending> pending;
  for (const Cell& cell : sheet.cells.All()) {
    if (cell.formula >= sheet.formulas.size() || (cell.kind != CellKind::Empty && !check)) continue;
    const Formula& formula = sheet.formulas[cell.formula];
    auto each = PendingOf(cell, formula, origins);
    if (!each || (cell.kind != CellKind::Empty && !Recalculable(*check, formula, *each))) continue;
    pending.push_back(*each);
  }
  return pending;
}

// The value a cell shows for the formula.
FormulaScalar ResultOf(const Workbook& book, std::uint32_t sheet, const Pending& pending, FormulaMemo& memo,
                       CellReads& reads) {
  // Damaged, however moved: neither copied nor moved for every cell of its group.
  if (pending.text && IsFormulaTooLong(*pending.text)) return CellError::Value;
  const std::string formula = FormulaText(pending);
  if (formula.empty() || !ParseFormula(formula)) return CellError::Name;
  const FormulaContext context{&book, sheet, pending.cell, &memo, &reads};
  const FormulaScalar scalar = FormulaEvaluator(context).ScalarOf(EvaluateFormula(formula, context));
  if (std::holds_alternative<std::monostate>(scalar)) return 0.0;
  return scalar;
}

// Sets a calculated value, keeping the cell's formula, style and flags;
// whether it differs from what the cell held.
bool SetResult(Workbook& book, Cell& cell, const FormulaScalar& value) {
  if (const auto* number = std::get_if<double>(&value)) {
    if (cell.kind == CellKind::Number && cell.number == *number) return false;
    cell.kind = CellKind::Number;
    cell.number = *number;
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    if (cell.kind == CellKind::String && book.strings[cell.string].text == *text) return false;
    cell.kind = CellKind::String;
    cell.string = static_cast<std::uint32_t>(book.strings.size());
    book.strings.push_back(RichText{*text, {}});
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    if (cell.kind == CellKind::Boolean && cell.boolean == *flag) return false;
    cell.kind = CellKind::Boolean;
    cell.boolean = *flag;
  } else {
    const CellError error = std::get<CellError>(value);
    if (cell.kind == CellKind::Error && cell.error == error) return false;
    cell.kind = CellKind::Error;
    cell.error = error;
  }
  return true;
}

}  // namespace

// Each formula is evaluated after the formula cells it reads (CellOrder),
// with one memo of names for all; the areas gathered for criteria stay
// valid for each value set outside them.
void CalculateMissingResults(Workbook& book) {
  std::vector<std::vector<Pending>> pending(book.sheets.size());
  std::vector<std::pair<std::uint32_t, const Pending*>> cells;
  CellOrder order;
  std::optional<RecalculationCheck> check;
  if (book.fullCalcOnLoad) check.emplace(book);
  for (std::uint32_t s = 0; s < book.sheets.size(); ++s) {
    if (book.sheets[s].kind != SheetKind::Worksheet) continue;
    pending[s] = PendingCells(book.sheets[s], check ? &*check : nullptr);
    for (const Pending& each : pending[s]) {
      order.Add(s, each.cell);
      cells.emplace_back(s, &each);
    }
  }
  if (cells.empty()) return;
  FormulaMemo memo(book);
  AreaIndexes& indexes = AreaIndexesOf(book);
  const auto evaluate = [&](std::size_t i) { return ResultOf(book, cells[i].first, *cells[i].second, memo, order); };
  const auto settle = [&](std::size_t i, const FormulaScalar& value) {
    const auto [s, each] = cells[i];
    CellStore& store = book.sheets[s].cells;
    const std::uint64_t before = store.Version();
    if (!SetResult(book, *store.Find(each->cell.row, each->cell.column), value)) return;
    store.MarkChanged();
    indexes.CellChanged(s, each->cell, before, store.Version());
  };
  order.Run(evaluate, settle);
}

}  // namespace plat::xl
