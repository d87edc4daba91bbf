#pragma once
// A machine for the Excel session tests: the CAD host runs, and whatever a
// test leaves of a session (window, Excel, mapping, connection) is released
// before the machine goes.
#include <cstring>
#include <filesystem>
#include <string>

#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_utils.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "platform/cad/cad_host.h"
#include "platform/win/drives.h"
#include "platform/win/registry.h"
#include "platform/win/shell_folders.h"
#include "tests/support/excel_book_files.h"
#include "tests/support/excel_fixture.h"

namespace gridora::testing {

class SessionTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    plat::cad::StartCadHost();
    FuncState = kFuncStateCreate;
  }
  void TearDown() override {
    ReleaseEnvironment();
    ExcelUtils::ReleaseExcel();
    ExcelTest::TearDown();
  }

  // A saved workbook of three sheets, closed again.
  void MakeBook(const std::string& path) {
    std::filesystem::create_directories(HostPath(path).parent_path());
    COleDispatchDriver excel;
    ASSERT_TRUE(excel.CreateDispatch(kExcelApplicationProgId));
    SaveNewBook(excel, path, false);
    xl::CallMethod(excel, excel_dispid::kQuit);
  }

  // The add-in's class key, as its registration leaves it.
  static void RegisterAddinClass() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, kAddinClsidKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static bool AddinClassRegistered() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kAddinClsidKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  // A text or DWORD value below HKCU; `found` tells whether it was read.
  static std::string UserText(const std::string& keyPath, const char* name, bool* found = nullptr) {
    std::string text;
    const bool read = ReadUserValue(keyPath, name, &text, nullptr);
    if (found) *found = read;
    return text;
  }
  static DWORD UserNumber(const std::string& keyPath, const char* name, bool* found = nullptr) {
    DWORD number = 0;
    const bool read = ReadUserValue(keyPath, name, nullptr, &number);
    if (found) *found = read;
    return number;
  }
  static std::string ProductKey() { return std::string("software\\") + kProductCompany + "\\" + kProductSection; }
  static std::string ExcelAddinKey() {
    return std::string("software\\") + kExcelAddinsCompany + "\\" + kExcelAddinSection;
  }

  // Host path of a Windows path on this machine.
  static std::filesystem::path HostPath(const std::string& windowsPath) {
    std::string host;
    EXPECT_TRUE(plat::HostPathFromWindows(windowsPath, host)) << windowsPath;
    return host;
  }

 private:
  static bool ReadUserValue(const std::string& keyPath, const char* name, std::string* text, DWORD* number) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const bool read =
        RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!read) return false;
    if (text) *text = buffer;
    if (number && type == REG_DWORD) std::memcpy(number, buffer, sizeof *number);
    return true;
  }
};

}  // namespace gridora::testing
