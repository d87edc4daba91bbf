#pragma once
// What the workbook benchmarks share: a book of numbers, texts and a few
// formats on a simulated drive C:, and the counters they report.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/machine.h"
#include "tests/support/xlsx_fixture.h"

namespace gridora::bench {

constexpr int kColumns = 100;
constexpr char kBookPath[] = "C:\\bench.xlsx";

inline long PeakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Half numbers, half texts (one in ten shared by many cells), every third
// row bold with a fill.
inline std::vector<std::uint8_t> BuildBook(int rows) {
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
inline double HeapBytes() { return double(mallinfo2().uordblks); }

inline void Report(benchmark::State& state, int rows, long peakBefore) {
  const double cells = double(rows) * kColumns;
  state.counters["time_per_cell"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_kib_per_cell"] = double(PeakKib() - peakBefore) / cells;
  state.counters["peak_mib"] = double(PeakKib()) / 1024.0;
}

}  // namespace gridora::bench
