// The link manager over a drawing of 10,000 and 100,000 linked tables, each
// with a link of its own below one folder (the worst case of the grouping).
//
// BM_CollectSelectedLinks: every table selected, then the links collected as
// the command does before its dialog opens.
// BM_ReplaceAllLink: the dialog's drawing-wide folder replacement, turned
// back and forth between two folders, so that every run rewrites every table.
// Each rewrite is kept in the model's undo log, so the runs are few and fixed:
// the peak memory then shows the drawing and a few replacements' undo.
//
// Counters: per_table (time per table) and peak_rss_mb (the process's peak
// resident memory so far, fixture included).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "cad/app/link_collection.h"
#include "cad/dialogs/xls_link_man_dlg.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/selection.h"
#include "platform/core/machine.h"

namespace {

constexpr double kKilobytesPerMegabyte = 1024;

class BenchMachine {
 public:
  BenchMachine() : path_((std::filesystem::temp_directory_path() / "gridora-bench-XXXXXX").string()) {
    ok_ = mkdtemp(path_.data()) != nullptr;
    if (!ok_) return;
    plat::MachineOptions options;
    options.cDriveFolder = path_;
    options.persistentRegistry = false;
    plat::ResetMachine(options);
  }
  ~BenchMachine() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  bool Ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
};

// The table cells alone: a cell header with its link's linkages, written
// straight into the model (no contents, which the link manager never reads).
bool AddTables(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    MSElement cell;
    if (mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE) != SUCCESS) return false;
    xlslinkinfo link;
    link.workbookPath = "C:\\Projects\\Old\\book" + std::to_string(i) + ".xlsx";
    link.sheet = "Sheet1";
    link.range = "$A$1:$D$8";
    if (CZQUtiMStation::SaveXlsInfoToLinkage(&cell, &link, false) != 1 || mdlElement_add(&cell) == 0) return false;
  }
  return true;
}

void SetCounters(benchmark::State& state) {
  state.counters["per_table"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

void BM_CollectSelectedLinks(benchmark::State& state) {
  BenchMachine machine;
  if (!machine.Ok() || !AddTables(state.range(0))) return state.SkipWithError("no drawing");
  if (mdlSelect_allElements() != SUCCESS) return state.SkipWithError("no selection");
  for (auto _ : state) {
    CXlsLinkMan links;
    CollectSelectedLinks(links);
    if (links.GetSize() != state.range(0)) return state.SkipWithError("a table was not collected");
    benchmark::DoNotOptimize(links);
  }
  SetCounters(state);
}
BENCHMARK(BM_CollectSelectedLinks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllLink(benchmark::State& state) {
  BenchMachine machine;
  if (!machine.Ok() || !AddTables(state.range(0))) return state.SkipWithError("no drawing");
  CXlsLinkManDlg dialog{CXlsLinkMan()};
  const std::string folders[] = {"C:\\Projects\\Old\\", "D:\\Archive\\New\\"};
  int from = 0;
  for (auto _ : state) {
    if (dialog.ReplaceAllLink(folders[from], folders[1 - from]) != 1) return state.SkipWithError("replace failed");
    from = 1 - from;
  }
  SetCounters(state);
}
BENCHMARK(BM_ReplaceAllLink)->Arg(10000)->Arg(100000)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
