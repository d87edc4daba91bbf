// What the store keeps of its secrets: files only their owner reads, password
// hashes at today's cost (older ones made anew at a good login), and no
// password that is not text.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "platform/pw/pw_errors.h"
#include "tests/support/store_fixture.h"

namespace {

namespace fs = std::filesystem;

class SecretsTest : public gridora::testing::StoreTest {
 protected:
  fs::path StoreFolder() const { return DriveC() / "ProgramData" / "GridoraStore"; }

  // Runs one statement on the store's database from outside, as another
  // program on the machine would; the first column of the first row.
  std::string Query(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string result;
    EXPECT_EQ(sqlite3_open((StoreFolder() / "store.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
  }
  std::string HashOf(const std::string& user) const {
    return Query("SELECT hash FROM users WHERE name = '" + user + "'");
  }
};

mode_t PermissionsOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(SecretsTest, TheStoresFilesAndFoldersAreTheOwnersOnly) {
  plat::pw::SetAutoLoginPreference(u"MicrosoftOffice", 3, u"Bridges", u"alice", kAlicePassword);
  LoginAs(u"alice", kAlicePassword);
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  ASSERT_TRUE(aaApi_GUIDCheckInDocument(&deck_));
  EXPECT_EQ(PermissionsOf(StoreFolder()), 0700u);
  EXPECT_EQ(PermissionsOf(StoreFolder() / "store.sqlite"), 0600u);
  EXPECT_EQ(PermissionsOf(StoreFolder() / "machine.key"), 0600u);
  // The rest: the vault's folders and the deck's server copy.
  for (const auto& entry : fs::recursive_directory_iterator(StoreFolder())) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(PermissionsOf(entry.path()), entry.is_directory() ? 0700u : 0600u);
  }
}

TEST_F(SecretsTest, HashesHaveTheInteractiveCostAndOlderOnesAreMadeAnew) {
  EXPECT_TRUE(crypto_pwhash_str_needs_rehash(HashOf("alice").c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0);
  // A hash of an earlier, cheaper cost, as older stores kept them.
  ASSERT_EQ(sodium_init() >= 0, true);
  char cheap[crypto_pwhash_STRBYTES];
  const std::string password = plat::Utf16ToUtf8(kAlicePassword);
  ASSERT_EQ(crypto_pwhash_str(cheap, password.data(), password.size(), 2, 1u << 20), 0);
  Query(std::string("UPDATE users SET hash = '") + cheap + "' WHERE name = 'alice'");
  ASSERT_EQ(HashOf("alice"), cheap);

  LoginAs(u"alice", kAlicePassword);
  const std::string renewed = HashOf("alice");
  EXPECT_NE(renewed, cheap);
  EXPECT_EQ(crypto_pwhash_str_needs_rehash(renewed.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  EXPECT_EQ(crypto_pwhash_str_verify(renewed.c_str(), password.data(), password.size()), 0);
}

TEST_F(SecretsTest, APasswordThatIsNoTextIsRefused) {
  const std::u16string loneSurrogate(1, char16_t{0xD800});
  EXPECT_THROW(plat::pw::AddUser(u"dave", loneSurrogate), plat::pw::StoreError);
  // Broken text once became U+FFFD: a user with that password was then open
  // to any broken text.
  plat::pw::AddUser(u"carol", u"\uFFFD");
  ASSERT_TRUE(aaApi_Initialize(1));
  for (const std::u16string& typed : {loneSurrogate, std::u16string(1, char16_t{0xDC00})}) {
    user_->QueueLogin({u"Bridges", u"carol", typed});
    WCHAR buffer[257] = {};
    EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBadLogin);
  }
  user_->QueueLogin({u"Bridges", u"carol", u"\uFFFD"});
  WCHAR buffer[257] = {};
  EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 1);
}

}  // namespace
