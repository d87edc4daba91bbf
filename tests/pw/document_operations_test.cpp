// The document operations on a document state, against the store and Excel.
#include "pw/document_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/pw/pw_errors.h"
#include "platform/win/files.h"
#include "platform/win/processes.h"
#include "pw/excel_access.h"
#include "pw/progress_dialog.h"
#include "pw/pw_identity.h"
#include "tests/pw/component_fixture.h"

namespace {

using gridora::testing::BytesOf;
using gridora::testing::ComponentTest;
using DocumentOperationsTest = ComponentTest;

// The store's error text for an id, as UTF-8, used to build the expected messages.
std::string ErrorText(LONG id) { return plat::Utf16ToUtf8(plat::pw::ErrorTextOf(id)); }

// Drives the operation functions on a DocumentState of its own that uses the fixture's Excel.
class OperationsTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    state_.excel = excel_;
  }
  void TearDown() override {
    // Reset before the fixture's tear-down, which releases Excel and quits it, so the state's copy
    // of the driver goes first.
    state_ = DocumentState{};
    ComponentTest::TearDown();
  }
  // Bob holds the book, from a process of his own.
  void BobChecksOut() {
    // Bob's login and check-out happen in a process of their own; the scope ends with the
    // function, leaving his hold on the store.
    plat::ProcessScope scope(plat::CreateProcess("EXCEL.EXE"));
    LoginAs(u"bob", kBobPassword);
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&book_, nullptr, path, 260));
  }
  DocumentState state_;
};

// Every case fails: the call returns 0, puts the reason in message, remembers nothing and opens no
// book; only the cancelled login also shows a box. The failure string is trimmed and gets a
// closing period after its own, giving '..'. 'Bridges* ' has an empty GUID once trimmed, a ProgID
// is no GUID, and a well-formed GUID the store lacks brings the store's own text.
TEST_F(OperationsTest, RefusedStringsAndFailedFetchesGiveTheirMessage) {
  struct Case {
    const char* what;
    std::string workbook;
    int flag;
    bool loggedIn;
    std::string message;
    std::vector<std::string> boxes;
  };
  const std::string unknown = "Bridges*{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  const Case cases[] = {
      {"failure string", " *No workbook opened.", 0, false,
       "Invalid workbook path on PW server: *No workbook opened..", {}},
      {"no GUID", "Bridges* ", 0, false, "The workbook GUID is empty.", {}},
      {"a ProgID", "Bridges*Excel.Application", 0, false, "Invalid workbook GUID: Excel.Application.", {}},
      {"login cancelled", bookString_, 0, false, "Failed to login the data source: Bridges.",
       {"Failed to login the data source: Bridges."}},
      {"fetch flag 1", bookString_, 1, true, "Unknown fetch flag: 1", {}},
      {"unknown document", unknown, 0, true, ErrorText(plat::pw::kErrorUnknownDocument), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh process per case, so no login carries over. A case not logged in still starts the
    // client, so the open reaches the login dialog, which has no answer queued and is cancelled.
    const plat::ProcessId process = plat::CreateProcess("EXCEL.EXE");
    plat::ProcessScope scope(process);
    if (c.loggedIn) LoginAlice();
    else ASSERT_TRUE(aaApi_Initialize(1));
    std::string message;
    EXPECT_EQ(OpenWorkbookFromPWDatasource(state_, c.workbook, c.flag, message), 0);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(TakeBoxes(), c.boxes);
    EXPECT_EQ(state_.rememberedDocument, "");
    EXPECT_EQ(OpenBooks(), 0);
    plat::EndProcess(process);
  }
}

TEST_F(OperationsTest, CheckOutOpensAndRemembersAndAnOpenCopyIsOnlyActivated) {
  // The client is started but nobody is logged in; the queued answer logs alice in when the open
  // asks.
  ASSERT_TRUE(aaApi_Initialize(1));
  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  std::string message;
  // Spaces around the string are trimmed before it is used.
  ASSERT_EQ(OpenWorkbookFromPWDatasource(state_, "  " + bookString_ + " ", kFetchCheckOut, message), 1) << message;
  // The progress window said what went on, and went at the end.
  EXPECT_EQ(componentUser_->progressAtLogin,
            std::vector<std::string>{"Attempting login to datasource Bridges ..."});
  // The progress window is gone once the open returns.
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
  EXPECT_EQ(state_.rememberedDocument, bookString_);
  EXPECT_EQ(state_.rememberedFile, "book.xlsx");
  EXPECT_EQ(plat::pw::StateOf(book_).holder, alice_);
  // The workbook Excel shows is alice's working copy, compared without case.
  EXPECT_TRUE(plat::EqualsNoCase(ActiveFullName(), BookPathOf("alice")));
  EXPECT_EQ(OpenBooks(), 1);

  // Open already: activated, nothing fetched, the remembered document kept.
  state_.Forget();
  ASSERT_EQ(OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCopyOut, message), 1);
  EXPECT_EQ(OpenBooks(), 1);
  // The copy-out flag is not acted on for a workbook already open: no copy-out appears on the
  // server.
  EXPECT_TRUE(plat::pw::StateOf(book_).copyOuts.empty());
  EXPECT_EQ(state_.rememberedDocument, "");
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(OperationsTest, ACopyOutIsNotRememberedAndAHeldDocumentIsNotFetched) {
  // With bob holding the book, alice's check-out fails with the store's held-by-another text,
  // while a copy-out still works and is recorded for her; neither is remembered.
  BobChecksOut();
  LoginAlice();
  std::string message;
  EXPECT_EQ(OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCheckOut, message), 0);
  EXPECT_EQ(message, ErrorText(plat::pw::kErrorHeldByAnother));
  EXPECT_EQ(state_.rememberedDocument, "");
  ASSERT_EQ(OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCopyOut, message), 1) << message;
  EXPECT_EQ(state_.rememberedDocument, "");
  ASSERT_EQ(plat::pw::StateOf(book_).copyOuts.size(), 1u);
  EXPECT_EQ(plat::pw::StateOf(book_).copyOuts[0].user, alice_);

  // Closed in Excel: the next open fetches the copy again over a stale file.
  IDispatch* active = nullptr;
  excel_.GetProperty(excel_dispid::kActiveWorkbook, VT_DISPATCH, &active);
  COleDispatchDriver(active).InvokeHelper(excel_dispid::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
  ASSERT_EQ(OpenBooks(), 0);
  // Five bytes that differ from the server's workbook, so the byte comparison below shows the
  // fetch wrote the file anew.
  ASSERT_TRUE(plat::WriteWholeFile(BookPathOf("alice").c_str(), "stale", 5));
  ASSERT_EQ(OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCopyOut, message), 1) << message;
  EXPECT_EQ(FileBytes(BookPathOf("alice")), plat::pw::ServerBytes(book_));
  EXPECT_EQ(OpenBooks(), 1);
}

// Failures return kActiveWorkbookFailure or the store's own error number, with a text starting
// with '*'; such a text passed back to the open is refused as an invalid path.
TEST_F(OperationsTest, ActiveWorkbookStringOrTheFailureWithItsNumber) {
  std::string text;
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer(state_, text), kActiveWorkbookFailure);
  EXPECT_EQ(text, "*No valid datasource.");
  LoginAlice();
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer(state_, text), kActiveWorkbookFailure);
  EXPECT_EQ(text, "*No workbook opened.");

  // A workbook outside the store.
  ASSERT_TRUE(ActivateOpenWorkbook(state_, "C:\\nothing.xlsx") == false);
  OpenWorkbook(state_, "C:\\seed.xlsx");
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer(state_, text), plat::pw::kErrorNotADocument);
  EXPECT_EQ(text, "*" + ErrorText(plat::pw::kErrorNotADocument));

  // A file of the store's working folder that is no document.
  const std::string stray = "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\stray.xlsx";
  // The working folder must exist before the stray file can be written into it.
  std::filesystem::create_directories(DriveC() / "users/user/AppData/Local/GridoraStore/Bridges/alice");
  const std::vector<BYTE> bytes = FileBytes("C:\\seed.xlsx");
  ASSERT_TRUE(plat::WriteWholeFile(stray.c_str(), bytes.data(), bytes.size()));
  OpenWorkbook(state_, stray);
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer(state_, text), kActiveWorkbookFailure);
  EXPECT_EQ(text, "*No document GUID for " + stray + ".");

  std::string message;
  ASSERT_EQ(OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCheckOut, message), 1) << message;
  // A checked-out workbook gives 0 and its document string.
  EXPECT_EQ(GetActiveWorkbookGuidFromPWServer(state_, text), 0);
  EXPECT_EQ(text, bookString_);
}

// Each case checks the book out anew, edits the local file and marks it remembered. Every
// operation completes, clears the remembered document and frees the book. Check-ins send 'edited'
// to the server, frees leave it as it was, and only the leave-copy operations keep the local file.
TEST_F(OperationsTest, EachOperationChangesTheStoreAndForgetsOnlyWhenDone) {
  struct Case {
    int operation;
    bool serverChanged;
    bool localKept;
  };
  const Case cases[] = {
      {kOperateCheckIn, true, false},
      {kOperateCheckInLeaveCopy, true, true},
      {kOperateFree, false, false},
      {kOperateFreeLeaveCopy, false, true},
  };
  LoginAlice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&book_, nullptr, path, 260));
    const std::string local = plat::Utf16ToUtf8(path);
    const std::vector<BYTE> before = plat::pw::ServerBytes(book_);
    ASSERT_TRUE(plat::WriteWholeFile(local.c_str(), "edited", 6));
    state_.rememberedDocument = bookString_;
    // A leading space in the string is tolerated.
    EXPECT_EQ(OperateDocument(state_, " " + bookString_, c.operation), OperateResult::kDone);
    EXPECT_EQ(state_.rememberedDocument, "");
    EXPECT_EQ(plat::pw::StateOf(book_).holder, 0);
    EXPECT_EQ(plat::pw::ServerBytes(book_), c.serverChanged ? BytesOf("edited") : before);
    EXPECT_EQ(PathFileExists(local.c_str()) != FALSE, c.localKept);
    EXPECT_TRUE(TakeBoxes().empty());
    // Kept copies are removed so the next check-out starts without them.
    if (c.localKept) DeleteFile(local.c_str());
    if (!c.serverChanged) plat::pw::SetServerBytes(book_, before);
  }
}

// Each failure returns kFailed and shows one box naming the operation, the document string and the
// store's reason. It leaves both the remembered document and the holder unchanged.
TEST_F(OperationsTest, AFailedOperationShowsWhyAndKeepsTheRememberedDocument) {
  struct Case {
    const char* what;
    int operation;
    const char* failCall;  // injected, or null
    bool bobHolds;
    std::string box;
  };
  const Case cases[] = {
      {"check-in of a document not held", kOperateCheckIn, nullptr, false,
       "Cannot check in " + bookString_ + ": " + ErrorText(plat::pw::kErrorNotHeld) + "."},
      {"free of bob's document", kOperateFree, nullptr, true,
       "Cannot free " + bookString_ + ": " + ErrorText(plat::pw::kErrorHeldByAnother) + "."},
      {"check-in failing in the store", kOperateCheckInLeaveCopy, "aaApi_GUIDCheckInDocumentLeaveCopy", false,
       "Cannot check in " + bookString_ + ": " + ErrorText(plat::pw::kErrorFile) + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::ProcessId process = plat::CreateProcess("EXCEL.EXE");
    // Bob's check-out runs in its own process before alice's scope begins.
    if (c.bobHolds) BobChecksOut();
    plat::ProcessScope scope(process);
    LoginAlice();
    WCHAR path[260] = {};
    // Only the injected case checks out first, so the check-in reaches the store call that
    // FailNext makes fail with a file error.
    if (c.failCall) {
      ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&book_, nullptr, path, 260));
      plat::pw::FailNext(c.failCall, plat::pw::kErrorFile);
    }
    const auto stateBefore = plat::pw::StateOf(book_);
    state_.rememberedDocument = bookString_;
    EXPECT_EQ(OperateDocument(state_, bookString_, c.operation), OperateResult::kFailed);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(state_.rememberedDocument, bookString_);
    EXPECT_EQ(plat::pw::StateOf(book_).holder, stateBefore.holder);
    // Leave the document free for the next case.
    if (stateBefore.holder) {
      plat::ProcessScope bob(plat::CreateProcess("EXCEL.EXE"));
      LoginAs(stateBefore.holder == bob_ ? u"bob" : u"alice", stateBefore.holder == bob_ ? kBobPassword : kAlicePassword);
      aaApi_GUIDFreeDocument(&book_, stateBefore.holder);
    }
    plat::EndProcess(process);
  }
}

// Only a completed operation on the remembered document clears it: a refused string, a cancelled
// login, an unknown operation and a free of another document all keep it.
TEST_F(OperationsTest, RefusedStringsLoginFailuresAndOtherDocumentsKeepTheRememberedDocument) {
  state_.rememberedDocument = bookString_;
  // 'Bridges*' has an empty GUID, so the call stops before any login and reports kRefused.
  EXPECT_EQ(OperateDocument(state_, "Bridges*", kOperateFree), OperateResult::kRefused);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The workbook GUID is empty."});
  ASSERT_TRUE(aaApi_Initialize(1));
  EXPECT_EQ(OperateDocument(state_, bookString_, kOperateFree), OperateResult::kFailed);  // login cancelled
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Failed to login the data source: Bridges."});
  LoginAlice();
  // Nobody holds the deck: freeing it is done, and it is not the remembered one.
  EXPECT_EQ(OperateDocument(state_, "Bridges*" + BracedGuidText(deck_), kOperateFreeLeaveCopy), OperateResult::kDone);
  EXPECT_EQ(OperateDocument(state_, bookString_, 1011), OperateResult::kFailed);  // no such operation
  EXPECT_EQ(state_.rememberedDocument, bookString_);
  EXPECT_EQ(OperateDocument(state_, bookString_, kOperateFreeLeaveCopy), OperateResult::kDone);
  EXPECT_EQ(state_.rememberedDocument, "");
}

// A session this process has open to the string's datasource is activated,
// with its user, instead of a new login.
TEST_F(OperationsTest, AnOpenSessionOfTheDatasourceIsActivatedWithoutADialog) {
  // Alice holds the book in Bridges while bob's session on Tunnels is the current one.
  LoginAlice();
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&book_, nullptr, path, 260));
  LoginAs(u"bob", kBobPassword, u"Tunnels");
  ASSERT_EQ(aaApi_GetCurrentUserId(), bob_);
  const std::size_t logins = user_->LoginsSeen().size();
  // The operation switches to the Bridges session: no new login is seen, and alice is the current
  // user afterwards.
  EXPECT_EQ(OperateDocument(state_, bookString_, kOperateCheckIn), OperateResult::kDone);
  EXPECT_EQ(user_->LoginsSeen().size(), logins);
  EXPECT_EQ(aaApi_GetCurrentUserId(), alice_);
  EXPECT_EQ(plat::pw::StateOf(book_).holder, 0);
  EXPECT_TRUE(TakeBoxes().empty());
}

// The office auto-login preference prefills the dialog only when its datasource matches the
// string's, ignoring case: 'bridges' gives alice and her password, 'Tunnels' an empty dialog. The
// dialog is shown once either way.
TEST_F(OperationsTest, TheLoginUsesTheOfficePreferenceOnlyForItsOwnDatasource) {
  struct Case {
    std::u16string preferred;
    std::u16string user;  // prefilled in the dialog
  };
  const Case cases[] = {{u"bridges", u"alice"}, {u"Tunnels", u""}};
  for (const Case& c : cases) {
    const plat::ProcessId process = plat::CreateProcess("EXCEL.EXE");
    plat::ProcessScope scope(process);
    *user_ = plat::pw::ScriptedStoreUser{};
    plat::pw::SetAutoLoginPreference(u"MicrosoftOffice", 3, c.preferred, u"alice", kAlicePassword);
    ASSERT_TRUE(aaApi_Initialize(1));
    user_->QueueLogin({});
    std::string message;
    // The result is not checked; only the login the open asked for matters here.
    OpenWorkbookFromPWDatasource(state_, bookString_, kFetchCopyOut, message);
    ASSERT_EQ(user_->LoginsSeen().size(), 1u);
    EXPECT_EQ(user_->LoginsSeen()[0].datasource, u"Bridges");
    EXPECT_EQ(user_->LoginsSeen()[0].user, c.user);
    EXPECT_EQ(user_->LoginsSeen()[0].password, c.user.empty() ? u"" : kAlicePassword);
    TakeBoxes();
    plat::EndProcess(process);
  }
}

}  // namespace
