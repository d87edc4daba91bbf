// The document selection dialog: the block the caller filled as the dialog
// saw it, and the results of each mode.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/byte_order.h"
#include "platform/pw/pw_errors.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;

constexpr const char* kTemp = "C:\\users\\user\\AppData\\Local\\Temp\\";

// Every test also gets a second document, the pier, beside the deck, so a selection can hold two
// documents.
class DocumentSelectTest : public gridora::testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    pier_ = plat::pw::AddDocument(deckFolder_, u"pier.xlsx", BytesOf("pier v1"));
  }

  // Collects the file names from the block's null-terminated array of wide strings. A null array
  // gives an empty list.
  static std::vector<std::string> FileNames(const AADOCSELECT_PARAM& block) {
    std::vector<std::string> names;
    for (WCHAR** at = block.fileNames; at && *at; ++at) names.push_back(plat::Utf16ToUtf8(*at));
    return names;
  }

  // Collects GUIDs up to the GUID_NULL terminator, and stops at once on a null array.
  static std::vector<GUID> Guids(const AADOCSELECT_PARAM& block) {
    std::vector<GUID> guids;
    for (const GUID* at = block.guids; at && !(*at == GUID_NULL); ++at) guids.push_back(*at);
    return guids;
  }

  GUID pier_{};
};

// In each case alice picks the deck and the pier. The test then checks what the dialog was shown,
// the arrays it returned, the deck's local file and any copy-out it recorded.
TEST_F(DocumentSelectTest, EachModeGivesItsArrays) {
  const std::string alicePier =
      "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\Projects\\Deck\\pier.xlsx";
  struct Case {
    const char* what;
    DWORD flags;
    DWORD flags2;
    LONG exportMode;
    std::vector<const GUID*> guids;  // made afresh for each case
    std::vector<std::string> files;
    bool copiedOut;  // the documents are recorded as alice's copy-outs
  };
  const Case cases[] = {
      {"GUIDs, nothing fetched", AADOCSEL_GUIDS, 0, 0, {&deck_, &pier_}, {}, false},
      {"local files", AADOCSEL_LOCAL_FILES, 0, 0, {}, {DeckPathOf("alice"), alicePier}, true},
      {"one local file", AADOCSEL_LOCAL_FILES, AADOCSEL_SINGLE_DOCUMENT, 0, {}, {DeckPathOf("alice")}, true},
      {"exports", AADOCSEL_LOCAL_FILES | AADOCSEL_EXPORT, AADOCSEL_SINGLE_DOCUMENT, 1, {},
       {std::string(kTemp) + "deck.xlsx"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // TearDown followed by SetUp gives each case a fresh store, so copy-outs and files from one
    // case do not count in the next.
    TearDown();
    SetUp();
    LoginAs(u"alice", kAlicePassword);
    // The pier's path is queued in different case from how it was stored, yet the modes that
    // return two documents still return the pier.
    user_->QueueSelection({u"Projects\\Deck\\deck.xlsx", u"projects\\deck\\PIER.xlsx"});
    AADOCSELECT_PARAM block{};
    block.flags = c.flags;
    block.flags2 = c.flags2;
    block.exportMode = c.exportMode;
    ASSERT_EQ(aaApi_DocumentSelectDlg(nullptr, &block), 1);

    ASSERT_EQ(user_->SelectionsSeen().size(), 1u);
    const auto& seen = user_->SelectionsSeen()[0];
    EXPECT_EQ(seen.datasource, u"Bridges");
    ASSERT_EQ(seen.documents.size(), 2u);
    EXPECT_EQ(seen.documents[0].folderPath, u"Projects\\Deck");
    EXPECT_EQ(seen.documents[0].fileName, u"deck.xlsx");
    // The dialog saw the caller's block: three words set, every other byte zero.
    std::array<BYTE, sizeof(AADOCSELECT_PARAM)> expected{};
    plat::le::PutUInt(expected, 0, c.flags, 4);
    plat::le::PutUInt(expected, 4, c.flags2, 4);
    // In the expected bytes, exportMode is placed at offset 64, after flags at 0 and flags2 at 4.
    // If the block's layout moves any of these fields, the comparison fails.
    plat::le::PutUInt(expected, 64, static_cast<DWORD>(c.exportMode), 4);
    EXPECT_EQ(seen.request, expected);

    std::vector<GUID> guids;
    for (const GUID* guid : c.guids) guids.push_back(*guid);
    EXPECT_EQ(Guids(block), guids);
    EXPECT_EQ(FileNames(block), c.files);
    // A returned GUID array holds exactly one GUID_NULL, directly after the chosen documents.
    if (block.guids) {
      EXPECT_EQ(block.guids[c.guids.size()], GUID_NULL);
    }
    // Checks the first returned file, or alice's deck path when no file is returned. It holds the
    // server bytes only when a file was fetched, and in the GUIDs case nothing is written there.
    EXPECT_EQ(FileBytes(c.files.empty() ? DeckPathOf("alice") : c.files[0]),
              c.files.empty() ? std::vector<BYTE>{} : BytesOf("server v1"));
    // Only the local-files modes record a copy-out for alice. Exports and the GUIDs mode record
    // none, and no mode checks the deck out.
    EXPECT_EQ(plat::pw::StateOf(deck_).copyOuts.size(), c.copiedOut ? 1u : 0u);
    EXPECT_EQ(plat::pw::StateOf(deck_).holder, 0);
    // Both arrays go back through aaApi_Free, which accepts a null array as well.
    EXPECT_TRUE(aaApi_Free(block.guids));
    EXPECT_TRUE(aaApi_Free(block.fileNames));
  }
}

// Exporting the same document twice gives two files in the temp folder. The second gets " (2)"
// before its extension and does not overwrite the first.
TEST_F(DocumentSelectTest, EveryExportIsAFreshFile) {
  LoginAs(u"alice", kAlicePassword);
  std::vector<std::string> exported;
  for (int i = 0; i < 2; ++i) {
    user_->QueueSelection({u"Projects\\Deck\\deck.xlsx"});
    AADOCSELECT_PARAM block{};
    block.flags = AADOCSEL_LOCAL_FILES | AADOCSEL_EXPORT;
    ASSERT_EQ(aaApi_DocumentSelectDlg(nullptr, &block), 1);
    exported.push_back(FileNames(block).at(0));
    aaApi_Free(block.fileNames);
  }
  EXPECT_EQ(exported, (std::vector<std::string>{std::string(kTemp) + "deck.xlsx", std::string(kTemp) + "deck (2).xlsx"}));
}

// When alice holds the deck, selecting it as a local file returns her checked-out path and leaves
// her edit in place, without fetching the server copy over it.
TEST_F(DocumentSelectTest, AHeldDocumentGivesTheHoldersFileUntouched) {
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  ASSERT_TRUE(plat::WriteWholeFile(DeckPathOf("alice").c_str(), "edit", 4));
  user_->QueueSelection({u"Projects\\Deck\\deck.xlsx"});
  AADOCSELECT_PARAM block{};
  block.flags = AADOCSEL_LOCAL_FILES;
  ASSERT_EQ(aaApi_DocumentSelectDlg(nullptr, &block), 1);
  EXPECT_EQ(FileNames(block), std::vector<std::string>{DeckPathOf("alice")});
  EXPECT_EQ(FileBytes(DeckPathOf("alice")), BytesOf("edit"));
  EXPECT_TRUE(aaApi_Free(block.fileNames));
}

// Without a login the call fails as not initialised and never shows the dialog. After a login, a
// cancelled dialog fails as cancelled and leaves both arrays null, so the cancelled dialog is the
// only selection seen.
TEST_F(DocumentSelectTest, CancelOrNoSessionGivesZeroAndNoArrays) {
  AADOCSELECT_PARAM block{};
  block.flags = AADOCSEL_GUIDS;
  EXPECT_EQ(aaApi_DocumentSelectDlg(nullptr, &block), 0);
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotInitialized);
  LoginAs(u"alice", kAlicePassword);
  user_->QueueSelectionCancel();
  EXPECT_EQ(aaApi_DocumentSelectDlg(nullptr, &block), 0);
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorCancelled);
  EXPECT_EQ(block.guids, nullptr);
  EXPECT_EQ(block.fileNames, nullptr);
  EXPECT_EQ(user_->SelectionsSeen().size(), 1u);
}

}  // namespace
