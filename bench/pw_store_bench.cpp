// bench-links: gridora_platform
// The document store among 10,000 and 100,000 documents: finding the
// documents of a local file, and a check-out followed by a check-in of one
// document. The store is made once per size, its documents spread over
// folders of 1,000.
#include <benchmark/benchmark.h>

#include "bench/pw_bench_store.h"

namespace {

using gridora::bench::BenchStore;

void BM_GetDocGuidsFromFileName(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  if (!store.Ready()) return state.SkipWithError("no temporary folder");
  WCHAR path[MAX_PATH] = {};
  if (!aaApi_GUIDCheckOutDocument(&store.Middle(), nullptr, path, MAX_PATH))
    return state.SkipWithError("check-out failed");
  for (auto _ : state) {
    GUID* guids = nullptr;
    LONG count = 0;
    benchmark::DoNotOptimize(aaApi_GetDocGuidsFromFileName(&guids, &count, path));
    aaApi_Free(guids);
  }
}

void BM_CheckOutCheckIn(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  if (!store.Ready()) return state.SkipWithError("no temporary folder");
  WCHAR path[MAX_PATH] = {};
  for (auto _ : state) {
    if (!aaApi_GUIDCheckOutDocument(&store.Middle(), nullptr, path, MAX_PATH) ||
        !aaApi_GUIDCheckInDocument(&store.Middle()))
      return state.SkipWithError("round trip failed");
  }
}

BENCHMARK(BM_GetDocGuidsFromFileName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckOutCheckIn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
