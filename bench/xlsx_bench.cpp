// bench-links: gridora_platform gridora_xlsx_fixture
// Opening and saving workbooks of 10,000 and 100,000 cells (numbers, texts
// and a few formats): time per cell, the heap an open book holds per cell
// (package bytes included), and the process's peak memory (run one benchmark
// per process, --benchmark_filter, for a peak of its own). The save puts one
// value first, so the sheet and the shared strings are rewritten.
#include "bench/xlsx_bench_support.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_writer.h"

namespace {

using namespace gridora::bench;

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
