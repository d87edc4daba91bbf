// Border resolution of ordinary large sheets: every cell bordered, a few
// colours and a double line now and then, 100 columns wide.
#include <benchmark/benchmark.h>

#include <vector>

#include "cad/model/util/excel_address.h"
#include "cad/model/table/gridora.h"

namespace {

constexpr int kColumns = 100;
constexpr double kCellWidth = 48.0;
constexpr double kCellHeight = 15.0;

CGrdBorder Border(int lineStyle, int color) {
  CGrdBorder border;
  border.lineStyle = lineStyle;
  border.color = color;
  border.UpdateDgnStyle();
  return border;
}

// Rows as the receiver fills them; every tenth row is ruled with a double
// line below, every seventh column in another colour.
std::vector<CGridoraRow> BorderedRows(int rowCount) {
  std::vector<CGridoraRow> rows(static_cast<std::size_t>(rowCount));
  for (int r = 0; r < rowCount; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      CGrdCell& cell = rows[static_cast<std::size_t>(r)].cells.emplace_back();
      const std::string address = ExcelUtils::GetCellAddress(r + 1, c + 1);
      cell.SetAddress(address);
      cell.SetMergeArea(address);
      cell.SetLeft(c * kCellWidth);
      cell.SetTop(r * kCellHeight);
      cell.SetWidth(kCellWidth);
      cell.SetHeight(kCellHeight);
      const CGrdBorder thin = Border(xlContinuous, c % 7 == 0 ? 0xFF : 0);
      CGrdCell::LookEdit look = cell.EditLook();
      CGrdBorders& borders = look.Borders();
      borders[kBorderTop] = (r % 10 == 0) ? Border(xlDouble, 0) : thin;
      borders[kBorderBottom] = (r % 10 == 9) ? Border(xlDouble, 0) : thin;
      borders[kBorderLeft] = thin;
      borders[kBorderRight] = Border(xlContinuous, (c + 1) % 7 == 0 ? 0xFF : 0);
    }
  }
  return rows;
}

void BM_ResolveBorders(benchmark::State& state) {
  const int rowCount = static_cast<int>(state.range(0)) / kColumns;
  const std::vector<CGridoraRow> rows = BorderedRows(rowCount);
  CGridora table;
  for (auto _ : state) {
    state.PauseTiming();
    table.rows = rows;  // the pass leaves its sentinels in the table
    CGrdLineArray lines;
    state.ResumeTiming();
    table.ParseBorders(lines, nullptr);
    benchmark::DoNotOptimize(lines.data());
  }
  const double cells = static_cast<double>(rowCount) * kColumns;
  state.counters["cells"] = cells;
  state.counters["time_per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ResolveBorders)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
