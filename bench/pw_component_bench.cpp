// bench-links: GridoraPW_static gridora_platform
// The component's own operations among 10,000 and 100,000 documents: the
// document GUID of the active workbook's file (what every import's check
// asks), and a check-out followed by the component's check-in (the login
// found open, the string parsed, the remembered document compared).
#include <benchmark/benchmark.h>

#include "bench/pw_bench_store.h"
#include "platform/core/textconv.h"
#include "pw/document_operations.h"
#include "common/pw_document_string.h"
#include "pw/pw_identity.h"

namespace {

using gridora::bench::BenchStore;

void BM_ComponentDocGuidFromFileName(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  if (!store.Ready()) return state.SkipWithError("no temporary folder");
  WCHAR path[MAX_PATH] = {};
  if (!aaApi_GUIDCheckOutDocument(&store.Middle(), nullptr, path, MAX_PATH))
    return state.SkipWithError("check-out failed");
  const std::string file = plat::Utf16ToUtf8(path);
  std::string guidText, message;
  for (auto _ : state) benchmark::DoNotOptimize(GetDocGuidFromFileName(file, guidText, message));
  if (guidText.empty()) state.SkipWithError(message.c_str());
}

void BM_ComponentCheckOutCheckIn(benchmark::State& state) {
  BenchStore store(static_cast<int>(state.range(0)));
  if (!store.Ready()) return state.SkipWithError("no temporary folder");
  DocumentState documents;
  const std::string document = MakeDocumentString("Bench", BracedGuidText(store.Middle()));
  WCHAR path[MAX_PATH] = {};
  for (auto _ : state) {
    if (!aaApi_GUIDCheckOutDocument(&store.Middle(), nullptr, path, MAX_PATH) ||
        OperateDocument(documents, document, kOperateCheckIn) != OperateResult::kDone)
      return state.SkipWithError("round trip failed");
  }
}

BENCHMARK(BM_ComponentDocGuidFromFileName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentCheckOutCheckIn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
