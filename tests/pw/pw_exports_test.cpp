// The plain exports: InitializePW, the twins on the process-wide state and
// OnShutdown; what they give before InitializePW and when Excel fails.
#include "pw/pw_exports.h"

#include <gtest/gtest.h>

#include "platform/pw/pw_errors.h"
#include "platform/win/processes.h"
#include "pw/pw_identity.h"
#include "tests/pw/component_fixture.h"

namespace {

using gridora::testing::ComponentTest;
using ExportsTest = ComponentTest;

// Converts to UTF-16 because the exports take wide strings.
std::u16string Wide(const std::string& text) { return plat::Utf8ToUtf16(text); }

// Reads a BSTR out-parameter as UTF-8, or "(null)" when nothing was set, then frees it and nulls
// the variable so the same BSTR can go to the next call without a leak or a double free.
std::string Take(BSTR& text) {
  const std::string read = text ? plat::Utf16ToUtf8(text) : "(null)";
  SysFreeString(text);
  text = nullptr;
  return read;
}

// Without a real application, both calls return 0 and write their message, and the GUID call puts
// "*" before it.
TEST_F(ExportsTest, BeforeInitializePWTheTwinsGiveZeroWithExcelUnavailable) {
  EXPECT_EQ(InitializePW(nullptr), 0);
  EXPECT_FALSE(ThisProcess().clientStarted);  // a null application starts nothing
  BSTR text = nullptr;
  EXPECT_EQ(OpenWorkbookFromPWDatasource2(Wide(bookString_).c_str(), kFetchCheckOut, &text), 0);
  EXPECT_EQ(Take(text), "Excel is not available.");
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer2(&text), 0);
  EXPECT_EQ(Take(text), "*Excel is not available.");
  // A null out-pointer is accepted and still returns 0, and no message box is shown at any point.
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer2(nullptr), 0);
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(ExportsTest, TwinsWorkOnTheProcessState) {
  ASSERT_EQ(InitializePW(excel_.m_lpDispatch), 1);
  EXPECT_TRUE(ThisProcess().clientStarted);
  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  // Seeded with "kept" to show that a successful open leaves the out-string as it was.
  BSTR text = plat::AllocBstr(std::string("kept"));
  ASSERT_EQ(OpenWorkbookFromPWDatasource2(Wide(bookString_).c_str(), kFetchCheckOut, &text), 1);
  EXPECT_EQ(Take(text), "kept");  // untouched on success
  EXPECT_EQ(ThisProcess().exports.rememberedDocument, bookString_);
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer2(&text), 1);
  EXPECT_EQ(Take(text), bookString_);
  // A datasource with nothing after its "*" fails with the empty-GUID text.
  EXPECT_EQ(OpenWorkbookFromPWDatasource2(u"Bridges*", kFetchCheckOut, &text), 0);
  EXPECT_EQ(Take(text), "The workbook GUID is empty.");

  // Another process has a state of its own.
  const plat::ProcessId other = plat::CreateProcess("ustation.exe");
  {
    // While the scope lives, ThisProcess is the other process, whose state starts empty; the first
    // process keeps its remembered document.
    plat::ProcessScope scope(other);
    EXPECT_EQ(ThisProcess().exports.rememberedDocument, "");
    EXPECT_EQ(GetActiveWorkbookGuidFromPWServer2(&text), 0);
    EXPECT_EQ(Take(text), "*Excel is not available.");
  }

  // The shutdown offers the check-in; Check In checks in and forgets.
  componentUser_->buttons = {IDOK};
  OnShutdown();
  EXPECT_EQ(componentUser_->dialogsSeen, std::vector<std::string>{"#215: Document: book.xlsx"});
  EXPECT_EQ(plat::pw::StateOf(book_).holder, 0);
  EXPECT_EQ(ThisProcess().exports.rememberedDocument, "");
  EXPECT_EQ(ThisProcess().exports.excel.m_lpDispatch, nullptr);
  // Freeing a document nobody holds returns 1.
  EXPECT_EQ(OperateDocument2(Wide(bookString_).c_str(), kOperateFree), 1);  // nobody holds it: done
}

TEST_F(ExportsTest, AFailingExcelCallGivesExcelsText) {
  ASSERT_EQ(InitializePW(excel_.m_lpDispatch), 1);
  LoginAlice();
  // Excel gone: its object refuses every call.
  gridora::testing::QuitRunningExcels();
  BSTR text = nullptr;
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer2(&text), 0);
  const std::string message = Take(text);
  EXPECT_EQ(message.substr(0, 1), "*");
  EXPECT_GT(message.size(), 1u);
  EXPECT_EQ(OpenWorkbookFromPWDatasource2(Wide(bookString_).c_str(), kFetchCheckOut, &text), 0);
  EXPECT_NE(Take(text), "(null)");
}

TEST_F(ExportsTest, AClientThatCannotStartIsReported) {
  // Only the next aaApi_Initialize fails. InitializePW returns 0 and shows one box with that
  // error's text, and the client stays unstarted.
  plat::pw::FailNext("aaApi_Initialize", plat::pw::kErrorNotInitialized);
  EXPECT_EQ(InitializePW(excel_.m_lpDispatch), 0);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{plat::Utf16ToUtf8(plat::pw::ErrorTextOf(plat::pw::kErrorNotInitialized))});
  EXPECT_FALSE(ThisProcess().clientStarted);
}

}  // namespace
