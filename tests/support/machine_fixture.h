#pragma once
// A fresh simulated machine for every test: an in-memory registry and a drive C:
// in a temporary folder of its own, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/machine.h"
#include "tests/support/temp_folder.h"

namespace gridora::testing {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeTemporaryFolder("gridora-test");
    plat::MachineOptions options;
    options.cDriveFolder = drive_.string();
    options.persistentRegistry = false;
    plat::ResetMachine(options);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(drive_, ignored);
  }
  // Host folder that plays drive C: for this test.
  const std::filesystem::path& DriveC() const { return drive_; }

 private:
  std::filesystem::path drive_;
};

}  // namespace gridora::testing
