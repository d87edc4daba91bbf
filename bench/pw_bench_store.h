#pragma once
// A document store among many documents for the benchmarks: one datasource,
// documents spread over folders of 1,000, one user logged in. The machine
// lives in /dev/shm when the host has it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/client_api.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"

namespace gridora::bench {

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

}  // namespace gridora::bench
