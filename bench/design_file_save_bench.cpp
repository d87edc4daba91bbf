// bench-links: gridora_platform
// The design file save of a drawing holding one cell of 100,000 or 1,000,000
// lines of distinct ends (some 6 and 60 MB in the file).
//
// BM_SaveDesignFile: the save a user's command makes, into the temporary
// file beside the target and renamed over it.
// BM_DesignFileImage: the same bytes kept in memory (tests, fuzz targets).
//
// save_peak_mib: how far the process's peak resident size rose above what
// was resident before the save (the kernel's high-water mark, reset first;
// the heap's free memory is handed back before, so the save's own blocks
// show rather than reuse what building the drawing freed).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/peak_memory.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/core/machine.h"

namespace {

namespace fs = std::filesystem;
using gridora::bench::ResetPeak;
using gridora::bench::StatusKib;

constexpr const char* kDrawing = "C:\\Drawings\\bench.dgn";

class Drive {
 public:
  Drive() : path_((fs::temp_directory_path() / "gridora-save-bench-XXXXXX").string()) {
    ok_ = mkdtemp(path_.data()) != nullptr;
    plat::MachineOptions options;
    options.cDriveFolder = path_;
    options.persistentRegistry = false;
    plat::ResetMachine(options);
    std::error_code ignored;
    fs::create_directories(fs::path(path_) / "Drawings", ignored);
  }
  ~Drive() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;
  bool Ok() const { return ok_; }
  fs::path Saved() const { return fs::path(path_) / "Drawings" / "bench.dgn"; }

 private:
  std::string path_;
  bool ok_ = false;
};

bool AddLines(int count) {
  MSElement cell, part;
  MSElementDescr* descr = nullptr;
  if (mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE) != SUCCESS ||
      mdlElmdscr_new(&descr, nullptr, &cell) != SUCCESS)
    return false;
  MSElementDescrPtr owned(descr);
  for (int i = 0; i < count; ++i) {
    const DPoint3d ends[2] = {{i * 0.37, i * 1.91, i * 0.013}, {i * 2.03 + 0.5, i * 0.77, i * 1.3}};
    if (mdlLine_create(&part, nullptr, ends) != SUCCESS) return false;
    mdlElmdscr_appendElement(descr, &part);
  }
  return mdlElmdscr_add(descr) != 0;
}

template <class Save>
void Run(benchmark::State& state, Save save) {
  Drive drive;
  if (!drive.Ok() || !AddLines(static_cast<int>(state.range(0)))) {
    state.SkipWithError("cannot build the drawing");
    return;
  }
  double bytes = 0, peakMib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    ResetPeak();
    const long before = StatusKib("VmRSS");
    state.ResumeTiming();
    bytes = static_cast<double>(save(drive));
    state.PauseTiming();
    peakMib = std::max(peakMib, static_cast<double>(StatusKib("VmHWM") - before) / 1024);
    state.ResumeTiming();
    if (bytes == 0) state.SkipWithError("the save failed");
  }
  state.counters["file_mib"] = bytes / (1 << 20);
  state.counters["save_peak_mib"] = peakMib;
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * static_cast<int64_t>(state.iterations()));
}

void BM_SaveDesignFile(benchmark::State& state) {
  Run(state, [](const Drive& drive) -> std::uintmax_t {
    if (plat::cad::SaveDesignFileAs(kDrawing) != SUCCESS) return 0;
    return fs::file_size(drive.Saved());
  });
}

void BM_DesignFileImage(benchmark::State& state) {
  Run(state, [](const Drive&) -> std::uintmax_t {
    const auto image = plat::cad::SaveDesignFileImage();
    benchmark::DoNotOptimize(image.data());
    return image.size();
  });
}

BENCHMARK(BM_SaveDesignFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileImage)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
