// Writing a 100,000-cell table (texts, fills, borders) into the design model
// and placing it: time and peak memory per cell.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cad/model/table/excel_enums.h"
#include "cad/model/options/func_state.h"
#include "cad/model/table/gridora.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/core/machine.h"
#include "tests/support/table_builder.h"

namespace {

// The table has 1000 x 100 = 100,000 cells. Both per-cell counters divide by this product.
constexpr int kRows = 1000;
constexpr int kColumns = 100;
constexpr double kWidth = 48;
constexpr double kHeight = 15;

// The text's letter cycles through A to Z by column, so column 27 gives "Cell B". Cells where row
// + column is even get a fill, which makes a checkerboard. All four borders are continuous, thick
// on row 0 and thin on every other row.
CGrdCell MakeCell(int row, int column) {
  CGrdCell cell = gridora::testing::GridCell(row, column, kWidth, kHeight);
  cell.SetText(u"Cell " + std::u16string(1, char16_t(u'A' + column % 26)));
  if ((row + column) % 2 == 0) cell.EditLook().Interior().SetColor(6, 0xCCFFFF);
  {
    // The LookEdit lives in its own block, so it ends before the cell is returned.
    CGrdCell::LookEdit look = cell.EditLook();
    for (int side : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight}) {
      CGrdBorder& border = look.Borders()[side];
      border.lineStyle = xlContinuous;
      border.weight = row == 0 ? xlThick : xlThin;
      border.UpdateDgnStyle();
    }
  }
  return cell;
}

std::unique_ptr<CGridora> MakeTable() {
  auto table = std::make_unique<CGridora>();
  // The import flags name borders, text and shading, the three things MakeCell sets on each cell.
  table->setup.importObj = kImportBorders | kImportText | kImportShading;
  table->rows.resize(kRows);
  for (int r = 0; r < kRows; ++r) {
    // Reserving 100 slots keeps each row's vector from regrowing while its cells are pushed.
    table->rows[static_cast<std::size_t>(r)].cells.reserve(kColumns);
    for (int c = 0; c < kColumns; ++c)
      table->rows[static_cast<std::size_t>(r)].cells.push_back(MakeCell(r, c));
  }
  return table;
}

void ResetMachine(const std::string& drive) {
  plat::MachineOptions options;
  options.cDriveFolder = drive;
  options.persistentRegistry = false;
  plat::ResetMachine(options);
  FuncState = kFuncStateUpdate;  // no font map dialog
}

long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_WriteTable(benchmark::State& state) {
  // mkdtemp replaces the XXXXXX in place inside the string's buffer. On failure it returns null
  // and the benchmark is skipped.
  std::string drive = (std::filesystem::temp_directory_path() / "gridora-bench-XXXXXX").string();
  if (!mkdtemp(drive.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  // ru_maxrss is a high-water mark, so the difference counts only growth beyond the peak the
  // process had reached before the loop.
  const long peakBefore = PeakKib();
  for (auto _ : state) {
    // Resetting the machine, building the table and making the header cell are left out of the
    // timing; only OutputTableToDgn is measured. The descriptor is moved into the call, so each
    // iteration has to make a new one.
    state.PauseTiming();
    ResetMachine(drive);
    std::unique_ptr<CGridora> table = MakeTable();
    SetCurrentSetup(&table->setup);
    MSElement header;
    mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE);
    MSElementDescr* made = nullptr;
    mdlElmdscr_new(&made, nullptr, &header);
    PlacementDescriptor.reset(made);
    const DPoint3d origin{0, 0, 0};
    state.ResumeTiming();
    benchmark::DoNotOptimize(
        CZQUtiMStation::OutputTableToDgn(*table, std::move(PlacementDescriptor), &origin));
  }
  const double cells = double(kRows) * kColumns;
  // kIsIterationInvariantRate multiplies the cells by the iterations and divides by the elapsed
  // time, and kInvert turns that rate into time per cell.
  state.counters["time_per_cell"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // The peak does not add up across iterations, so its growth is divided by the cells of one
  // table.
  state.counters["peak_kib_per_cell"] = double(PeakKib() - peakBefore) / cells;
  std::filesystem::remove_all(drive);
}

BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
