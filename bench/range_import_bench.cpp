// bench-links: gridora_platform gridora_xlsx_fixture
// The add-in's import into the CAD library's real receiver: the add-in,
// registered and loaded by Excel as on the desktop, reads every cell of a
// sheet through Excel's object model and sends it; the receiver (the CAD
// library's window, in the CAD process) builds the table. At 10,000 and
// 100,000 cells, for plain cells, bordered and filled cells and cells with
// mixed character runs: time per cell, automation calls per cell, peak memory.
// One cell whose characters alternate two fonts, at 1,000 and 32,767 (a cell's
// most) characters: time per character, which must not grow with the cell.
// An area of 10,000 and 100,000 cells holding values only at its corners:
// memory per cell read, which must be what a received cell costs, no more.
// 100,000 rows of one cell, with and without a height on every row: the same
// time per row.
#include <string>
#include <vector>

#include "bench/addin_desktop.h"
#include "bench/xlsx_bench_support.h"
#include "platform/excel/excel_errors.h"

namespace {

using namespace gridora::bench;
enum class Kind { Plain, BorderedFilled, MixedRuns };


std::vector<std::uint8_t> BuildSheet(int rows, Kind kind) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  lxw_format* boxed = fixture.AddFormat();
  format_set_border(boxed, LXW_BORDER_THIN);
  format_set_bottom(boxed, LXW_BORDER_DOUBLE);
  format_set_bg_color(boxed, 0xCCFFCC);
  format_set_pattern(boxed, LXW_PATTERN_LIGHT_GRAY);
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  lxw_format* italic = fixture.AddFormat();
  format_set_italic(italic);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if (kind == Kind::MixedRuns) {
        lxw_rich_string_tuple first = {bold, const_cast<char*>("Menge ")};
        lxw_rich_string_tuple second = {italic, const_cast<char*>("12 kg")};
        lxw_rich_string_tuple* runs[] = {&first, &second, nullptr};
        worksheet_write_rich_string(sheet, r, c, runs, nullptr);
      } else {
        worksheet_write_number(sheet, r, c, r * 1.5 + c, kind == Kind::BorderedFilled ? boxed : nullptr);
      }
    }
  return fixture.Build();
}

// One cell of `characters` characters, bold and regular by turns, as an
// inline rich string (the writer library takes too long over so many runs).
std::vector<std::uint8_t> BuildAlternatingCell(int characters) {
  gridora::testing::XlsxFixture fixture;
  worksheet_write_number(fixture.AddSheet("Data"), 0, 0, 0, nullptr);
  fixture.EditPart(gridora::testing::XlsxFixture::SheetPart(1), [&](pugi::xml_document& xml) {
    pugi::xml_node cell = xml.child("worksheet").child("sheetData").child("row").child("c");
    cell.remove_children();
    cell.remove_attribute("t");
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node text = cell.append_child("is");
    for (int i = 0; i < characters; ++i) {
      pugi::xml_node run = text.append_child("r");
      if (i % 2) run.append_child("rPr").append_child("b");
      run.append_child("t").text() = i % 2 ? "b" : "a";
    }
  });
  return fixture.Build();
}

// `rows` rows of one number each; with `heights`, every row's height set, as
// real books carry it for every row whose height was changed.
std::vector<std::uint8_t> BuildRows(int rows, bool heights) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  for (int r = 0; r < rows; ++r) {
    if (heights) worksheet_set_row(sheet, r, 18 + r % 3 * 0.75, nullptr);
    worksheet_write_number(sheet, r, 0, r, nullptr);
  }
  return fixture.Build();
}

// A rows x kColumns area whose only values are in its first and last cells.
std::vector<std::uint8_t> BuildCornerArea(int rows) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  worksheet_write_number(sheet, 0, 0, 1, nullptr);
  worksheet_write_number(sheet, rows - 1, kColumns - 1, 2, nullptr);
  return fixture.Build();
}

void BM_AlternatingCharacters(benchmark::State& state) {
  const int characters = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildAlternatingCell(characters));
  AddinDesktop desktop;
  if (!desktop.Start() || !desktop.Open(kBookPath)) return state.SkipWithError("the add-in or the receiver did not start");
  for (auto _ : state) desktop.Import();
  state.counters["time_per_character"] =
      benchmark::Counter(characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CornerArea(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)) / kColumns;
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildCornerArea(rows));
  AddinDesktop desktop;
  if (!desktop.Start() || !desktop.Open(kBookPath)) return state.SkipWithError("the add-in or the receiver did not start");
  const long peakBefore = PeakKib();
  for (auto _ : state) desktop.Import();
  Report(state, rows, peakBefore);
}

// A cell's place is the sum of the rows above it: with a height on every row
// it must cost what it costs without.
void BM_RowHeights(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildRows(rows, state.range(1) != 0));
  AddinDesktop desktop;
  if (!desktop.Start() || !desktop.Open(kBookPath)) return state.SkipWithError("the add-in or the receiver did not start");
  const long peakBefore = PeakKib();
  for (auto _ : state) desktop.Import();
  state.counters["time_per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_mib"] = double(PeakKib() - peakBefore) / 1024;
}

void BM_ImportIntoTheReceiver(benchmark::State& state, Kind kind) {
  const int rows = static_cast<int>(state.range(0)) / kColumns;
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildSheet(rows, kind));
  AddinDesktop desktop;
  if (!desktop.Start() || !desktop.Open(kBookPath)) return state.SkipWithError("the add-in or the receiver did not start");
  const long peakBefore = PeakKib();
  const std::uint64_t callsBefore = plat::ExcelInvokeCount();
  for (auto _ : state) desktop.Import();
  const double cells = double(rows) * kColumns;
  state.counters["calls_per_cell"] =
      double(plat::ExcelInvokeCount() - callsBefore) / (cells * double(state.iterations()));
  Report(state, rows, peakBefore);
}

BENCHMARK_CAPTURE(BM_ImportIntoTheReceiver, plain, Kind::Plain)
    ->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportIntoTheReceiver, bordered_filled, Kind::BorderedFilled)
    ->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportIntoTheReceiver, mixed_runs, Kind::MixedRuns)
    ->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AlternatingCharacters)->Arg(1000)->Arg(32767)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowHeights)->Args({100000, 0})->Args({100000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CornerArea)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
