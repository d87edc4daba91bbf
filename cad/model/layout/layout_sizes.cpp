// Listed column widths and row heights, and the scaling of columns and rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/model/util/excel_address.h"
#include "cad/model/table/gridora.h"
#include "cad/model/layout/layout_support.h"
#include "cad/model/util/uti_func.h"
#include "platform/core/textconv.h"

namespace {

using gridora::layout::IsUnmergedForSizes;

// Text margins from the smallest listed row height.
constexpr double kMarginPerRowHeight = 0.1618;

// The listed size for position `index`: past the list the last value counts;
// a value that is not positive keeps the current size.
double ListedSize(const std::vector<double>& sizes, std::size_t index, double current) {
  // Callers pass a non-empty list, since back() is read past its end. For widths 10;0 the cell at
  // index 0 gets 10, and the cells at index 1 and index 5 keep their sizes, as the last value 0 is
  // not positive.
  const double listed = index < sizes.size() ? sizes[index] : sizes.back();
  return CUtiFunc::IsGreater(listed, 0.0) ? listed : current;
}

// Keeps one value per non-empty item, in list order, so a value's index is its column or row
// position.
std::vector<double> DistancesOf(const std::string& text) {
  std::vector<double> values;
  for (const std::string& item : gridora::layout::SplitListText(text))
    values.push_back(CUtiFunc::DistanceTextToMasterUnits(item));
  return values;
}

// A merged run of cells gives its first cell the sum of the run's widths; the
// other cells of the run keep theirs.
void RebuildMergedWidths(std::vector<CGrdCell>& cells) {
  // Walks the row in runs: an unmerged cell advances by one, and a merged cell takes in every
  // directly following cell of the same area.
  std::size_t j = 0;
  while (j < cells.size()) {
    CGrdCell& cell = cells[j];
    if (IsUnmergedForSizes(cell)) {
      cell.SetMergeWidth(cell.GetWidth());
      ++j;
      continue;
    }
    const std::string area = cell.GetMergeArea();
    double sum = cell.GetWidth();
    std::size_t next = j + 1;
    // Areas are compared without case; a cell of the same area that follows a different area
    // starts a run of its own.
    for (; next < cells.size() && plat::EqualsNoCase(cells[next].GetMergeArea(), area); ++next)
      sum += cells[next].GetWidth();
    cell.SetMergeWidth(sum);
    j = next;
  }
}

double RowHeight(const CGridoraRow& row) {
  // A row's height is its first cell's; an empty row counts 0.
  return row.cells.empty() ? 0.0 : row.cells.front().GetHeight();
}

// Rows an area spans from its address; a row that cannot be read counts 0.
std::int64_t AreaRowCount(const std::string& area) {
  int firstRow = 0, lastRow = 0, column = 0;
  ExcelUtils::ParseRangeStartCell(area, firstRow, column);
  ExcelUtils::ParseRangeEndCell(area, lastRow, column);
  return static_cast<std::int64_t>(lastRow) - firstRow + 1;
}

double SpannedHeight(const std::vector<CGridoraRow>& rows, std::size_t firstRow,
                     std::int64_t count) {
  double sum = 0.0;
  // Stops after count rows or at the table's end, so a count of 0 or less sums nothing. An area
  // spanning 3 rows and first met at row index 1 sums the heights of rows 1 to 3.
  for (std::size_t i = firstRow; count > 0 && i < rows.size(); ++i, --count)
    sum += RowHeight(rows[i]);
  return sum;
}

void RebuildMergedHeights(std::vector<CGridoraRow>& rows) {
  // An area's height is worked out once, when it is first met going down. Later cells of the same
  // area, written in any case, reuse it rather than summing from their own row.
  std::unordered_map<std::string, double> heightOfArea;  // by upper-case address
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (CGrdCell& cell : rows[i].cells) {
      if (IsUnmergedForSizes(cell)) {
        cell.SetMergeHeight(cell.GetHeight());
        continue;
      }
      const std::string area = cell.GetMergeArea();
      std::string key = plat::ToLowerAscii(area);
      auto found = heightOfArea.find(key);
      if (found == heightOfArea.end()) {
        const double height = SpannedHeight(rows, i, AreaRowCount(area));
        found = heightOfArea.emplace(std::move(key), height).first;
      }
      cell.SetMergeHeight(found->second);
    }
  }
}

}  // namespace

void CGridora::ChangeColumnWidths(const std::string& widths) {
  if (rows.empty() || widths.empty()) return;
  gridora::layout::RecordTracePoint("CGridora::ChangeColumnWidths", __LINE__);
  // The text is read as distances in master units, one per column.
  ChangeColumnWidths(DistancesOf(widths));
}

void CGridora::ChangeColumnWidths(const std::vector<double>& widths) {
  if (widths.empty()) return;
  for (CGridoraRow& row : rows) {
    double shift = 0.0;
    for (std::size_t j = 0; j < row.cells.size(); ++j) {
      CGrdCell& cell = row.cells[j];
      // shift is the width removed by the cells to the left, so each cell moves left by it and the
      // cells stay abutting: widths 20, 30 and 40 with the list 10 move the lefts by 0, 10 and 30.
      cell.SetLeft(cell.GetLeft() - shift);
      const double old = cell.GetWidth();
      const double width = ListedSize(widths, j, old);
      shift += old - width;
      cell.SetWidth(width);
    }
    // Merge widths are rebuilt after the new widths are set, because they are sums of those
    // widths.
    RebuildMergedWidths(row.cells);
  }
}

void CGridora::ChangeRowHeights(const std::string& heights) {
  if (rows.empty() || heights.empty()) return;
  gridora::layout::RecordTracePoint("CGridora::ChangeRowHeights", __LINE__);
  const std::vector<double> values = DistancesOf(heights);
  // For 4;2 smallest ends as 2. A value that is not positive replaces it and is replaced by the
  // next value, so a list ending in such a value leaves smallest not positive and the margins
  // unchanged.
  double smallest = -1.0;
  for (double value : values) {
    if (smallest <= 0.0 || smallest > value) smallest = value;
  }
  ChangeRowHeights(values, smallest);
}

void CGridora::ChangeRowHeights(const std::vector<double>& heights, double smallest) {
  if (heights.empty()) return;
  double shift = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].cells.empty()) continue;  // no height to change, nothing to shift
    const double old = RowHeight(rows[i]);
    const double height = ListedSize(heights, i, old);
    for (CGrdCell& cell : rows[i].cells) {
      cell.SetHeight(height);
      cell.SetTop(cell.GetTop() - shift);
    }
    // The rows below move up by the height taken from the rows above; a taller height gives a
    // negative shift and moves them down.
    shift += old - height;
  }
  RebuildMergedHeights(rows);
  // A smallest height of 5 sets both margins to 5 × 0.1618 = 0.809.
  if (smallest > 0.0) {
    GridoraSetup& options = gridora::layout::PassSetup(*this);
    options.leftMargin = smallest * kMarginPerRowHeight;
    options.topMargin = smallest * kMarginPerRowHeight;
  }
}

void CGridora::ScaleColumns(const std::vector<double>& factors) {
  const double scale = gridora::layout::PassSetup(*this).GetScaleFactor();
  for (CGridoraRow& row : rows) {
    // Only as many columns as there are factors are scaled; ChangeFontHeights passes one factor
    // per cell of the first row, so extra cells in longer rows keep their size.
    const std::size_t count = std::min(row.cells.size(), factors.size());
    for (std::size_t j = 0; j < count; ++j) {
      CGrdCell& cell = row.cells[j];
      const double factor = factors[j];
      // Each factor is divided by the setup's scale factor: a factor of 1.2 with scale 2
      // multiplies left, width and merge width by 0.6.
      cell.SetLeft(cell.GetLeft() * factor / scale);
      cell.SetWidth(cell.GetWidth() * factor / scale);
      cell.SetMergeWidth(cell.GetMergeWidth() * factor / scale);
    }
  }
}

void CGridora::ScaleRows(const std::vector<double>& factors) {
  const double scale = gridora::layout::PassSetup(*this).GetScaleFactor();
  // Rows past the end of the factor list keep their tops and heights.
  const std::size_t count = std::min(rows.size(), factors.size());
  for (std::size_t i = 0; i < count; ++i) {
    const double factor = factors[i];
    for (CGrdCell& cell : rows[i].cells) {
      cell.SetTop(cell.GetTop() * factor / scale);
      cell.SetHeight(cell.GetHeight() * factor / scale);
      cell.SetMergeHeight(cell.GetMergeHeight() * factor / scale);
    }
  }
}
