// Showing Excel for a create or edit command, and reinstalling Excel's
// add-ins on the receiver window's connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cad/excel/excel_session_open.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/model/table/xls_link_info.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/completion_bar.h"
#include "platform/cad/message_box.h"
#include "platform/cad/transcript.h"
#include "platform/com/class_registry.h"
#include "platform/com/dispatch_object.h"
#include "platform/win/msgbox.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"
#include "tests/support/excel_book_files.h"
#include "tests/support/session_fixture.h"

namespace {

using gridora::testing::OpenBookCount;
using gridora::testing::SaveNewBook;
using gridora::testing::SessionTest;
using plat::cad::OutputKind;
namespace id = excel_dispid;

// The caption expected on the session's boxes.
constexpr char kTitle[] = "Velmora Gridora for Power Products V8i";

class OpenExcelTest : public SessionTest {
 protected:
  // SetUp registers the add-in class and initializes the environment for CommandTable, which must
  // return 1. It then clears the transcript, so each test sees only its own output.
  void SetUp() override {
    SessionTest::SetUp();
    RegisterAddinClass();
    ASSERT_EQ(InitEnvironment(&CommandTable), 1);
    plat::cad::ClearTranscript();
  }
  // A link to a saved book's sheet and range.
  xlslinkinfo LinkedBook(const char* sheet, const char* range) {
    // The book is saved at this fixed path before the link to it is built.
    const char* path = "C:\\books\\Linked.xlsx";
    MakeBook(path);
    xlslinkinfo link;
    link.workbookPath = path;
    link.sheet = sheet;
    link.range = range;
    return link;
  }
  // This refers to the receiver window's driver, so it may be used only while ReceiverWindow is
  // not null.
  static COleDispatchDriver& Excel() { return ReceiverWindow->excelApp; }
  static std::string Text(COleDispatchDriver& object, DISPID member) { return xl::GetText(object, member); }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The session was released: no window, locating on again.
  static void ExpectReleased() {
    EXPECT_EQ(ReceiverWindow, nullptr);
    EXPECT_EQ(LocateEnabled, 1);
    EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  }
};

TEST_F(OpenExcelTest, ANewWorkbookBehindTheStartingBar) {
  // With no link, a session starts Excel and opens one new book.
  ASSERT_EQ(OpenExcelForSession(nullptr), 1);

  std::vector<std::pair<OutputKind, int>> steps;
  for (const auto& record : plat::cad::Transcript()) steps.emplace_back(record.kind, record.number);
  // The order matters: prompt, then the bar opens at 0, is updated to 60 and 90 and closes at 90,
  // then the waiting prompt.
  EXPECT_EQ(steps, (std::vector<std::pair<OutputKind, int>>{{OutputKind::Prompt, 0},
                                                             {OutputKind::BarOpen, 0},
                                                             {OutputKind::BarUpdate, 60},
                                                             {OutputKind::BarUpdate, 90},
                                                             {OutputKind::BarClose, 90},
                                                             {OutputKind::Prompt, 0}}));
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Prompt),
            (std::vector<std::string>{"Starting Excel...", "Waiting for editing table"}));
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::BarUpdate),
            (std::vector<std::string>{"Starting Excel...", "Starting Excel..."}));
  EXPECT_TRUE(xl::GetBool(Excel(), id::kVisible));
  EXPECT_EQ(OpenBookCount(Excel()), 1);
  EXPECT_EQ(ReceiverWindow->excelMajorVersion, 12);
  // The remembered process is the last Excel process started.
  EXPECT_EQ(ReceiverWindow->excelProcess, plat::RunningExcelProcesses().back());
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetForegroundWindow()), xl::GetLong(Excel(), id::kHwnd));
}

TEST_F(OpenExcelTest, TheLinkedSheetAndRangeAreShown) {
  const xlslinkinfo link = LinkedBook("Sheet2", "$B$2:$C$3");

  // The linked book becomes active, with Sheet2 active and the linked range selected, and no box
  // is shown.
  ASSERT_EQ(OpenExcelForSession(&link), 1);
  COleDispatchDriver book = xl::GetObject(Excel(), id::kActiveWorkbook);
  EXPECT_EQ(Text(book, id::kFullName), "C:\\books\\Linked.xlsx");
  COleDispatchDriver sheet = xl::GetObject(Excel(), id::kActiveSheet);
  EXPECT_EQ(Text(sheet, id::kName), "Sheet2");
  COleDispatchDriver selection = xl::GetObject(Excel(), id::kSelection);
  EXPECT_EQ(Text(selection, id::kAddress), "$B$2:$C$3");
  EXPECT_TRUE(plat::MessageBoxes().empty());
}

TEST_F(OpenExcelTest, AMissingLinkedSheetIsShownAndTheSessionGoesOn) {
  const xlslinkinfo link = LinkedBook("Gone", "$B$2");

  // A missing sheet still returns 1: one box is shown and the receiver window stays.
  EXPECT_EQ(OpenExcelForSession(&link), 1);
  EXPECT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_NE(ReceiverWindow, nullptr);
}

TEST_F(OpenExcelTest, AMissingWorkbookEndsTheSessionWithExcelsReport) {
  xlslinkinfo link;
  link.workbookPath = "C:\\books\\Missing.xlsx";

  // A missing workbook returns 0, releases the session and shows Excel's one box; the completion
  // bar must be closed too.
  EXPECT_EQ(OpenExcelForSession(&link), 0);
  ExpectReleased();
  EXPECT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
}

TEST_F(OpenExcelTest, AStartFailureNamesItsCodeAndReleasesTheSession) {
  // The built-in classes are installed and then Excel's registration is removed, so creating Excel
  // fails in OpenExcelForSession.
  plat::InstallBuiltinComClasses();
  plat::ComClassRegistration excel;
  excel.clsid = CLSID_ExcelApplication;
  excel.progId = kExcelApplicationProgId;
  excel.versionedProgId = std::string(kExcelApplicationProgId) + ".12";
  ASSERT_EQ(plat::UnregisterComClass(excel), S_OK);

  EXPECT_EQ(OpenExcelForSession(nullptr), 0);
  ExpectReleased();
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
  // Exactly one advisory box is expected, with this caption; its detail names the failure code in
  // hex and its icon is critical.
  const auto boxes = plat::cad::TranscriptTexts(OutputKind::AdvisoryBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], kTitle);
  for (const auto& record : plat::cad::Transcript())
    if (record.kind == OutputKind::AdvisoryBox) {
      EXPECT_EQ(record.detail,
                "Gridora failed to start Excel: 800401F3.\n\nPlease reinstall your Office and try Gridora again.");
      EXPECT_EQ(record.number, MSGBOX_ICON_CRITICAL);
      EXPECT_EQ(record.dialogId, DIALOGID_MsgBoxGeneric);
    }
}

// An Excel whose window stays hidden after Visible is set.
struct InvisibleCase {
  // The version string handed to SetExcelVersion; result is what OpenExcelForSession must return.
  const char* version;
  int result;
  // Lets gtest print the version when a case fails.
  friend void PrintTo(const InvisibleCase& c, std::ostream* os) { *os << c.version; }
};

class InvisibleExcelTest : public OpenExcelTest, public ::testing::WithParamInterface<InvisibleCase> {};

TEST_P(InvisibleExcelTest, FromExcel2013OnTheUserIsToldAndTheSessionReleased) {
  plat::SetExcelVersion(GetParam().version);
  // The window is made to stay hidden after Visible is set, for the version given by the
  // parameter.
  plat::SetExcelVisibleStuck(true);

  EXPECT_EQ(OpenExcelForSession(nullptr), GetParam().result);
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
  // Version 12.0 goes on with 1 and no box; the other versions return 0, and the checks below then
  // apply.
  if (GetParam().result == 1) {
    EXPECT_TRUE(plat::MessageBoxes().empty());
    return;
  }
  ExpectReleased();
  ASSERT_EQ(plat::MessageBoxes().size(), 1u);
  const auto& box = plat::MessageBoxes()[0];
  EXPECT_EQ(box.caption, kTitle);
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_TRUE(box.text.starts_with("Can't start Excel normally. \n\nIf you have installed the Office Integration"));
  EXPECT_NE(box.text.find("doesn't work with Office 2013 or higher. \n\nOr you can launch Excel manually and send a "
                          "screenshot of the active add-ins of your Excel to "),
            std::string::npos);
  EXPECT_TRUE(box.text.ends_with("Excel to support@gridora.example. The screenshot will help troubleshooting."));
}

// The address in the message is the support setting, as everywhere else.
TEST_F(OpenExcelTest, TheHiddenExcelMessageNamesTheSupportSetting) {
  // Defining this setting changes the address at the end of the box text, as the next check
  // expects.
  ASSERT_EQ(mdlSystem_defineCfgVar("VELMORA_ZQ_SUPPORT", "help@example.org"), SUCCESS);
  plat::SetExcelVersion("16.0");
  plat::SetExcelVisibleStuck(true);

  EXPECT_EQ(OpenExcelForSession(nullptr), 0);
  ASSERT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_TRUE(plat::MessageBoxes()[0].text.ends_with(
      "Excel to help@example.org. The screenshot will help troubleshooting."));
}

// 12.0 goes on; 15.0 and 16.0 must be refused.
INSTANTIATE_TEST_SUITE_P(Versions, InvisibleExcelTest,
                         ::testing::Values(InvisibleCase{"12.0", 1}, InvisibleCase{"15.0", 0},
                                           InvisibleCase{"16.0", 0}));

TEST_F(OpenExcelTest, TheBarClosesWhenAnErrorGoesToTheCaller) {
  // The receiver window's driver is bound to a new Excel, and then that process is ended, so the
  // session's next call on the driver throws.
  ASSERT_TRUE(Excel().CreateDispatch(kExcelApplicationProgId));
  ASSERT_TRUE(plat::EndProcess(plat::RunningExcelProcesses().back()));

  // The COleException must reach the caller, and the bar must still be closed.
  EXPECT_THROW(OpenExcelForSession(nullptr), COleException);
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
}

// Excel's add-ins as a fake collection of four (the third not installed),
// whose second one's Installed cannot be changed; puts are recorded.
using PutLog = std::vector<std::string>;

class FakeAddIn final : public plat::DispatchObject {
 public:
  // Getting Installed returns the flag given here. Each put is logged as the number with "on" or
  // "off", and a put on add-in 2 returns E_FAIL.
  FakeAddIn(LONG number, bool installed, PutLog& puts) {
    AddMember(id::kInstalled, "Installed", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
              [number, installed, &puts](plat::DispatchCall& call) {
                if (!call.IsPut()) {
                  call.Return(plat::MakeVariantBool(installed));
                  return S_OK;
                }
                puts.push_back(std::to_string(number) + (call.PutValue()->boolVal ? " on" : " off"));
                return number == 2 ? E_FAIL : S_OK;
              });
  }
};

class FakeAddIns final : public plat::DispatchObject {
 public:
  FakeAddIns(std::vector<bool> installed, PutLog& puts) {
    const auto count = static_cast<LONG>(installed.size());
    AddMember(id::kCount, "Count", DISPATCH_PROPERTYGET, [count](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantI4(count));
      return S_OK;
    });
    AddMember(id::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
              [installed, &puts](plat::DispatchCall& call) {
                // A missing argument becomes 0, which is out of range and gives DISP_E_BADINDEX.
                const LONG number = call.Long(0).value_or(0);
                if (number < 1 || number > static_cast<LONG>(installed.size())) return DISP_E_BADINDEX;
                // Items are numbered from 1, so number 1 reads installed[0]. A new add-in is made
                // on every call, and it shares the one log.
                auto* addIn = new FakeAddIn(number, installed[static_cast<std::size_t>(number - 1)], puts);
                call.Return(plat::MakeVariantDispatch(addIn));
                addIn->Release();
                return S_OK;
              });
  }
};

class FakeExcel final : public plat::DispatchObject {
 public:
  explicit FakeExcel(std::vector<bool> installed) {
    // this is captured, so every add-in logs into the one puts of this FakeExcel; the FakeExcel
    // must outlive any put.
    AddMember(id::kAddIns, "AddIns", DISPATCH_PROPERTYGET, [this, installed](plat::DispatchCall& call) {
      auto* addIns = new FakeAddIns(installed, puts);
      call.Return(plat::MakeVariantDispatch(addIns));
      addIns->Release();
      return S_OK;
    });
  }
  PutLog puts;
};

TEST_F(OpenExcelTest, ReinstallingTurnsInstalledAddinsOffAndOnUntilTheFirstError) {
  auto* excel = new FakeExcel({true, true, false, true});
  // The test takes its own reference, so it can read puts after the driver lets go; it drops that
  // reference at the end.
  excel->AddRef();
  Excel().AttachDispatch(excel);

  ReceiverWindow->ReinstallExcelAddIns();
  // Add-in 1 is turned off and on. Turning 2 off fails, so nothing more happens: 2 is not turned
  // back on, and 4 is never touched.
  EXPECT_EQ(excel->puts, (PutLog{"1 off", "1 on", "2 off"}));
  Excel().ReleaseDispatch();
  excel->Release();
}

TEST_F(OpenExcelTest, ReinstallingSkipsAddinsThatAreNotInstalled) {
  auto* excel = new FakeExcel({true, false, true});
  excel->AddRef();
  Excel().AttachDispatch(excel);

  ReceiverWindow->ReinstallExcelAddIns();
  // Add-in 2 is not installed, so it gets no put; 1 and 3 are each turned off and then on.
  EXPECT_EQ(excel->puts, (PutLog{"1 off", "1 on", "3 off", "3 on"}));
  Excel().ReleaseDispatch();
  excel->Release();
}

}  // namespace
