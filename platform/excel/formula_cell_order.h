#pragma once
// The order in which a calculation takes formula cells: a cell's formula is
// evaluated after the formula cells it reads, found as it reads them, and a
// cell in a loop of references (a circular reference) is 0, as the
// spreadsheet shows it while iteration is off. Each cell is settled once:
// no pass over every formula is made again because one of them waits for a
// later one, or is in a loop. Private to the formula files.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/excel/formula_memo.h"

namespace plat::xl {

class CellOrder final : public CellReads {
 public:
  // The value of formula cell `index` (as given to Add), evaluated with this
  // order told of its reads.
  using Evaluate = std::function<FormulaScalar(std::size_t index)>;
  using Settle = std::function<void(std::size_t index, const FormulaScalar& value)>;

  // Formula cells are added in the order they are calculated when nothing
  // asks otherwise; indexes count from 0.
  void Add(std::uint32_t sheet, CellRef cell);
  // Calculates every cell added, giving each value to `settle` once.
  void Run(const Evaluate& evaluate, const Settle& settle);

  void Reading(std::uint32_t sheet, const CellRange& range) override;
  std::size_t Unsettled() const override { return unsettled_; }

 private:
  enum class State : std::uint8_t { Waiting, Started, Done };
  struct Column {
    std::vector<std::pair<std::uint32_t, std::size_t>> cells;  // (row, index) by row
    std::size_t firstOpen = 0;  // the cells before it are done
  };
  void Calculate(std::size_t root, const Evaluate& evaluate, const Settle& settle);
  void Finish(std::size_t index, const FormulaScalar& value, const Settle& settle);
  void Loop(std::size_t index);
  void ReadColumn(Column& column, const CellRange& range);

  std::vector<State> states_;
  std::vector<bool> looped_;  // in a loop of references: its value is 0
  std::vector<std::size_t> startedAt_;  // a started cell's place on stack_
  std::map<std::pair<std::uint32_t, std::uint32_t>, Column> columns_;  // by sheet and column
  std::vector<std::size_t> stack_;
  std::vector<std::size_t> missing_;  // cells the evaluation running found waiting
  bool loopFound_ = false;
  std::size_t unsettled_ = 0;
};

}  // namespace plat::xl
