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
#include "host/script_actions.h"
#include "host/script_reader.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_application.h"

namespace gridora::testing {

class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridora-host-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    session_ = std::make_unique<host::HostSession>((folder_ / "machine").string());
    actions_ = std::make_unique<host::ScriptActions>(*session_, folder_.string());
  }
  void TearDown() override {
    QuitExcels();
    actions_.reset();
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Runs script lines; "" when all ran, else the first failure.
  std::string Run(const std::string& script) {
    const host::ScriptParse parse = host::ReadScript(script);
    if (parse.errorLine) return "line " + std::to_string(parse.errorLine) + ": " + parse.error;
    try {
      for (const host::ScriptCommand& command : parse.commands) {
        actions_->Run(command);
        host::Pump();
      }
    } catch (const host::HostError& error) {
      return error.what();
    }
    return "";
  }

  const std::filesystem::path& Folder() const { return folder_; }
  host::HostSession& Session() { return *session_; }

 private:
  // An Excel the user started stays; nothing of it may outlive the test.
  static void QuitExcels() {
    for (std::size_t left = plat::RunningExcelProcesses().size(); left > 0; --left) {
      IUnknown* running = nullptr;
      if (GetActiveObject(CLSID_ExcelApplication, nullptr, &running) != S_OK) break;
      COleDispatchDriver app(static_cast<IDispatch*>(running));
      app.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(false));
      app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<host::HostSession> session_;
  std::unique_ptr<host::ScriptActions> actions_;
};

}  // namespace gridora::testing
