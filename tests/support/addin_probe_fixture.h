/*
 * Sets up an Excel test machine with the probe library's two classes registered under their
 * ProgIDs, the library loaded and its four exported switches resolved. SetUp registers, loads,
 * resolves and then resets the probe's log, and fails the test if any export is missing. TearDown
 * quits the Excels through ExcelTest before freeing the library, so they go while the probe code
 * is still loaded. Tests list add-ins in a hive with List, reach them through ComAddIn and
 * Connected on an Excel from StartExcel, and read what happened through Events, LoadBehaviorOf and
 * LiveProbes.
 */
#pragma once
// A machine with the probe add-in of tests/fixtures/addin_probe.cpp: its two
// classes registered as "Probe.AddinA" and "Probe.AddinB", the module's
// switches at hand, helpers to list the add-ins for Excel and to read what
// Excel did to them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_driver.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "tests/support/excel_fixture.h"

namespace gridora::testing {

// The two class ids differ only in their second field, so A and B are separate classes served by
// the same library.
inline constexpr CLSID kProbeClassA = {0xA1B2C3D4, 0x0001, 0x4E6A, {0x9D, 0x0B, 0x2F, 0x3A, 0x61, 0xC0, 0xD7, 0xA1}};
inline constexpr CLSID kProbeClassB = {0xA1B2C3D4, 0x0002, 0x4E6A, {0x9D, 0x0B, 0x2F, 0x3A, 0x61, 0xC0, 0xD7, 0xA1}};
inline constexpr char kProbeA[] = "Probe.AddinA";
inline constexpr char kProbeB[] = "Probe.AddinB";
// Index passed to Configure to choose which of the two classes a setting applies to.
inline constexpr int kWhichA = 0;
inline constexpr int kWhichB = 1;
// The probe's own members.
inline constexpr DISPID kProbeOnPress = 1;
// Dispatch ids that only the probe's own objects answer, not Excel's.
inline constexpr DISPID kProbeWhereAmI = 2;

class AddinProbeTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    Register(kProbeClassA, kProbeA);
    Register(kProbeClassB, kProbeB);
    // Loaded from the same path the registration names as its in-process server.
    module_ = LoadLibrary(LibraryPath().c_str());
    ASSERT_NE(module_, nullptr);
    reset_ = reinterpret_cast<void (*)()>(GetProcAddress(module_, "ProbeReset"));
    configure_ = reinterpret_cast<void (*)(int, const char*, int)>(GetProcAddress(module_, "ProbeConfigure"));
    events_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "ProbeEvents"));
    live_ = reinterpret_cast<int (*)()>(GetProcAddress(module_, "ProbeLiveObjects"));
    ASSERT_TRUE(reset_ && configure_ && events_ && live_);
    // Empties the event log, so each test reads only its own events.
    reset_();
  }
  void TearDown() override {
    // The base TearDown quits the Excels first, while the library is still mapped.
    ExcelTest::TearDown();
    FreeLibrary(module_);
  }

  // The library's Windows path, as its registration names it.
  static std::string LibraryPath() {
    // The host build path is turned into a Windows path and its ".so" ending swapped, so
    // "…/addin_probe.so" becomes "…addin_probe.dll", the name that LoadLibrary and the registry
    // use.
    const std::string path = plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/addin_probe.so");
    return path.substr(0, path.size() - 3) + ".dll";
  }

  static void Register(const CLSID& clsid, const char* progId) {
    plat::ComClassRegistration r;
    r.clsid = clsid;
    r.progId = progId;
    r.description = "Probe add-in";
    r.inprocServer = LibraryPath();
    ASSERT_EQ(plat::RegisterComClass(r), S_OK);
  }

  // The add-in listing key under Excel's add-ins key for one ProgID, relative to whichever hive is
  // given.
  static std::string AddinKey(const char* progId) { return std::string(plat::kExcelAddinsKey) + "\\" + progId; }

  // Lists an add-in for Excel as its registration would.
  static void List(HKEY hive, const char* progId, DWORD loadBehavior, const char* description = "Probe") {
    HKEY key = nullptr;
    // Creates the key or opens an existing one, so listing twice overwrites the values instead of
    // failing.
    ASSERT_EQ(RegCreateKeyEx(hive, AddinKey(progId).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL, as REG_SZ data needs.
    RegSetValueEx(key, "Description", 0, REG_SZ, reinterpret_cast<const BYTE*>(description),
                  static_cast<DWORD>(std::string(description).size() + 1));
    RegSetValueEx(key, "LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior), sizeof loadBehavior);
    RegCloseKey(key);
  }

  static DWORD LoadBehaviorOf(HKEY hive, const char* progId) {
    HKEY key = nullptr;
    // 0xdeadbeef is what comes back when the key cannot be opened.
    DWORD value = 0xdeadbeef, size = sizeof value, type = 0;
    if (RegOpenKeyEx(hive, AddinKey(progId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    RegQueryValueEx(key, "LoadBehavior", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
  }

  // What the add-ins logged, one event a line.
  std::vector<std::string> Events() const {
    std::vector<std::string> lines;
    // The library's text is copied into the stream at once, and each newline-separated event
    // becomes one vector entry.
    std::istringstream in(events_());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void ClearEvents() const { reset_(); }
  void Configure(int which, const std::string& customUi, bool failConnection = false) const {
    // The flag reaches the library as 1 or 0.
    configure_(which, customUi.c_str(), failConnection ? 1 : 0);
  }
  int LiveProbes() const { return live_(); }

  static COleDispatchDriver StartExcel() {
    COleDispatchDriver app;
    // A failed start only records a test failure and returns a driver with no object.
    EXPECT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
    return app;
  }

  // COMAddIns.Item(key) of an Excel.
  static COleDispatchDriver ComAddIn(COleDispatchDriver& app, const VARIANT& key) {
    // COMAddIns is read from the application, then Item is called with the add-ins collection's
    // own Item id rather than the default.
    COleDispatchDriver addins = Child(app, excel_dispid::kCOMAddIns);
    return Item(addins, key, excel_dispid::com_addins::kItem);
  }
  static COleDispatchDriver ComAddIn(COleDispatchDriver& app, const char* progId) {
    // The wrapper frees the BSTR variant when the lookup returns.
    struct Key {
      VARIANT value;
      ~Key() { VariantClear(&value); }
    } key{plat::MakeVariantBstr(progId)};
    return ComAddIn(app, key.value);
  }

  static bool Connected(COleDispatchDriver& addin) {
    BOOL connected = FALSE;
    addin.GetProperty(excel_dispid::com_addin::kConnect, VT_BOOL, &connected);
    // Any nonzero value of the Connect property counts as connected.
    return connected != FALSE;
  }

 private:
  // These stay null until SetUp resolves them from the loaded module.
  HMODULE module_ = nullptr;
  void (*reset_)() = nullptr;
  void (*configure_)(int, const char*, int) = nullptr;
  const char* (*events_)() = nullptr;
  int (*live_)() = nullptr;
};

}  // namespace gridora::testing
