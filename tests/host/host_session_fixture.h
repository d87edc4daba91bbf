#pragma once
// A host session in this process on a machine of its own (drive C: in a
// temporary folder, removed afterwards), with no libraries loaded: the host's
// actions run against the platform alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/host_error.h"
#include "host/host_session.h"
#include "host/machine_lock.h"
#include "host/script_actions.h"
#include "host/script_reader.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/temp_folder.h"

namespace gridora::testing {

class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTemporaryFolder("gridora-host");
    session_ = std::make_unique<host::HostSession>((folder_ / "machine").string());
    actions_ = std::make_unique<host::ScriptActions>(*session_, folder_.string());
  }
  void TearDown() override {
    // An Excel the user started stays; nothing of it may outlive the test.
    QuitRunningExcels();
    actions_.reset();
    session_.reset();
    host::UnlockMachineFolder();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs script lines; "" when all ran, else the first failure.
  std::string Run(const std::string& script) {
    const host::ScriptParse parse = host::ReadScript(script);
    if (parse.errorLine) return "line " + std::to_string(parse.errorLine) + ": " + parse.error;
    try {
      for (const host::ScriptCommand& command : parse.commands) actions_->Perform(command);
    } catch (const host::HostError& error) {
      return error.what();
    }
    return "";
  }

  // "" when everything told ahead came, else why not.
  std::string Finish() {
    try {
      actions_->Finish();
    } catch (const host::HostError& error) {
      return error.what();
    }
    return "";
  }

  const std::filesystem::path& Folder() const { return folder_; }
  host::HostSession& Session() { return *session_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<host::HostSession> session_;
  std::unique_ptr<host::ScriptActions> actions_;
};

}  // namespace gridora::testing
