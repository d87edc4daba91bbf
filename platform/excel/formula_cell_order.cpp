#include "platform/excel/formula_cell_order.h"

#include <algorithm>

namespace plat::xl {

void CellOrder::Add(std::uint32_t sheet, CellRef cell) {
  const std::size_t index = states_.size();
  states_.push_back(State::Waiting);
  looped_.push_back(false);
  startedAt_.push_back(0);
  columns_[{sheet, cell.column}].cells.emplace_back(cell.row, index);
}

void CellOrder::Run(const Evaluate& evaluate, const Settle& settle) {
  for (std::size_t index = 0; index < states_.size(); ++index)
    if (states_[index] != State::Done) Calculate(index, evaluate, settle);
}

// Depth first without recursion (a chain of 100,000 cells each reading the
// next is no deeper for the machine's stack): a cell whose evaluation found
// cells still waiting is evaluated again once they are done. The started
// cells on the stack each wait for the started one above them, so a read of
// a started cell closes a loop through all started cells from it up.
void CellOrder::Calculate(std::size_t root, const Evaluate& evaluate, const Settle& settle) {
  stack_.push_back(root);
  while (!stack_.empty()) {
    const std::size_t top = stack_.back();
    if (states_[top] == State::Done || looped_[top]) {
      if (states_[top] != State::Done) Finish(top, 0.0, settle);
      stack_.pop_back();
      continue;
    }
    states_[top] = State::Started;
    startedAt_[top] = stack_.size() - 1;
    missing_.clear();
    loopFound_ = false;
    const FormulaScalar value = evaluate(top);
    if (loopFound_ || missing_.empty()) {
      Finish(top, value, settle);
      stack_.pop_back();
      continue;
    }
    for (const std::size_t waiting : missing_)
      if (states_[waiting] == State::Waiting) stack_.push_back(waiting);
  }
}

void CellOrder::Finish(std::size_t index, const FormulaScalar& value, const Settle& settle) {
  states_[index] = State::Done;
  settle(index, looped_[index] ? FormulaScalar{0.0} : value);
}

void CellOrder::Loop(std::size_t index) {
  loopFound_ = true;
  for (std::size_t at = startedAt_[index]; at < stack_.size(); ++at)
    if (states_[stack_[at]] == State::Started) looped_[stack_[at]] = true;
}

void CellOrder::Reading(std::uint32_t sheet, const CellRange& range) {
  auto it = columns_.lower_bound({sheet, range.first.column});
  for (; it != columns_.end() && it->first <= std::pair{sheet, range.last.column}; ++it) ReadColumn(it->second, range);
}

void CellOrder::ReadColumn(Column& column, const CellRange& range) {
  auto& cells = column.cells;
  while (column.firstOpen < cells.size() && states_[cells[column.firstOpen].second] == State::Done) ++column.firstOpen;
  auto at = std::lower_bound(cells.begin() + static_cast<std::ptrdiff_t>(column.firstOpen), cells.end(),
                             std::pair{range.first.row, std::size_t{0}});
  for (; at != cells.end() && at->first <= range.last.row; ++at) {
    const std::size_t index = at->second;
    if (states_[index] == State::Done) continue;
    ++unsettled_;
    if (states_[index] != State::Started) {
      missing_.push_back(index);
      continue;
    }
    Loop(index);
    return;  // the reader's value is 0: what else it waits for does not matter
  }
}

}  // namespace plat::xl
