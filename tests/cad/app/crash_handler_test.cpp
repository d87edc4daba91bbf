/*
 * Tests the guard that runs an operation's body and turns its failures into host output. An access
 * violation, turned into a C++ exception by the translator installed in SetUp, becomes an advisory
 * box whose detail names the operation, the last trace point and stack lines, and it leaves a dump
 * file in the installation folder or, without one, in the current folder. Standard and automation
 * exceptions add their reason to the operation's text in a message box, and in a message-centre
 * entry that carries the trace point. Other exceptions show the text alone. GuardOperation returns
 * true only when the body returns normally.
 */
#include "cad/app/crash_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/app/trace.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "platform/win/drives.h"
#include "platform/win/file_error.h"
#include "platform/win/registry.h"
#include "tests/support/file_text.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::FileText;

// Key whose Path value names the installation folder, where the dump is written.
constexpr char kInstallKey[] = "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora";

// A fresh machine with the translator installed on this thread and no trace
// point recorded.
class CrashHandlerTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The earlier translator is kept and restored in TearDown, because the translator is per
    // thread and would otherwise outlive the test.
    previous_ = _set_se_translator(nullptr);
    InstallSeTranslator();
    // Clears the recorded trace point so no test inherits another test's function and line.
    CrashTraceFunction.clear();
    CrashTraceLine = 0;
    plat::cad::ClearTranscript();
  }
  void TearDown() override {
    _set_se_translator(previous_);
    MachineTest::TearDown();
  }
  // Records the installation folder C:\<folder>\ (created on drive C:).
  void InstallInto(const std::string& folder) {
    // The folder must exist on the test drive before the path is recorded.
    std::filesystem::create_directories(DriveC() / folder);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kInstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string path = "C:\\" + folder;
    // The size includes the terminating NUL, as a REG_SZ value expects.
    RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                  static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  static void AccessViolation() {
    const ULONG_PTR arguments[] = {0, 0};  // a read of address 0
    // Raised as a structured exception with code C0000005, so it goes through the translator as a
    // real fault would.
    RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, arguments);
  }

  _se_translator_function previous_ = nullptr;
};

TEST_F(CrashHandlerTest, AccessViolationGivesDumpAndReportWithTheTracePoint) {
  InstallInto("Gridora");
  // Set before the failure. It must appear as the report's second line and as a stream in the
  // dump.
  SetTracePoint("CAcadFunc::CreateGridora_Accept", 1681);
  const bool finished = GuardOperation("CAcadFunc::CreateGridora_Start",
                                       "Error raise in CreateGridora_Start", &AccessViolation);
  EXPECT_FALSE(finished);
  const auto& transcript = plat::cad::Transcript();
  ASSERT_EQ(transcript.size(), 1u);
  const plat::cad::OutputRecord& box = transcript[0];
  EXPECT_EQ(box.kind, plat::cad::OutputKind::AdvisoryBox);
  EXPECT_EQ(box.dialogId, -97);
  EXPECT_EQ(box.number, 1);
  EXPECT_EQ(box.text, "Please send this error to support@gridora.example.");
  const std::string expectedStart =
      "Catched the Exception in CAcadFunc::CreateGridora_Start: C0000005.\n"
      "CAcadFunc::CreateGridora_Accept, 1681\n";
  EXPECT_EQ(box.detail.substr(0, expectedStart.size()), expectedStart);
  // Beyond the fixed lines the report must carry at least one more character, where the stack is
  // listed.
  EXPECT_GT(box.detail.size(), expectedStart.size());  // the stack lines follow
  const std::string dump = FileText(DriveC() / "Gridora" / "MdlGridora.dmp");
  // rfind at position 0 checks that the dump starts with its header line.
  EXPECT_EQ(dump.rfind("GRIDORA MINIDUMP 1\n", 0), 0u) << dump;
  EXPECT_NE(dump.find("ExceptionCode: C0000005\n"), std::string::npos);
  EXPECT_NE(dump.find("Stream: CAcadFunc::CreateGridora_Accept, 1681\n"), std::string::npos);
}

TEST_F(CrashHandlerTest, WithoutAnInstallationFolderTheDumpGoesToTheCurrentFolder) {
  std::filesystem::create_directories(DriveC() / "work");
  // No install key is recorded, so the current folder is the only place the dump can go.
  ASSERT_TRUE(SetCurrentDirectory("C:\\work"));
  EXPECT_FALSE(GuardOperation("CAcadFunc::UpdateGridora_All", "Error raise in UpdateGridora_All",
                              &AccessViolation));
  EXPECT_TRUE(std::filesystem::exists(DriveC() / "work" / "MdlGridora.dmp"));
}

TEST_F(CrashHandlerTest, ReportWithoutATracePointHasNoTraceLine) {
  // SetUp left the line at 0, so no ', 0' trace line may be written.
  GuardOperation("CAcadFunc::OperateGridora", "", &AccessViolation);
  const std::string& report = plat::cad::Transcript().at(0).detail;
  const std::string first = "Catched the Exception in CAcadFunc::OperateGridora: C0000005.\n";
  ASSERT_EQ(report.substr(0, first.size()), first);
  EXPECT_EQ(report.find(", 0\n"), std::string::npos);
}

struct FailureCase {
  const char* name;
  std::function<void()> body;
  std::string box;     // the message box text
  std::string detail;  // the message centre's detail; none when empty
};

// Makes gtest print only the case name rather than trying to print the std::function body.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class GuardFailureTest : public CrashHandlerTest, public ::testing::WithParamInterface<FailureCase> {};

// The reason of a standard exception reaches the box and the message centre;
// an exception that carries none gives the operation's text alone.
TEST_P(GuardFailureTest, TheReasonIsShownAndTheOperationFails) {
  const FailureCase& c = GetParam();
  // The trace point must be added after the reason in the message-centre detail.
  SetTracePoint("CZQUtiMStation::OutputTableToDgn", 412);
  EXPECT_FALSE(GuardOperation("CAcadFunc::CreateGridora_Start", "Error raise in CreateGridora_Start", c.body));
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox), std::vector<std::string>{c.box});
  const auto& transcript = plat::cad::Transcript();
  const plat::cad::OutputRecord& box = transcript.back();
  EXPECT_EQ(box.dialogId, -97);
  EXPECT_EQ(box.number, 1);
  // An exception that is not standard carries no reason, so only the message box is recorded.
  if (c.detail.empty()) {
    EXPECT_EQ(transcript.size(), 1u);
    return;
  }
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].kind, plat::cad::OutputKind::MessageCenter);
  // The message-centre entry comes first, at error priority, with the same text as the box.
  EXPECT_EQ(transcript[0].number, OutputMessagePriority_Error);
  EXPECT_EQ(transcript[0].text, c.box);
  EXPECT_EQ(transcript[0].detail, c.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, GuardFailureTest,
    ::testing::Values(
        FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                    "Error raise in CreateGridora_Start: std::bad_alloc",
                    "std::bad_alloc\nCZQUtiMStation::OutputTableToDgn, 412"},
        FailureCase{"FileError", [] { throw plat::FileError(ERROR_FILE_NOT_FOUND, "C:\\Data\\map.gfm"); },
                    "Error raise in CreateGridora_Start: C:\\Data\\map.gfm: The system cannot find the file "
                    "specified.",
                    "C:\\Data\\map.gfm: The system cannot find the file specified.\n"
                    "CZQUtiMStation::OutputTableToDgn, 412"},
        FailureCase{"RuntimeError", [] { throw std::runtime_error("boom"); },
                    "Error raise in CreateGridora_Start: boom", "boom\nCZQUtiMStation::OutputTableToDgn, 412"},
        FailureCase{"NoStandardException", [] { throw 42; }, "Error raise in CreateGridora_Start", ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(CrashHandlerTest, AReasonWithoutAnOperationTextStandsAlone) {
  // With an empty operation text the box shows the reason alone.
  EXPECT_FALSE(GuardOperation("CAcadFunc::X", "", [] { throw std::length_error("too long"); }));
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox), std::vector<std::string>{"too long"});
  EXPECT_EQ(plat::cad::Transcript().at(0).detail, "too long");  // no trace point recorded
}

TEST_F(CrashHandlerTest, AutomationErrorsGiveTheirMessageText) {
  // _com_issue_error throws a _com_error, and the box shows the system text for E_INVALIDARG.
  EXPECT_FALSE(GuardOperation("CAcadFunc::UpdateGridora_Selected", "Error raise in UpdateGridora_Selected",
                              [] { _com_issue_error(E_INVALIDARG); }));
  const auto texts = plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox);
  EXPECT_EQ(texts, std::vector<std::string>{"The parameter is incorrect."});
}

TEST_F(CrashHandlerTest, NormalReturnShowsNothing) {
  int calls = 0;
  // The body runs exactly once, the guard returns true, and nothing is output.
  EXPECT_TRUE(GuardOperation("CAcadFunc::X", "Error raise in X", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(plat::cad::Transcript().empty());
}

TEST_F(CrashHandlerTest, SupportAddressIsASetting) {
  EXPECT_EQ(GetSupportAddress(), "support@gridora.example");
  // The configuration variable replaces the built-in address, and the crash box then names it.
  ASSERT_EQ(mdlSystem_defineCfgVar("VELMORA_ZQ_SUPPORT", "help@example.org"), SUCCESS);
  EXPECT_EQ(GetSupportAddress(), "help@example.org");
  GuardOperation("CAcadFunc::X", "", &AccessViolation);
  EXPECT_EQ(plat::cad::Transcript().at(0).text, "Please send this error to help@example.org.");
}

TEST(TracePointTest, ANullNameKeepsTheFunctionAndSetsTheLine) {
  SetTracePoint("CSignalDlg::OnOutputToDgn", 10);
  // A null name changes only the line and keeps the function from the earlier call.
  SetTracePoint(nullptr, 20);
  EXPECT_EQ(CrashTraceFunction, "CSignalDlg::OnOutputToDgn");
  EXPECT_EQ(CrashTraceLine, 20);
}

}  // namespace
