#pragma once
// The values of an area of a sheet gathered once, so that a criterion or a
// sum over the area costs a lookup instead of a walk: a column of 40,000
// cells each counting its value in the whole column (duplicate
// highlighting) would otherwise read the column 40,000 times. Private to
// the formula files.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/excel/formula_value.h"

namespace plat::xl {

// The stored, non-empty cells of one area, as criteria and sums see them.
struct AreaValues {
  double stored = 0;      // cells with a value
  double emptyTexts = 0;  // cells holding ""
  // Numbers, and texts that read as a number, by that number.
  std::unordered_map<double, double> equalNumbers;
  std::unordered_map<std::u16string, double> texts;  // texts without case, by count
  std::vector<double> numbers;                       // the numbers, ascending
  std::vector<std::u16string> sortedTexts;           // the texts without case, ascending
  double trues = 0, falses = 0;
  std::map<CellError, double> errors;
  bool unordered = false;  // a number that is no number (NaN) is among them
  // SUM's view: the numbers added in row order, and the first error.
  double total = 0;
  double numberCount = 0;
  std::optional<CellError> firstError;
};

// Gathers the values of `area` (its stored cells, row by row).
AreaValues GatherArea(const Workbook& book, const SheetArea& area);

// The areas gathered for a book, each valid while its sheet's cells keep the
// version they had (CellStore::Version); a few at a time, the oldest
// dropped first, so that formulas over ever other areas (running totals)
// hold no more than these.
class AreaIndexes {
 public:
  // The values of `area` as its sheet holds them now; null the first time
  // the area is asked for at this version: gathering costs more than one
  // walk, and pays only where the area is read again (not for areas that
  // grow row by row, as in running counts).
  std::shared_ptr<const AreaValues> Of(const Workbook& book, const SheetArea& area);
  // One cell of `sheet` changed, taking its cells from version `before` to
  // `after`: the areas holding it are dropped, the others stay valid.
  void CellChanged(std::uint32_t sheet, CellRef cell, std::uint64_t before, std::uint64_t after);

 private:
  struct Entry {
    SheetArea area;
    std::uint64_t version;
    std::shared_ptr<const AreaValues> values;
  };
  std::deque<Entry> entries_;
  std::deque<Entry> asked_;  // asked once, not gathered (no values)
};

// The book's indexes, made on first use.
AreaIndexes& AreaIndexesOf(const Workbook& book);

}  // namespace plat::xl
