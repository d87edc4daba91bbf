// Which documents a local file is.
#include <gtest/gtest.h>

#include "platform/pw/pw_errors.h"
#include "platform/win/processes.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;
using DocumentFilesTest = gridora::testing::StoreTest;

// Sets up four kinds of file for alice: the deck she checked out, the pier she copied out, a
// leftover file in her working folder that no document records, and a file outside the store's
// folders. Each is then looked up by name.
TEST_F(DocumentFilesTest, HeldCopiedLeftoverAndForeignFiles) {
  const GUID pier = plat::pw::AddDocument(deckFolder_, u"pier.xlsx", BytesOf("pier"));
  const std::string leftover = "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\old.xlsx";
  const std::string foreign = "C:\\Work\\deck.xlsx";
  const std::string pierPath =
      "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\Projects\\Deck\\pier.xlsx";
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  ASSERT_TRUE(aaApi_GUIDCopyOutDocument(&pier, nullptr, path, 260));
  // A copy-out left behind after its document was checked in and freed.
  ASSERT_TRUE(plat::WriteWholeFile(leftover.c_str(), "x", 1));

  struct Case {
    std::string file;
    LONG result;
    std::vector<GUID> guids;
  };
  const std::string lower = plat::ToLowerAscii(DeckPathOf("alice"));
  const Case cases[] = {
      {DeckPathOf("alice"), 0, {deck_}},
      {lower, 0, {deck_}},  // names compare without regard to case
      {pierPath, 0, {pier}},
      {leftover, 0, {}},
      {foreign, plat::pw::kErrorNotADocument, {}},
      {DeckPathOf("bob"), 0, {}},  // below the working folder, nobody's copy
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The out-pointer and count start as junk values, so the test sees that the call writes both
    // even when nothing matches. A miss gives a zero count and a null array.
    GUID* guids = reinterpret_cast<GUID*>(0x1);
    LONG count = -1;
    EXPECT_EQ(aaApi_GetDocGuidsFromFileName(&guids, &count, plat::Utf8ToUtf16(c.file).c_str()), c.result);
    ASSERT_EQ(count, static_cast<LONG>(c.guids.size()));
    if (c.guids.empty()) {
      EXPECT_EQ(guids, nullptr);
      continue;
    }
    EXPECT_EQ(guids[0], c.guids[0]);
    // The returned array holds count GUIDs followed by GUID_NULL, so guids[count] is its
    // terminator. It belongs to the store and goes back through aaApi_Free.
    EXPECT_EQ(guids[count], GUID_NULL);
    EXPECT_TRUE(aaApi_Free(guids));
  }
  // The last error still names the foreign file's failure, because the successful lookups after it
  // did not reset it.
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotADocument);
  EXPECT_EQ(std::u16string(aaApi_GetLastErrorDetail()), plat::pw::ErrorTextOf(plat::pw::kErrorNotADocument));
}

// Bob copies the deck out from his own process. Alice then looks up Bob's file three ways: with no
// session it fails as not initialised, with a Tunnels session the file is not a document, and only
// a Bridges session finds the deck.
TEST_F(DocumentFilesTest, AnotherUsersCopyIsFoundInTheSameDatasourceOnly) {
  const auto bob = plat::CreateProcess("bob.exe");
  {
    plat::ProcessScope asBob(bob);
    LoginAs(u"bob", kBobPassword);
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260));
  }
  const std::u16string bobsCopy = plat::Utf8ToUtf16(DeckPathOf("bob"));
  GUID* guids = nullptr;
  LONG count = 0;
  EXPECT_EQ(aaApi_GetDocGuidsFromFileName(&guids, &count, bobsCopy.c_str()), plat::pw::kErrorNotInitialized);
  LoginAs(u"alice", kAlicePassword, u"Tunnels");
  EXPECT_EQ(aaApi_GetDocGuidsFromFileName(&guids, &count, bobsCopy.c_str()), plat::pw::kErrorNotADocument);
  LoginAs(u"alice", kAlicePassword, u"Bridges");
  ASSERT_EQ(aaApi_GetDocGuidsFromFileName(&guids, &count, bobsCopy.c_str()), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(guids[0], deck_);
  EXPECT_TRUE(aaApi_Free(guids));
}

}  // namespace
