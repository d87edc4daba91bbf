// Opening and closing an Excel session: the handshake, the add-in's
// registration, the receiver window and what a release puts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/model/table/gridora.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/message_box.h"
#include "platform/cad/transcript.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/resiliency.h"
#include "platform/win/file_mapping.h"
#include "platform/win/windows.h"
#include "tests/support/session_fixture.h"
#include "tests/support/table_cell.h"

namespace {

using gridora::testing::SessionTest;
using plat::cad::OutputKind;
using namespace std::string_literals;

// The key under which the probe modules read RegisterMode.
constexpr char kModeKey[] = "Software\\GridoraTests";

// Lists value names in enumeration order, or none when the key cannot be opened. The order check
// at the handshake test relies on that order following the writes.
std::vector<std::string> ValueNames(HKEY root, const std::string& keyPath) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    char name[260] = {};
    DWORD length = sizeof name;
    if (RegEnumValue(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    // After the call, length is the name's length without its NUL.
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  return names;
}

class EnvironmentTest : public SessionTest {
 protected:
  // Puts a built module where the add-in's library belongs.
  void InstallAddinLibrary(const char* moduleFile) {
    // The same file name that GetAddinDllPath ends in, under the common add-ins folder.
    const std::filesystem::path target = HostPath(CommonAddinsFolder()) / "qnGridoraV8i.dll";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(GRIDORA_BIN_DIR) / moduleFile, target,
                               std::filesystem::copy_options::overwrite_existing);
  }
  static std::string CommonAddinsFolder() {
    std::string folder;
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(GetCommonAddinsFolder(folder));
    return folder;
  }
  static void SetRegisterMode(const char* mode) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kModeKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "RegisterMode", 0, REG_SZ, reinterpret_cast<const BYTE*>(mode),
                  static_cast<DWORD>(std::strlen(mode) + 1));
    RegCloseKey(key);
  }
};

TEST_F(EnvironmentTest, TheAddinLibraryLivesInTheCommonAddinsFolder) {
  char common[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common), S_OK);
  // The folder keeps a trailing backslash, so the library path just appends the file name.
  EXPECT_EQ(CommonAddinsFolder(), std::string(common) + "\\Microsoft\\AddIns\\");
  EXPECT_EQ(GetAddinDllPath(), CommonAddinsFolder() + "qnGridoraV8i.dll");
}

TEST_F(EnvironmentTest, TheHandshakeIsWrittenInOrderWithTheCommandAndTheConfiguration) {
  RegisterAddinClass();
  mdlSystem_defineCfgVar("GRIDORA_TEST_USER", "alice");
  // The user name is itself a reference to another variable. The workspace name written must be
  // its expanded value, "alice".
  mdlSystem_defineCfgVar("_USTN_USERNAME", "$(GRIDORA_TEST_USER)");
  mdlSystem_defineCfgVar("VELMORA_ZQ_GFM", "C:\\maps\\fonts.gfm");
  mdlSystem_defineCfgVar("VELMORA_ZQ_OPT", "C:\\maps\\table.opt");
  FuncState = kFuncStateEdit;
  CGridora table;
  ASSERT_EQ(InitEnvironment(&table), 1);

  // The five values in the order they are written; edit state is stored as 1.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, ProductKey()),
            (std::vector<std::string>{"CurDrawingFolder", "FuncState", "CurWorkspaceName", "GridoraGfmFile",
                                      "GridoraOptFile"}));
  EXPECT_EQ(UserText(ProductKey(), "CurDrawingFolder"), CZQUtiMStation::GetDgnFileFolder());
  EXPECT_EQ(UserNumber(ProductKey(), "FuncState"), 1u);
  EXPECT_EQ(UserText(ProductKey(), "CurWorkspaceName"), "alice");
  EXPECT_EQ(UserText(ProductKey(), "GridoraGfmFile"), "C:\\maps\\fonts.gfm");
  EXPECT_EQ(UserText(ProductKey(), "GridoraOptFile"), "C:\\maps\\table.opt");
}

TEST_F(EnvironmentTest, UndefinedVariablesKeepTheWorkspaceButEmptyTheTemplates) {
  RegisterAddinClass();
  mdlSystem_defineCfgVar("_USTN_USERNAME", "alice");
  mdlSystem_defineCfgVar("VELMORA_ZQ_OPT", "C:\\maps\\table.opt");
  mdlSystem_defineCfgVar("VELMORA_ZQ_GFM", "C:\\maps\\fonts.gfm");
  ASSERT_EQ(InitEnvironment(nullptr), 1);
  ReleaseEnvironment();
  // Undefined before the second session, which keeps the workspace name but writes both template
  // values as empty strings.
  for (const char* name : {"_USTN_USERNAME", "VELMORA_ZQ_OPT", "VELMORA_ZQ_GFM"}) mdlSystem_undefineCfgVar(name);

  ASSERT_EQ(InitEnvironment(nullptr), 1);
  EXPECT_EQ(UserText(ProductKey(), "CurWorkspaceName"), "alice");
  bool found = false;
  EXPECT_EQ(UserText(ProductKey(), "GridoraOptFile", &found), "");
  // found shows that the value exists and is empty, not absent.
  EXPECT_TRUE(found);
  EXPECT_EQ(UserText(ProductKey(), "GridoraGfmFile"), "");
}

// The add-in's library in the common add-ins folder, as the installer leaves
// it or not, registering itself or not.
struct RegistrationCase {
  const char* name;
  const char* library;  // module put in place; null for none
  const char* mode;     // what its DllRegisterServer does
  int result;
  OutputKind box;  // OutputKind::Message: no box at all
  std::string text;
  std::string detail;
  int icon;
};

class RegistrationTest : public EnvironmentTest, public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationTest, RegistersOnceOrSaysWhy) {
  const RegistrationCase& c = GetParam();
  if (c.library) InstallAddinLibrary(c.library);
  SetRegisterMode(c.mode);
  plat::cad::ClearTranscript();

  EXPECT_EQ(EnsureAddinRegistered(), c.result);
  // The class counts as registered exactly when the call returns 1.
  EXPECT_EQ(AddinClassRegistered(), c.result == 1);
  std::vector<plat::cad::OutputRecord> boxes;
  // Only message boxes and advisory boxes count; plain transcript messages are ignored.
  for (const auto& record : plat::cad::Transcript())
    if (record.kind == OutputKind::MessageBox || record.kind == OutputKind::AdvisoryBox) boxes.push_back(record);
  if (c.box == OutputKind::Message) {
    EXPECT_TRUE(boxes.empty());
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, c.box);
  EXPECT_EQ(boxes[0].text, c.text);
  EXPECT_EQ(boxes[0].detail, c.detail);
  EXPECT_EQ(boxes[0].number, c.icon);
  EXPECT_EQ(boxes[0].dialogId, DIALOGID_MsgBoxGeneric);
}

// The detail text of the advisory box shown when registration reports success but the class is
// still not registered.
const std::string kStillUnregistered =
    "Gridora failed to start Excel.\n\nThis may be due to one of the following reasons:\n1. Make sure Excel "
    "2000 or higher is installed.\n2. There may be something wrong with your Excel. Here are two ways to fix "
    "this issue:\n    a. Run your Microsoft Office Setup to repair your office - restore your office to its "
    "original state.\n    b. Uninstall your Excel and reinstall it.\n\nNotes:\n. Both ways will keep your office "
    "customized GUI and data files.\n. For isolation purposes, please consider using other computer to do the "
    "same task.";

// The last case, with no library at all, returns 0 without any box.
INSTANTIATE_TEST_SUITE_P(
    Library, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"registers", "addin_register_probe.so", "register", 1, OutputKind::Message, "", "", 0},
        RegistrationCase{"fails", "addin_register_probe.so", "fail", 0, OutputKind::MessageBox,
                         "Failed to register the Gridora.", "", 3},
        RegistrationCase{"has_no_export", "module_probe.so", "register", 0, OutputKind::MessageBox,
                         "Failed to register the Gridora.", "", 3},
        RegistrationCase{"registers_nothing", "addin_register_probe.so", "nothing", 0, OutputKind::AdvisoryBox,
                         "Velmora Gridora for Power Products V8i", kStillUnregistered, 3},
        RegistrationCase{"is_missing", nullptr, "register", 0, OutputKind::Message, "", "", 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EnvironmentTest, ALibraryThatDoesNotLoadIsNamedWithTheError) {
  const std::filesystem::path target = HostPath(CommonAddinsFolder()) / "qnGridoraV8i.dll";
  std::filesystem::create_directories(target.parent_path());
  // A text file in place of the library, so loading it fails and the box quotes the path and the
  // error number.
  std::ofstream(target) << "not a library";
  plat::cad::ClearTranscript();

  EXPECT_EQ(EnsureAddinRegistered(), 0);
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::MessageBox),
            std::vector<std::string>{"Failed to Load " + GetAddinDllPath() + ": 193."});
  EXPECT_EQ(plat::cad::Transcript().back().number, 1);
}

TEST_F(EnvironmentTest, ARegisteredClassIsNotRegisteredAgainAndExcelIsToldToLoadIt) {
  InstallAddinLibrary("addin_register_probe.so");
  SetRegisterMode("register");
  ASSERT_EQ(EnsureAddinRegistered(), 1);
  // The second call succeeds silently even in fail mode, so an already registered class is never
  // registered again. Excel's add-in key is still written.
  SetRegisterMode("fail");  // a second registration would now fail loudly
  plat::cad::ClearTranscript();

  EXPECT_EQ(EnsureAddinRegistered(), 1);
  EXPECT_TRUE(plat::cad::TranscriptTexts(OutputKind::MessageBox).empty());
  EXPECT_EQ(UserText(ExcelAddinKey(), "FriendlyName"), "qnGridoraV8i");
  EXPECT_EQ(UserText(ExcelAddinKey(), "Description"), "qnGridoraV8i");
  EXPECT_EQ(UserNumber(ExcelAddinKey(), "LoadBehavior"), 3u);
  EXPECT_EQ(UserNumber(ExcelAddinKey(), "CommandLineSafe"), 1u);
}

// Init fails without a registered class, yet it has already stored FuncState and turned locating
// off. The release puts locating and the state back.
TEST_F(EnvironmentTest, AFailedRegistrationLeavesAHalfOpenSessionThatReleaseEnds) {
  FuncState = kFuncStateEdit;
  EXPECT_EQ(InitEnvironment(nullptr), 0);
  EXPECT_EQ(LocateEnabled, 0);
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_EQ(ContextMappingHandle, nullptr);
  EXPECT_EQ(UserNumber(ProductKey(), "FuncState"), 1u);

  EXPECT_EQ(ReleaseEnvironment(), 1);
  EXPECT_EQ(LocateEnabled, 1);
  EXPECT_EQ(FuncState, kFuncStateCreate);
}

TEST_F(EnvironmentTest, TheReceiverWindowIsMadeOnceHiddenAndOwnedByTheHost) {
  RegisterAddinClass();
  CGridora table;
  ASSERT_EQ(InitEnvironment(&table), 1);
  // Only one receiver window is made: the update session below must reuse this same pointer.
  CSignalDlg* window = ReceiverWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window->GetSafeHwnd()));
  EXPECT_EQ(plat::WindowOwner(window->GetSafeHwnd()), mdlNativeWindow_getMainHandle(0));
  EXPECT_EQ(window->currentTable, &table);
  EXPECT_FALSE(window->noAutoOutput);
  EXPECT_EQ(LocateEnabled, 0);

  // An update command's session on the same window: no table, no output step.
  FuncState = kFuncStateUpdate;
  // A session with no table sets noAutoOutput on the existing window.
  ASSERT_EQ(InitEnvironment(nullptr), 1);
  EXPECT_EQ(ReceiverWindow, window);
  EXPECT_TRUE(window->noAutoOutput);
}

TEST_F(EnvironmentTest, ReleasePutsEverythingBackAndIsHarmlessTwice) {
  RegisterAddinClass();
  FuncState = kFuncStateEdit;
  ASSERT_EQ(InitEnvironment(&CommandTable), 1);
  ASSERT_TRUE(ReceiverWindow->excelApp.CreateDispatch(kExcelApplicationProgId));
  ReceiverWindow->receivedTables.push_back(std::make_unique<CGridora>());
  CommandTable.rows.emplace_back();
  PlacementDescriptor = gridora::testing::NewTableCell();
  ASSERT_NE(PlacementDescriptor, nullptr);
  DataPointView = 2;
  MultiImportMode = 1;
  ASSERT_NE(ContextMappingHandle, nullptr);

  // The second release runs on state that is already released and must give the same results.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(ReleaseEnvironment(), 1);
    EXPECT_EQ(ReceiverWindow, nullptr);
    EXPECT_TRUE(plat::RunningExcelProcesses().empty());
    EXPECT_EQ(ContextMappingHandle, nullptr);
    EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, kContextMappingName), nullptr);
    EXPECT_EQ(PlacementDescriptor, nullptr);
    EXPECT_TRUE(CommandTable.rows.empty());
    EXPECT_EQ(UserNumber(ExcelAddinKey(), "LoadBehavior"), 0u);
    EXPECT_EQ(DataPointView, -1);
    EXPECT_EQ(FuncState, kFuncStateCreate);
    EXPECT_EQ(LocateEnabled, 1);
    EXPECT_EQ(MultiImportMode, 0);
    // The registry keeps the last command for an add-in started later.
    EXPECT_EQ(UserNumber(ProductKey(), "FuncState"), 1u);
  }
}

TEST_F(EnvironmentTest, ReleaseRunsToTheEndWhenExcelHasVanished) {
  RegisterAddinClass();
  ASSERT_EQ(InitEnvironment(&CommandTable), 1);
  ASSERT_TRUE(ReceiverWindow->excelApp.CreateDispatch(kExcelApplicationProgId));
  // Excel is ended before the release, which must still clear the window, the mapping and the load
  // flag.
  ASSERT_TRUE(plat::EndProcess(plat::RunningExcelProcesses().back()));
  ASSERT_NE(ContextMappingHandle, nullptr);

  EXPECT_EQ(ReleaseEnvironment(), 1);
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_EQ(ContextMappingHandle, nullptr);
  EXPECT_EQ(UserNumber(ExcelAddinKey(), "LoadBehavior"), 0u);
  EXPECT_EQ(LocateEnabled, 1);
}

}  // namespace

namespace {

// Values of Excel's Resiliency keys, and which of them a session removes.
struct ResiliencyValue {
  const char* version;
  const char* list;  // "DisabledItems" or "StartupItems"
  const char* name;
  std::string data;
  // Whether the session is expected to delete this value.
  bool removed;
};

std::string ResiliencyKey(const char* version, const char* list) {
  return std::string("Software\\Microsoft\\Office\\") + version + "\\Excel\\Resiliency\\" + list;
}

void WriteBinary(const std::string& keyPath, const char* name, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                static_cast<DWORD>(data.size()));
  RegCloseKey(key);
}

std::string Utf16(const std::string& text) {
  std::string wide;
  // Appends a NUL after each byte, giving UTF-16LE for ASCII text only.
  for (char ch : text) wide += std::string{ch, '\0'};
  return wide;
}

TEST_F(EnvironmentTest, ResiliencyValuesNamingTheAddinAreRemovedFromEveryVersion) {
  const std::string path = "C:\\ProgramData\\Microsoft\\AddIns\\qnGridoraV8i.dll";
  // Covered: a narrow path, a wide one after a 4-byte prefix, another add-in (kept), upper case
  // after zeros and wide mixed case. A name after 1100 bytes is not found, and version 12.0 is not
  // among the versions searched.
  const std::vector<ResiliencyValue> values = {
      {"16.0", "DisabledItems", "narrow", path, true},
      {"16.0", "DisabledItems", "wide", "\x01\0\0\0"s + Utf16(path), true},
      {"16.0", "DisabledItems", "other", "\x01\0\0\0"s + Utf16("C:\\Library\\ANALYS32.XLL"), false},
      {"14.0", "DisabledItems", "after_zeros", std::string(8, '\0') + "QNGRIDORAV8I", true},
      {"17.0", "StartupItems", "wide_capitals", Utf16("QnGridoraV8i"), true},
      {"15.0", "StartupItems", "too_long", std::string(1100, 'x') + "qnGridoraV8i", false},
      {"12.0", "DisabledItems", "unlisted_version", path, false},
  };
  for (const auto& value : values) WriteBinary(ResiliencyKey(value.version, value.list), value.name, value.data);

  // The name matches regardless of case, in both narrow and wide text.
  ClearExcelResiliency("qnGridoraV8i");
  for (const auto& value : values) {
    const auto names = ValueNames(HKEY_CURRENT_USER, ResiliencyKey(value.version, value.list));
    EXPECT_EQ(std::find(names.begin(), names.end(), value.name) == names.end(), value.removed) << value.name;
  }
}

TEST_F(EnvironmentTest, ASessionReenablesTheAddinExcelDisabled) {
  plat::SetExcelVersion("16.0");
  // Leaves exactly one DisabledItems value for the library, which the registration call must
  // remove.
  ASSERT_TRUE(plat::DisableExcelAddin(GetAddinDllPath()));
  ASSERT_EQ(ValueNames(HKEY_CURRENT_USER, plat::DisabledItemsKey("16.0")).size(), 1u);
  RegisterAddinClass();

  ASSERT_EQ(EnsureAddinRegistered(), 1);
  EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, plat::DisabledItemsKey("16.0")).empty());
}

}  // namespace
