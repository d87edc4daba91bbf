// bench-links: gridora_platform
// The document store among 10,000 and 100,000 documents: finding the
// documents of a local file, and a check-out followed by a check-in of one
// document. The store is made once per size, its documents spread over
// folders of 1,000.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/dialogs/user_driver.h"

namespace {

constexpr int kDocumentsPerFolder = 1000;
constexpr const char16_t* kPassword = u"bench-password";

// A machine whose store holds `documents` documents, one user logged in.
class BenchStore {
 public:
  explicit BenchStore(int documents) {
    // Memory-backed when the host has it: making and removing 100,000 files
    // on a disk would take longer than the measurements.
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path();
    folder_ = (base / "gridora-pw-bench-XXXXXX").string();
    if (!mkdtemp(folder_.data())) {
      folder_.clear();
      return;
    }
    plat::MachineOptions options;
    options.cDriveFolder = folder_;
    plat::ResetMachine(options);
    const LONG datasource = plat::pw::AddDatasource(u"Bench");
    plat::pw::AddUser(u"bench", kPassword);
    for (int first = 0; first < documents; first += kDocumentsPerFolder) {
      const LONG folder = plat::pw::AddFolder(datasource, 0, u"F" + plat::Utf8ToUtf16(std::to_string(first)));
      std::vector<plat::pw::NewDocument> batch;
      for (int i = first; i < first + kDocumentsPerFolder && i < documents; ++i)
        batch.push_back({u"book" + plat::Utf8ToUtf16(std::to_string(i)) + u".xlsx", {'x'}});
      const auto guids = plat::pw::AddDocuments(folder, batch);
      guids_.insert(guids_.end(), guids.begin(), guids.end());
    }
    Login();
  }
  ~BenchStore() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  bool Ready() const { return !folder_.empty(); }
  const GUID& Middle() const { return guids_[guids_.size() / 2]; }

 private:
  static void Login() {
    auto user = std::make_shared<plat::pw::ScriptedStoreUser>();
    user->QueueLogin({u"Bench", u"bench", kPassword});
    plat::SetUserDriver(user);
    aaApi_Initialize(1);
    WCHAR datasource[257] = {};
    aaApi_LoginDlg(0, datasource, 256, nullptr, nullptr, nullptr);
  }

  std::string folder_;
  std::vector<GUID> guids_;
};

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
