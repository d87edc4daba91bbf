// bench-links: qnGridoraV8i_static
// The option pages with a large drawing: the Border page's level fill (three
// sorted combos and the dropped width measured over every name) from the CAD
// library's block, and the row-height list of the size dialog loaded from
// the registry, at 10,000 and 100,000 entries. Time per entry.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "addin/border_text_pages.h"
#include "addin/option_keys.h"
#include "addin/options_sheet.h"
#include "addin/table_size_dialog.h"
#include "common/dgn_context_mapping.h"
#include "common/registry.h"
#include "platform/core/machine.h"
#include "platform/win/file_mapping.h"
#include "platform/win/handles.h"
#include "platform/win/registry.h"

namespace {

// A machine of its own for the run, on a temporary drive C:.
class BenchMachine {
 public:
  BenchMachine() {
    folder_ = std::filesystem::temp_directory_path() / ("gridora-bench-pages-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    plat::MachineOptions options;
    options.cDriveFolder = folder_.string();
    options.persistentRegistry = false;
    plat::ResetMachine(options);
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  }
  ~BenchMachine() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

// Level names that do not arrive sorted.
std::string LevelList(int count) {
  std::string list = "*Default|";
  for (int n = 0; n < count - 1; ++n) list += "Level " + std::to_string((n * 7919) % count) + "|";
  return list;
}

HANDLE WriteContext(const std::string& levels) {
  const std::string text = std::string(kLevelListKey) + "|" + levels + "\n";
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     static_cast<DWORD>(text.size() + 1), kContextMappingName);
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  std::copy(text.begin(), text.end(), static_cast<char*>(view));
  UnmapViewOfFile(view);
  return mapping;
}

void LevelFill(benchmark::State& state) {
  BenchMachine machine;
  const int count = static_cast<int>(state.range(0));
  HANDLE mapping = WriteContext(LevelList(count));
  COptionsSheet sheet("Options", nullptr);
  sheet.Create();
  sheet.SetActivePage(0);
  auto* border = dynamic_cast<CBorderOptPage*>(sheet.GetPage(0));
  for (auto _ : state) border->FillLevelCombos();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["dropped_width"] = static_cast<double>(border->GetDlgItem(248)->SendMessage(CB_GETDROPPEDWIDTH));
  sheet.DestroyWindow();
  CloseHandle(mapping);
}

void RowHeightLoad(benchmark::State& state) {
  BenchMachine machine;
  const int count = static_cast<int>(state.range(0));
  std::string heights;
  for (int n = 0; n < count; ++n) heights += std::to_string(10 + n % 20) + ".5;";
  CRegistry::SetString(kMainSection, "RowHeights", heights.c_str());
  CTableSizeDialog dialog(kFuncStateCreate, nullptr);
  dialog.Create(dialog.TemplateName().c_str());
  for (auto _ : state) {
    state.PauseTiming();
    dialog.Rows().DeleteAllItems();
    dialog.Columns().DeleteAllItems();
    state.ResumeTiming();
    dialog.LoadSizes();
  }
  state.SetItemsProcessed(state.iterations() * count);
  dialog.DestroyWindow();
}

}  // namespace

BENCHMARK(LevelFill)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(RowHeightLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
