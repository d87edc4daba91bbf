// The multi-table import's list at 2,000 and 8,000 items: loading a list file
// through "Load List" (read, the saved items replaced, the rows sorted by
// workbook) and opening the dialog again, which lists the saved items. Time
// per item: the loading is linear, so the two sizes cost alike per item.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cad/dialogs/import_multi_tables_dialog.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/core/machine.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/files.h"

namespace {

constexpr char kListPath[] = "C:\\list.zqxls";

// A machine of its own for the run, on a temporary drive C:.
class BenchMachine {
 public:
  BenchMachine() {
    folder_ = std::filesystem::temp_directory_path() / ("gridora-bench-list-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    plat::MachineOptions options;
    options.cDriveFolder = folder_.string();
    options.persistentRegistry = false;
    plat::ResetMachine(options);
    SetOptionsRegistryRoot();
  }
  ~BenchMachine() {
    plat::SetUserDriver(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

// `count` items of a hundred workbooks, in no order, as a list file holds them.
std::string ListText(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    const int mixed = (n * 7919) % count;
    text += "C:\\Projects\\Costs\\Book " + std::to_string(mixed % 100) + ".xlsx*Sheet" + std::to_string(mixed) +
            "*A1:D20\r\r\n";
  }
  return text;
}

void ListLoad(benchmark::State& state) {
  BenchMachine machine;
  const int count = static_cast<int>(state.range(0));
  const std::string text = ListText(count);
  if (!plat::WriteWholeFile(kListPath, text.data(), text.size())) return state.SkipWithError("cannot write the list");
  auto user = std::make_shared<plat::ScriptedUserDriver>();
  plat::SetUserDriver(user);
  CImportMultiTablesDialog dialog;
  dialog.Create(kImportMultiTablesDialogId);
  for (auto _ : state) {
    user->ExpectModal(plat::FileExpectation(kListPath));
    dialog.OnLoadList();
  }
  if (dialog.List().GetItemCount() != count) state.SkipWithError("the list did not load");
  state.SetItemsProcessed(state.iterations() * count);
  dialog.DestroyWindow();
}

void DialogOpen(benchmark::State& state) {
  BenchMachine machine;
  const int count = static_cast<int>(state.range(0));
  const std::string text = ListText(count);
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = text.find("\r\r\n", begin);
    CRegistry::SetString(kMultiImportListSection, text.substr(begin, end - begin).c_str(), "");
    begin = end + 3;
  }
  int listed = 0;
  for (auto _ : state) {
    CImportMultiTablesDialog dialog;
    dialog.Create(kImportMultiTablesDialogId);
    listed = dialog.List().GetItemCount();
    dialog.DestroyWindow();
  }
  if (listed != count) state.SkipWithError("the saved items were not listed");
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(ListLoad)->Arg(2'000)->Arg(8'000)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogOpen)->Arg(2'000)->Arg(8'000)->Unit(benchmark::kMillisecond);
