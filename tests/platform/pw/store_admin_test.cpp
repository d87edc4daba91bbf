// Setting up the store: names Windows could not use are refused, and a refused
// call adds nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/pw/store_listing.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::BytesOf;
using StoreAdminTest = gridora::testing::StoreTest;

TEST_F(StoreAdminTest, NamesWindowsCannotUseAreRefused) {
  const std::u16string refused[] = {
      u"", u".", u"..", u"a\\b", u"a/b", u"a:b", u"a*b", u"a?b", u"a\"b", u"a<b", u"a>b", u"a|b",
      u"tab\there", u"trailing.", u"trailing ", std::u16string(256, u'n'),
  };
  for (const auto& name : refused) {
    SCOPED_TRACE(plat::Utf16ToUtf8(name));
    EXPECT_THROW(plat::pw::AddDatasource(name), plat::pw::StoreError);
    EXPECT_THROW(plat::pw::AddUser(name, u"pw"), plat::pw::StoreError);
    EXPECT_THROW(plat::pw::AddFolder(bridges_, 0, name), plat::pw::StoreError);
    EXPECT_THROW(plat::pw::AddDocument(deckFolder_, name, {}), plat::pw::StoreError);
  }
  // Names are otherwise free text: quotes and SQL go in as data.
  EXPECT_NO_THROW(plat::pw::AddFolder(bridges_, 0, u"it's'); DROP TABLE documents; --"));
  EXPECT_NO_THROW(plat::pw::StateOf(deck_));
}

TEST_F(StoreAdminTest, ARefusedBatchAddsNoDocument) {
  const auto before = gridora::testing::FilesBelow(DriveC());
  const plat::pw::NewDocument batch[] = {{u"good.xlsx", BytesOf("good")}, {u"bad|name.xlsx", BytesOf("bad")}};
  EXPECT_THROW(plat::pw::AddDocuments(deckFolder_, batch), plat::pw::StoreError);
  // The same name twice in a folder fails inside the transaction.
  const plat::pw::NewDocument twice[] = {{u"new.xlsx", BytesOf("a")}, {u"NEW.xlsx", BytesOf("b")}};
  EXPECT_THROW(plat::pw::AddDocuments(deckFolder_, twice), plat::pw::StoreError);
  EXPECT_EQ(gridora::testing::FilesBelow(DriveC()), before);
}

TEST_F(StoreAdminTest, DocumentsFromFilesKeepTheirNameAndBytes) {
  ASSERT_TRUE(CreateDirectory("C:\\Work", nullptr));
  ASSERT_TRUE(plat::WriteWholeFile("C:\\Work\\pier.xlsx", "pier bytes", 10));
  const GUID pier = plat::pw::AddDocumentFromFile(deckFolder_, "C:\\Work\\pier.xlsx");
  EXPECT_FALSE(pier == deck_);
  EXPECT_EQ((pier.Data3 & 0xF000), 0x4000);  // a random GUID
  EXPECT_EQ(plat::pw::ServerBytes(pier), BytesOf("pier bytes"));
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCopyOutDocument(&pier, nullptr, path, 260));
  EXPECT_EQ(plat::Utf16ToUtf8(path),
            "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\Projects\\Deck\\pier.xlsx");
}

// The administrator frees a document whoever holds it; the holder's local
// file and the server copy stay, and another user can check it out then.
// Whether the machine has datasources is answered without making a store.
TEST_F(StoreAdminTest, TheAdministratorFreesADocumentLeftCheckedOut) {
  LoginAs(u"bob", kBobPassword);
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  const std::vector<BYTE> server = plat::pw::ServerBytes(deck_);
  EXPECT_TRUE(plat::pw::FreeDocument(deck_));
  EXPECT_EQ(plat::pw::StateOf(deck_).holder, 0);
  EXPECT_EQ(plat::pw::StateOf(deck_).heldPath, "");
  EXPECT_EQ(FileBytes(DeckPathOf("bob")), server);  // the holder's file is left
  EXPECT_EQ(plat::pw::ServerBytes(deck_), server);
  EXPECT_FALSE(plat::pw::FreeDocument(deck_));
  EXPECT_THROW(plat::pw::FreeDocument(GUID{}), plat::pw::StoreError);
  aaApi_Uninitialize();
  LoginAs(u"alice", kAlicePassword);
  EXPECT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  EXPECT_TRUE(plat::pw::HasDatasources());
}

using StoreAdminWithoutStoreTest = gridora::testing::MachineTest;

TEST_F(StoreAdminWithoutStoreTest, AMachineWithoutAStoreHasNoDatasourcesAndGetsNoStore) {
  EXPECT_FALSE(plat::pw::HasDatasources());
  EXPECT_FALSE(std::filesystem::exists(DriveC() / "ProgramData" / "GridoraStore"));
  plat::pw::ListStore();  // an empty store, made by its administration
  EXPECT_FALSE(plat::pw::HasDatasources());
  plat::pw::AddDatasource(u"Projects");
  EXPECT_TRUE(plat::pw::HasDatasources());
}

// The database file is data like any other: a name that climbs out of the
// working folder or folders whose parents loop are damage, refused.
TEST_F(StoreAdminTest, AnEditedDatabaseIsRefusedAsDamaged) {
  const auto edit = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((DriveC() / "ProgramData/GridoraStore/store.sqlite").string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  edit("UPDATE documents SET file_name = '..\\..\\..\\..\\out.xlsx'");
  EXPECT_FALSE(aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260));
  for (const auto& [file, bytes] : gridora::testing::FilesBelow(DriveC()))
    EXPECT_NE(std::filesystem::path(file).filename(), "out.xlsx") << file;
  edit("UPDATE documents SET file_name = 'deck.xlsx'; UPDATE datasources SET name = '..' WHERE name = 'Bridges'");
  EXPECT_THROW(plat::pw::ServerBytes(deck_), plat::pw::StoreError);
  edit("UPDATE datasources SET name = 'Bridges' WHERE name = '..'; UPDATE folders SET parent = id WHERE name = 'Deck'");
  EXPECT_THROW(plat::pw::ListStore(), plat::pw::StoreError);
  EXPECT_FALSE(aaApi_GUIDCopyOutDocument(&deck_, nullptr, path, 260));
}

}  // namespace
