// Check-out, copy-out, check-in and free by the holder and by another user,
// with the local file and the server copy after each.
#include <gtest/gtest.h>

#include <optional>

#include "platform/pw/pw_errors.h"
#include "platform/win/processes.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;
using gridora::testing::StoreTest;

// The deck's state before the operation runs. CopiedByAlice means alice has a copy-out whose local
// file no longer matches the server.
enum class Start { Free, HeldByAlice, HeldByBob, CopiedByAlice };
// FreeBobs frees the deck under Bob's user id while alice is the one logged in. The other
// operations act as the current user.
enum class Op { CheckOut, CopyOut, CheckIn, CheckInLeaveCopy, Free, FreeLeaveCopy, FreeBobs };
// The expected holder of the deck. IdOf maps Nobody to 0, the holder value of a free document.
enum class Who { Nobody, Alice, Bob };

class DocumentMatrixTest : public StoreTest {
 protected:
  // Alice works in the shell process, Bob in one of his own.
  void Prepare(Start start) {
    // Bob gets his own process and login whatever the start state, so every case runs with two
    // sessions. Only HeldByBob also checks the deck out for him.
    bobProcess_ = plat::CreateProcess("bob.exe");
    {
      plat::ProcessScope asBob(bobProcess_);
      LoginAs(u"bob", kBobPassword);
      if (start == Start::HeldByBob) {
        WCHAR path[260] = {};
        ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
        // Each edit writes text the server never had, so the checks can tell a kept local file
        // apart from a fresh fetch.
        Edit(DeckPathOf("bob"), "bob edit");
      }
    }
    LoginAs(u"alice", kAlicePassword);
    WCHAR path[260] = {};
    if (start == Start::HeldByAlice) {
      ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
      Edit(DeckPathOf("alice"), "alice edit");
    }
    if (start == Start::CopiedByAlice) {
      ASSERT_TRUE(aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260));
      Edit(DeckPathOf("alice"), "stale copy");
    }
  }

  static void Edit(const std::string& path, std::string_view text) {
    ASSERT_TRUE(plat::WriteWholeFile(path.c_str(), text.data(), text.size()));
  }

  // Runs one operation on the deck. Only the two fetching operations receive the path buffer, and
  // always with a size of 260.
  BOOL Run(Op op, WCHAR* path) {
    switch (op) {
      case Op::CheckOut: return aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260);
      case Op::CopyOut: return aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260);
      case Op::CheckIn: return aaApi_GUIDCheckInDocument(&deck_);
      case Op::CheckInLeaveCopy: return aaApi_GUIDCheckInDocumentLeaveCopy(&deck_);
      case Op::Free: return aaApi_GUIDFreeDocument(&deck_, aaApi_GetCurrentUserId());
      case Op::FreeLeaveCopy: return aaApi_GUIDFreeDocumentLeaveCopy(&deck_, aaApi_GetCurrentUserId());
      case Op::FreeBobs: return aaApi_GUIDFreeDocument(&deck_, bob_);
    }
    // Reached only for an Op value outside the enumerators.
    return FALSE;
  }

  LONG IdOf(Who who) const { return who == Who::Alice ? alice_ : who == Who::Bob ? bob_ : 0; }

  plat::ProcessId bobProcess_ = 0;
};

// Each case names a start state, an operation and the expected error, holder, alice's local file,
// server bytes and copy-out record. The server keeps "server v1" unless alice checks her edit in.
TEST_F(DocumentMatrixTest, EachOperationFromEachState) {
  struct Case {
    Start start;
    Op op;
    LONG error;  // 0: the call succeeds
    Who holder;
    std::optional<std::string> aliceFile;  // unset: no local file
    std::string server;
    bool aliceCopyOut;
  };
  const Case cases[] = {
      {Start::Free, Op::CheckOut, 0, Who::Alice, "server v1", "server v1", false},
      {Start::Free, Op::CopyOut, 0, Who::Nobody, "server v1", "server v1", true},
      {Start::Free, Op::CheckIn, plat::pw::kErrorNotHeld, Who::Nobody, std::nullopt, "server v1", false},
      {Start::Free, Op::CheckInLeaveCopy, plat::pw::kErrorNotHeld, Who::Nobody, std::nullopt, "server v1", false},
      {Start::Free, Op::Free, 0, Who::Nobody, std::nullopt, "server v1", false},
      {Start::Free, Op::FreeLeaveCopy, 0, Who::Nobody, std::nullopt, "server v1", false},
      // The holder's repeated check-out keeps the edited local file.
      {Start::HeldByAlice, Op::CheckOut, 0, Who::Alice, "alice edit", "server v1", false},
      {Start::HeldByAlice, Op::CopyOut, plat::pw::kErrorOwnCheckedOutCopy, Who::Alice, "alice edit", "server v1", false},
      {Start::HeldByAlice, Op::CheckIn, 0, Who::Nobody, std::nullopt, "alice edit", false},
      {Start::HeldByAlice, Op::CheckInLeaveCopy, 0, Who::Nobody, "alice edit", "alice edit", true},
      {Start::HeldByAlice, Op::Free, 0, Who::Nobody, std::nullopt, "server v1", false},
      {Start::HeldByAlice, Op::FreeLeaveCopy, 0, Who::Nobody, "alice edit", "server v1", true},
      {Start::HeldByBob, Op::CheckOut, plat::pw::kErrorHeldByAnother, Who::Bob, std::nullopt, "server v1", false},
      {Start::HeldByBob, Op::CopyOut, 0, Who::Bob, "server v1", "server v1", true},
      {Start::HeldByBob, Op::CheckIn, plat::pw::kErrorHeldByAnother, Who::Bob, std::nullopt, "server v1", false},
      {Start::HeldByBob, Op::CheckInLeaveCopy, plat::pw::kErrorHeldByAnother, Who::Bob, std::nullopt, "server v1",
       false},
      {Start::HeldByBob, Op::Free, plat::pw::kErrorHeldByAnother, Who::Bob, std::nullopt, "server v1", false},
      {Start::HeldByBob, Op::FreeBobs, 0, Who::Nobody, std::nullopt, "server v1", false},
      // A check-out replaces a copy-out's file; a copy-out refreshes it.
      {Start::CopiedByAlice, Op::CheckOut, 0, Who::Alice, "server v1", "server v1", false},
      {Start::CopiedByAlice, Op::CopyOut, 0, Who::Nobody, "server v1", "server v1", true},
      {Start::CopiedByAlice, Op::CheckIn, plat::pw::kErrorNotHeld, Who::Nobody, "stale copy", "server v1", true},
      {Start::CopiedByAlice, Op::Free, 0, Who::Nobody, "stale copy", "server v1", true},
  };
  // Every case starts from a fresh store and processes, so no state carries over from one case to
  // the next.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    TearDown();
    SetUp();
    Prepare(c.start);
    // The canary shows that the buffer stays untouched when a call fails or fetches nothing.
    WCHAR path[260] = u"canary";
    const BOOL result = Run(c.op, path);
    EXPECT_EQ(result, c.error == 0 ? TRUE : FALSE);
    if (c.error != 0) {
      EXPECT_EQ(aaApi_GetLastErrorId(), c.error);
    }
    // Only a successful check-out or copy-out writes alice's local path into the buffer.
    const bool fetched = result && (c.op == Op::CheckOut || c.op == Op::CopyOut);
    EXPECT_EQ(plat::Utf16ToUtf8(path), fetched ? DeckPathOf("alice") : "canary");
    const auto state = plat::pw::StateOf(deck_);
    EXPECT_EQ(state.holder, IdOf(c.holder));
    // heldPath is the holder's own local path, and empty when the deck is free.
    EXPECT_EQ(state.heldPath, c.holder == Who::Alice ? DeckPathOf("alice")
                              : c.holder == Who::Bob ? DeckPathOf("bob") : "");
    const bool aliceFileThere = PathFileExists(DeckPathOf("alice").c_str());
    EXPECT_EQ(aliceFileThere, c.aliceFile.has_value());
    // A case without a local file expects empty bytes, which is what FileBytes is compared against
    // for a missing file.
    EXPECT_EQ(FileBytes(DeckPathOf("alice")), BytesOf(c.aliceFile.value_or("")));
    EXPECT_EQ(plat::pw::ServerBytes(deck_), BytesOf(c.server));
    // A copy-out counts only if it is recorded for alice at her deck path.
    const bool copied = std::any_of(state.copyOuts.begin(), state.copyOuts.end(), [&](const auto& copy) {
      return copy.user == alice_ && copy.path == DeckPathOf("alice");
    });
    EXPECT_EQ(copied, c.aliceCopyOut);
  }
}

using DocumentTest = StoreTest;

// The buffer is two characters longer than the path and filled with '#'. With path length n, a
// size of n leaves no room for the zero, so the call fails: it writes nothing, checks nothing out
// and creates no file. With size n+1 the call writes n characters and a zero, so buffer[n+1] is
// still '#'. Fetching the checked-out name follows the same size rule.
TEST_F(DocumentTest, APathLongerThanTheBufferFailsAndChangesNothing) {
  LoginAs(u"alice", kAlicePassword);
  const std::u16string local = plat::Utf8ToUtf16(DeckPathOf("alice"));
  std::vector<WCHAR> buffer(local.size() + 2, u'#');
  const LONG exact = static_cast<LONG>(local.size());  // no room for the zero
  EXPECT_FALSE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, buffer.data(), exact));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBuffer);
  EXPECT_EQ(buffer.front(), u'#');
  EXPECT_EQ(plat::pw::StateOf(deck_).holder, 0);
  EXPECT_FALSE(PathFileExists(DeckPathOf("alice").c_str()));

  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, buffer.data(), exact + 1));
  EXPECT_EQ(std::u16string(buffer.data()), local);
  EXPECT_EQ(buffer[local.size() + 1], u'#');
  std::fill(buffer.begin(), buffer.end(), u'#');
  EXPECT_FALSE(aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, buffer.data(), exact));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBuffer);
  EXPECT_EQ(buffer.front(), u'#');
  ASSERT_TRUE(aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, buffer.data(), exact + 1));
  EXPECT_EQ(std::u16string(buffer.data()), local);
}

// Each name query succeeds only for what alice actually has. A copy-out gives a copied-out name
// but not a checked-out one.
TEST_F(DocumentTest, LocalFileNamesFollowWhatThisUserHas) {
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  EXPECT_FALSE(aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, path, 260));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotHeld);
  EXPECT_FALSE(aaApi_GUIDGetDocumentCopiedOutFileName(&deck_, path, 260));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotCopiedOut);
  ASSERT_TRUE(aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260));
  WCHAR copied[260] = {};
  ASSERT_TRUE(aaApi_GUIDGetDocumentCopiedOutFileName(&deck_, copied, 260));
  EXPECT_EQ(std::u16string(copied), std::u16string(path));
  EXPECT_FALSE(aaApi_GUIDGetDocumentCheckedOutFileName(&deck_, path, 260));
}

TEST_F(DocumentTest, DocumentsOfAnotherDatasourceAreUnknown) {
  const LONG folder = plat::pw::AddFolder(tunnels_, 0, u"Shafts");
  const GUID shaft = plat::pw::AddDocument(folder, u"shaft.xlsx", BytesOf("shaft"));
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  // No document was ever added with this GUID.
  const GUID unknown = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // A document from another datasource, a GUID the store never issued and a null pointer all fail
  // the same way, as unknown documents.
  for (const GUID* document : {&shaft, &unknown, static_cast<const GUID*>(nullptr)}) {
    EXPECT_FALSE(aaApi_GUIDCheckOutDocument(document, nullptr, path, 260));
    EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorUnknownDocument);
  }
  EXPECT_EQ(plat::pw::StateOf(shaft).holder, 0);
}

}  // namespace
