// bench-links: gridora_platform gridora_xlsx_fixture
// Opening and saving workbooks of 10,000 and 100,000 cells (numbers, texts
// and a few formats): time per cell, the heap an open book holds per cell
// (package bytes included), and the process's peak memory (run one benchmark
// per process, --benchmark_filter, for a peak of its own). The save puts one
// value first, so the sheet and the shared strings are rewritten.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/machine.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_writer.h"
#include "tests/support/xlsx_fixture.h"

namespace {

constexpr int kColumns = 100;
constexpr char kBookPath[] = "C:\\bench.xlsx";

long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Half numbers, half texts (one in ten shared by many cells), every third
// row bold with a fill.
std::vector<std::uint8_t> BuildBook(int rows) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Data");
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  format_set_bg_color(bold, 0xCCFFCC);
  for (int r = 0; r < rows; ++r) {
    lxw_format* format = r % 3 == 0 ? bold : nullptr;
    for (int c = 0; c < kColumns; ++c) {
      if (c % 2 == 0) {
        worksheet_write_number(sheet, r, c, r * 1.5 + c, format);
      } else {
        const std::string text = c % 10 == 1 ? "Kategorie" : "Text " + std::to_string(r * kColumns + c);
        worksheet_write_string(sheet, r, c, text.c_str(), format);
      }
    }
  }
  return fixture.Build();
}

class Drive {
 public:
  Drive() {
    folder_ = (std::filesystem::temp_directory_path() / "gridora-xlsx-bench-XXXXXX").string();
    if (!mkdtemp(folder_.data())) folder_.clear();
    plat::MachineOptions options;
    options.cDriveFolder = folder_;
    plat::ResetMachine(options);
  }
  ~Drive() { std::filesystem::remove_all(folder_); }
  bool Ready() const { return !folder_.empty(); }
  void Put(const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(folder_ + "/bench.xlsx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string folder_;
};

// Heap bytes in use: their growth while a book is held is what the model costs.
double HeapBytes() { return double(mallinfo2().uordblks); }

void Report(benchmark::State& state, int rows, long peakBefore) {
  const double cells = double(rows) * kColumns;
  state.counters["time_per_cell"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_kib_per_cell"] = double(PeakKib() - peakBefore) / cells;
  state.counters["peak_mib"] = double(PeakKib()) / 1024.0;
}

void BM_OpenWorkbook(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildBook(rows));
  const long peakBefore = PeakKib();
  for (auto _ : state) benchmark::DoNotOptimize(plat::xl::ReadWorkbook(kBookPath));
  Report(state, rows, peakBefore);
  const double heapBefore = HeapBytes();
  auto held = plat::xl::ReadWorkbook(kBookPath);
  state.counters["model_bytes_per_cell"] = (HeapBytes() - heapBefore) / (double(rows) * kColumns);
}

void BM_SaveWorkbook(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildBook(rows));
  auto book = plat::xl::ReadWorkbook(kBookPath);
  const long peakBefore = PeakKib();
  for (auto _ : state) {
    book->PutValue(0, {1, 2}, std::string("changed"));
    plat::xl::SaveWorkbook(*book);
  }
  Report(state, rows, peakBefore);
}

BENCHMARK(BM_OpenWorkbook)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorkbook)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
