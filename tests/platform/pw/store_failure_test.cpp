// A call that fails on its way, injected or from a full disk, leaves the
// database, the vault and the local files byte for byte as they were.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "platform/pw/pw_errors.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;
using gridora::testing::FilesBelow;

class StoreFailureTest : public gridora::testing::StoreTest {
 protected:
  // Checks the deck out to the session's user and overwrites alice's local copy with the four
  // bytes of "edit". A following check-in or free then has a changed file to place or discard. It
  // needs an open session as alice, because the path it writes is alice's.
  void HoldDeckWithEdit() {
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
    ASSERT_TRUE(plat::WriteWholeFile(DeckPathOf("alice").c_str(), "edit", 4));
  }
};

// How a case makes its call fail: the commit of the database refused, a full
// disk, or one step of putting the file in place.
enum class Cause { Injected, DiskFull, Write, Sync, Rename, SyncFolder };

// The enum's value indexes the array, so the names must follow the enum's declaration order. Any
// new Cause needs its label at the same position.
const char* NameOf(Cause cause) {
  static const char* const names[] = {"injected", "disk full", "write", "sync", "rename", "folder sync"};
  return names[static_cast<int>(cause)];
}

// Arms one failure before a call. Injected makes the named call fail with kErrorFile. DiskFull
// makes file writes fail with ERROR_DISK_FULL until it is set back to ERROR_SUCCESS. The others
// fail one step of placing a file. The call name is used only by Injected.
void Inject(Cause cause, const char* call) {
  switch (cause) {
    case Cause::Injected: plat::pw::FailNext(call, plat::pw::kErrorFile); return;
    case Cause::DiskFull: plat::SetFileWriteFailure(ERROR_DISK_FULL); return;
    case Cause::Write: plat::pw::FailNextFileStep(plat::pw::FileStep::Write); return;
    case Cause::Sync: plat::pw::FailNextFileStep(plat::pw::FileStep::Sync); return;
    case Cause::Rename: plat::pw::FailNextFileStep(plat::pw::FileStep::Rename); return;
    case Cause::SyncFolder: plat::pw::FailNextFileStep(plat::pw::FileStep::SyncFolder); return;
  }
}

// Both tests loop over these steps, in this order.
constexpr Cause kFileSteps[] = {Cause::Write, Cause::Sync, Cause::Rename, Cause::SyncFolder};

TEST_F(StoreFailureTest, AFailedCallChangesNothingOnDisk) {
  struct Case {
    const char* call;
    bool holdFirst;
    Cause cause;
  };
  // holdFirst is set for the calls that need the deck already held by alice with a changed local
  // file: the check-ins, the frees and the file-name lookups.
  std::vector<Case> cases = {
      {"aaApi_GUIDCheckOutDocument", false, Cause::Injected},
      {"aaApi_GUIDCheckOutDocument", false, Cause::DiskFull},
      {"aaApi_GUIDCopyOutDocument", false, Cause::Injected},
      {"aaApi_GUIDCopyOutDocument", false, Cause::DiskFull},
      {"aaApi_GUIDCheckInDocument", true, Cause::Injected},
      {"aaApi_GUIDCheckInDocument", true, Cause::DiskFull},
      {"aaApi_GUIDCheckInDocumentLeaveCopy", true, Cause::Injected},
      {"aaApi_GUIDFreeDocument", true, Cause::Injected},
      {"aaApi_GUIDFreeDocumentLeaveCopy", true, Cause::Injected},
      {"aaApi_GUIDGetDocumentCheckedOutFileName", true, Cause::Injected},
      {"aaApi_GetDocGuidsFromFileName", true, Cause::Injected},
      {"aaApi_DocumentSelectDlg", false, Cause::Injected},
      {"aaApi_DocumentSelectDlg", false, Cause::DiskFull},
  };
  // Each step of placing a file, for each call that places one.
  for (const Cause step : kFileSteps) {
    // The 13 cases listed above plus 4 steps times these 4 calls give 29 runs.
    cases.push_back({"aaApi_GUIDCheckOutDocument", false, step});
    cases.push_back({"aaApi_GUIDCopyOutDocument", false, step});
    cases.push_back({"aaApi_GUIDCheckInDocument", true, step});
    cases.push_back({"aaApi_GUIDCheckInDocumentLeaveCopy", true, step});
  }
  WCHAR path[260] = {};
  const std::u16string deckPath = plat::Utf8ToUtf16(DeckPathOf("alice"));
  // Cases choose their call by name. A name that is missing here makes at() throw
  // std::out_of_range instead of failing an expectation.
  const std::map<std::string, std::function<BOOL()>> calls = {
      {"aaApi_GUIDCheckOutDocument", [&] { return aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260); }},
      {"aaApi_GUIDCopyOutDocument", [&] { return aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260); }},
      {"aaApi_GUIDCheckInDocument", [&] { return aaApi_GUIDCheckInDocument(&deck_); }},
      {"aaApi_GUIDCheckInDocumentLeaveCopy", [&] { return aaApi_GUIDCheckInDocumentLeaveCopy(&deck_); }},
      {"aaApi_GUIDFreeDocument", [&] { return aaApi_GUIDFreeDocument(&deck_, alice_); }},
      {"aaApi_GUIDFreeDocumentLeaveCopy", [&] { return aaApi_GUIDFreeDocumentLeaveCopy(&deck_, alice_); }},
      {"aaApi_GUIDGetDocumentCheckedOutFileName",
       [&] { return aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, path, 260); }},
      {"aaApi_GetDocGuidsFromFileName",
       [&] {
         GUID* guids = nullptr;
         LONG count = 0;
         // Only a result of 0 counts as success, and the GUID array is handed to aaApi_Free
         // whatever the result.
         const LONG result = aaApi_GetDocGuidsFromFileName(&guids, &count, deckPath.c_str());
         aaApi_Free(guids);
         return result == 0 ? TRUE : FALSE;
       }},
      // Local files of the chosen documents: copy-outs, which write.
      {"aaApi_DocumentSelectDlg",
       [&] {
         // The answer is queued before the dialog opens, which then picks the deck by its
         // datasource-relative path.
         user_->QueueSelection({u"Projects\\Deck\\deck.xlsx"});
         AADOCSELECT_PARAM block{};
         block.flags = AADOCSEL_LOCAL_FILES;
         const LONG result = aaApi_DocumentSelectDlg(nullptr, &block);
         aaApi_Free(block.fileNames);
         return result == 1 ? TRUE : FALSE;
       }},
  };
  // Each run rebuilds the machine and store, logs in, optionally holds the deck, snapshots drive
  // C, fails the call, compares, and finally retries.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << " " << NameOf(c.cause));
    // TearDown then SetUp give each case a fresh machine and store. One case's files or leftover
    // seam cannot reach the next.
    TearDown();
    SetUp();
    LoginAs(u"alice", kAlicePassword);
    if (c.holdFirst) HoldDeckWithEdit();
    // The snapshot is taken after login and holding, so the comparison covers only what the
    // failing call did.
    const auto before = FilesBelow(DriveC());
    Inject(c.cause, c.call);
    EXPECT_FALSE(calls.at(c.call)());
    EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorFile);
    // The disk-full seam stays armed until it is cleared. Clearing it here lets the comparison and
    // the retry see an unfailing disk. The retry succeeding shows that every cause failed just
    // this one call.
    plat::SetFileWriteFailure(ERROR_SUCCESS);
    EXPECT_EQ(FilesBelow(DriveC()), before);
    // Only the one call failed: the same call now does its work.
    EXPECT_TRUE(calls.at(c.call)());
  }
}

// A document is added with its content or not at all: whichever step fails,
// no row names a file the vault lacks and no file is left behind.
TEST_F(StoreFailureTest, AFailedAddLeavesNeitherRowNorFile) {
  // The causes are the four file steps, then an injected failure of "AddDocuments", then a full
  // disk. That makes six attempts on the same store, each with its own snapshot.
  std::vector<Cause> causes(std::begin(kFileSteps), std::end(kFileSteps));
  causes.push_back(Cause::Injected);
  causes.push_back(Cause::DiskFull);
  for (const Cause cause : causes) {
    SCOPED_TRACE(NameOf(cause));
    const auto before = FilesBelow(DriveC());
    Inject(cause, "AddDocuments");
    const plat::pw::NewDocument batch[] = {{u"a.xlsx", BytesOf("a")}, {u"b.xlsx", BytesOf("b")}};
    EXPECT_THROW(plat::pw::AddDocuments(deckFolder_, batch), plat::pw::StoreError);
    plat::SetFileWriteFailure(ERROR_SUCCESS);
    EXPECT_EQ(FilesBelow(DriveC()), before);
  }
  // Adding "a.xlsx" still works after all six refusals, and it returns its bytes. So none of the
  // failed batches left a row or file claiming that name.
  const GUID added = plat::pw::AddDocument(deckFolder_, u"a.xlsx", BytesOf("a"));
  EXPECT_EQ(plat::pw::ServerBytes(added), BytesOf("a"));
}

TEST_F(StoreFailureTest, AnInjectedLoginFailureOpensNoSession) {
  ASSERT_TRUE(aaApi_Initialize(1));
  // The failure is armed before the login is queued, so even the right password is refused with
  // kErrorBadLogin.
  plat::pw::FailNext("aaApi_LoginDlg", plat::pw::kErrorBadLogin);
  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  WCHAR buffer[257] = {};
  EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBadLogin);
  // No active datasource and an untouched, empty buffer show that no session was opened.
  EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
  EXPECT_EQ(std::u16string(buffer), u"");
}

}  // namespace
