// bench-links: gridora_platform gridora_xlsx_fixture
// Calculation on open of books whose formulas a generator left without
// values, at 10,000 and 40,000 rows: column B counts how often column A's
// value occurs in the whole column (COUNTIF($A:$A,An), the check for
// duplicates), or sums the whole column (SUM($A:$A)). Both read a column
// once per row: the time should grow with the rows, not their square.
#include <string>

#include "bench/xlsx_bench_support.h"
#include "platform/excel/xlsx_reader.h"

namespace {

using namespace gridora::bench;

// Column A holds every value twice; column B the formula, without a value.
std::vector<std::uint8_t> BuildColumnBook(int rows, const std::string& formula) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  for (int r = 0; r < rows; ++r) {
    const auto row = static_cast<lxw_row_t>(r);
    worksheet_write_number(sheet, row, 0, r % (rows / 2), nullptr);
    std::string text = formula;
    const auto at = text.find('#');
    if (at != std::string::npos) text.replace(at, 1, std::to_string(r + 1));
    worksheet_write_formula(sheet, row, 1, text.c_str(), nullptr);
  }
  fixture.EditPart(gridora::testing::XlsxFixture::SheetPart(1), [](pugi::xml_document& doc) {
    for (pugi::xml_node row : doc.document_element().child("sheetData").children("row"))
      for (pugi::xml_node c : row.children("c"))
        if (c.child("f")) c.remove_child("v");
  });
  return fixture.Build();
}

void OpenColumnBook(benchmark::State& state, const std::string& formula) {
  const int rows = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildColumnBook(rows, formula));
  for (auto _ : state) benchmark::DoNotOptimize(plat::xl::ReadWorkbook(kBookPath));
  state.counters["time_per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(OpenColumnBook, countif_whole_column, std::string("=COUNTIF($A:$A,A#)"))
    ->Arg(10000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenColumnBook, sum_whole_column, std::string("=SUM($A:$A)"))
    ->Arg(10000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
