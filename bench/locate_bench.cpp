// The edit command's locate and the update command's selection test over a
// drawing of 10,000 and 100,000 elements.
//
// BM_LocateUnderEverything: every element lies under the data point and the
// one linked table is the oldest, so the filter reads and rejects all others
// first (the worst case of one locate).
// BM_SelectAllAndTestTables: every element selected, then each tested for a
// linked table as the update of all tables does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cad/app/entry_points.h"
#include "cad/app/linked_table.h"
#include "platform/cad/input.h"
#include "platform/cad/locate.h"
#include "platform/cad/selection.h"
#include "platform/core/machine.h"
#include "tests/support/locate_scene.h"

namespace {

using namespace gridora::testing;

// Element kinds in turn: a line, a cell of another name, a linked table.
constexpr int kKinds = 3;

class Drive {
 public:
  Drive() : path_((std::filesystem::temp_directory_path() / "gridora-bench-XXXXXX").string()) {
    ok_ = mkdtemp(path_.data()) != nullptr;
  }
  ~Drive() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  bool Ok() const { return ok_; }
  void ResetMachine() const {
    plat::MachineOptions options;
    options.cDriveFolder = path_;
    options.persistentRegistry = false;
    plat::ResetMachine(options);
  }

 private:
  std::string path_;
  bool ok_ = false;
};

void AddElement(int index) {
  switch (index % kKinds) {
    case 0: AddSceneLine(0); break;
    case 1: AddSceneCell(u"Title_Block", {kWorkbookPathKey}, 0); break;
    default: AddSceneCell(u"Cell_Gridora", {kWorkbookPathKey}, 0); break;
  }
}

// What the filter must reject: a line, a cell of another name, a table cell
// saved without its workbook.
void AddNonTable(int index) {
  switch (index % kKinds) {
    case 0: AddSceneLine(0); break;
    case 1: AddSceneCell(u"Title_Block", {kWorkbookPathKey}, 0); break;
    default: AddSceneCell(u"Cell_Gridora", {}, 0); break;
  }
}

void BM_LocateUnderEverything(benchmark::State& state) {
  Drive drive;
  if (!drive.Ok()) return state.SkipWithError("no temporary folder");
  drive.ResetMachine();
  const UInt32 table = AddSceneCell(u"Cell_Gridora", {kWorkbookPathKey}, 0);
  for (int i = 1; i < state.range(0); ++i) AddNonTable(i);
  Gridora_Edit();
  for (auto _ : state) {
    plat::cad::SendDataPoint(Uors(0.5, 0), 1);
    if (plat::cad::LocatedElement() != table) return state.SkipWithError("the table was not located");
    mdlLocate_init();
  }
  state.counters["elements"] = double(state.range(0));
}

void BM_SelectAllAndTestTables(benchmark::State& state) {
  Drive drive;
  if (!drive.Ok()) return state.SkipWithError("no temporary folder");
  drive.ResetMachine();
  for (int i = 0; i < state.range(0); ++i) AddElement(i);
  int tables = 0;
  for (auto _ : state) {
    mdlSelect_allElements();
    tables = 0;
    for (int index = 0; index < mdlSelect_numSelected(); ++index) {
      ElementRef ref = nullptr;
      DgnModelRefP model = nullptr;
      mdlSelect_getElement(index, &ref, &model);
      tables += IsLinkedTableAt(elementRef_getFilePos(ref));
    }
    mdlSelect_freeAll();
  }
  if (tables != state.range(0) / kKinds) state.SkipWithError("wrong number of tables");
  state.counters["tables"] = tables;
}

BENCHMARK(BM_LocateUnderEverything)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAndTestTables)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
