// Logins, sessions per process, and where the password goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/pw/pw_errors.h"
#include "platform/win/processes.h"
#include "tests/support/store_fixture.h"

namespace {

using gridora::testing::StoreTest;
using plat::pw::ScriptedStoreUser;
using LoginTest = StoreTest;

// Gives "(none)" when no name can be read, for example when no datasource is active.
std::u16string ActiveName() {
  WCHAR name[257] = {};
  if (!aaApi_GetDatasourceNameByHandle(aaApi_GetActiveDatasource(), name, 257)) return u"(none)";
  return name;
}

// The fixture's scripted user answers the dialog. Each case checks the result and the datasource
// buffer, and then either the new session or the error and the absence of any session.
TEST_F(LoginTest, DialogAnswersDecideTheSession) {
  struct Case {
    const char* what;
    std::optional<ScriptedStoreUser::Login> answer;  // unset: cancel
    LONG result;
    LONG error;
    std::u16string buffer;  // the datasource buffer afterwards
  };
  // The right case types the datasource and the user in different case from how they are stored,
  // and still logs in as alice.
  const Case cases[] = {
      {"right", ScriptedStoreUser::Login{u"bridges", u"ALICE", kAlicePassword}, 1, 0, u"Bridges"},
      {"wrong password", ScriptedStoreUser::Login{u"Bridges", u"alice", kBobPassword}, 0, plat::pw::kErrorBadLogin, u"Bridges"},
      {"unknown user", ScriptedStoreUser::Login{u"Bridges", u"carol", kAlicePassword}, 0, plat::pw::kErrorBadLogin, u"Bridges"},
      {"unknown datasource", ScriptedStoreUser::Login{u"Canals", u"alice", kAlicePassword}, 0,
       plat::pw::kErrorUnknownDatasource, u"Bridges"},
      {"cancel", std::nullopt, 0, plat::pw::kErrorCancelled, u"Bridges"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Replacing the scripted user with a new one clears the logins seen in earlier cases, so each
    // case sees exactly one.
    plat::pw::ScriptedStoreUser fresh;
    *user_ = fresh;
    // Each case brackets its login between its own Initialize and Uninitialize.
    ASSERT_TRUE(aaApi_Initialize(1));
    if (c.answer) user_->QueueLogin(*c.answer);
    else user_->QueueLoginCancel();
    WCHAR buffer[257] = u"Bridges";
    EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, u"alice", u"typed", nullptr), c.result);
    EXPECT_EQ(std::u16string(buffer), c.buffer);
    // The dialog showed what the caller prefilled.
    ASSERT_EQ(user_->LoginsSeen().size(), 1u);
    EXPECT_EQ(user_->LoginsSeen()[0].datasource, u"Bridges");
    EXPECT_EQ(user_->LoginsSeen()[0].user, u"alice");
    EXPECT_EQ(user_->LoginsSeen()[0].password, u"typed");
    if (c.result == 1) {
      EXPECT_EQ(aaApi_GetCurrentUserId(), alice_);
      EXPECT_EQ(ActiveName(), u"Bridges");
    } else {
      EXPECT_EQ(aaApi_GetLastErrorId(), c.error);
      EXPECT_EQ(std::u16string(aaApi_GetLastErrorDetail()), plat::pw::ErrorTextOf(c.error));
      // A failed login leaves no active datasource and a current user id of 0.
      EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
      EXPECT_EQ(aaApi_GetCurrentUserId(), 0);
    }
    ASSERT_TRUE(aaApi_Uninitialize());
  }
}

TEST_F(LoginTest, CallsBeforeInitializeFail) {
  WCHAR buffer[257] = {};
  EXPECT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotInitialized);
  EXPECT_TRUE(user_->LoginsSeen().empty());
  // Uninitialize also fails when Initialize was never called.
  EXPECT_FALSE(aaApi_Uninitialize());
  WCHAR path[260] = {};
  EXPECT_FALSE(aaApi_GUIDCheckOutDocument(&deck_, nullptr, path, 260));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNotInitialized);
}

// Here two Uninitialize calls are needed before the session closes. After a fresh Initialize, no
// handle for Bridges remains, which the call reports as success with a null array and a zero
// count.
TEST_F(LoginTest, LastUninitializeClosesTheSessions) {
  ASSERT_TRUE(aaApi_Initialize(1));
  LoginAs(u"alice", kAlicePassword);
  ASSERT_TRUE(aaApi_Uninitialize());
  EXPECT_EQ(ActiveName(), u"Bridges");  // one initialisation still stands
  ASSERT_TRUE(aaApi_Uninitialize());
  EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
  ASSERT_TRUE(aaApi_Initialize(1));
  // Junk starting values show that the call overwrites both outputs.
  HDSOURCE* handles = reinterpret_cast<HDSOURCE*>(0x1);
  LONG count = -1;
  ASSERT_TRUE(aaApi_GetDatasourceHandlesByName(u"Bridges", &handles, &count));
  EXPECT_EQ(handles, nullptr);
  EXPECT_EQ(count, 0);
}

// Alice logs in inside the EXCEL.EXE process. The second process sees no session of hers until Bob
// logs in there, and switching back to the first process finds alice again.
TEST_F(LoginTest, SessionsBelongToTheProcessThatLoggedIn) {
  const auto excel = plat::CreateProcess("EXCEL.EXE");
  const auto cad = plat::CreateProcess("ustation.exe");
  {
    plat::ProcessScope in(excel);
    LoginAs(u"alice", kAlicePassword);
  }
  plat::ProcessScope in(cad);
  ASSERT_TRUE(aaApi_Initialize(1));
  EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
  EXPECT_EQ(aaApi_GetCurrentUserId(), 0);
  HDSOURCE* handles = nullptr;
  LONG count = -1;
  ASSERT_TRUE(aaApi_GetDatasourceHandlesByName(u"Bridges", &handles, &count));
  EXPECT_EQ(count, 0);
  LoginAs(u"bob", kBobPassword);
  // The name in capitals still finds Bob's session, so datasource names match without regard to
  // case.
  ASSERT_TRUE(aaApi_GetDatasourceHandlesByName(u"BRIDGES", &handles, &count));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(handles[0], aaApi_GetActiveDatasource());
  EXPECT_TRUE(aaApi_Free(handles));
  {
    plat::ProcessScope back(excel);
    EXPECT_EQ(aaApi_GetCurrentUserId(), alice_);
  }
  // A process that ends takes its sessions with it.
  plat::EndProcess(excel);
  // The first process scope is still alive here, so this scope shows the first process with no
  // sessions after it ended.
  plat::ProcessScope again(excel);
  EXPECT_EQ(aaApi_GetActiveDatasource(), nullptr);
}

// One process holds two sessions. Activating a handle makes its datasource and its user current
// again.
TEST_F(LoginTest, ActivatingSwitchesBetweenThisProcesssSessions) {
  LoginAs(u"alice", kAlicePassword, u"Bridges");
  const HDSOURCE bridges = aaApi_GetActiveDatasource();
  LoginAs(u"bob", kBobPassword, u"Tunnels");
  EXPECT_EQ(ActiveName(), u"Tunnels");
  EXPECT_EQ(aaApi_GetCurrentUserId(), bob_);
  ASSERT_TRUE(aaApi_ActivateDatasourceByHandle(bridges));
  EXPECT_EQ(ActiveName(), u"Bridges");
  EXPECT_EQ(aaApi_GetCurrentUserId(), alice_);
  // A handle no session owns is refused as an unknown datasource.
  EXPECT_FALSE(aaApi_ActivateDatasourceByHandle(reinterpret_cast<HDSOURCE>(0x7777)));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorUnknownDatasource);
  // A name that does not fit the buffer fails and leaves it alone.
  WCHAR small[7] = u"canary";
  EXPECT_FALSE(aaApi_GetDatasourceNameByHandle(bridges, small, 7));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorBuffer);
  EXPECT_EQ(std::u16string(small), u"canary");
}

// A size of 5 is passed for the datasource, and the returned name and password are also cut to
// four characters plus a zero.
TEST_F(LoginTest, ExtendedDialogFillsItsBuffersWithinTheirSize) {
  ASSERT_TRUE(aaApi_Initialize(1));
  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  WCHAR datasource[6] = u"Brid";
  WCHAR name[6] = {};
  WCHAR password[6] = {};
  EXPECT_EQ(aaApi_LoginDlgExt(nullptr, 0, 0, datasource, 5, name, password, nullptr), 1);
  ASSERT_EQ(user_->LoginsSeen().size(), 1u);
  EXPECT_TRUE(user_->LoginsSeen()[0].extended);
  EXPECT_EQ(user_->LoginsSeen()[0].datasource, u"Brid");
  EXPECT_EQ(std::u16string(datasource), u"Brid");
  EXPECT_EQ(std::u16string(name), u"alic");
  EXPECT_EQ(std::u16string(password), u"Alic");
  EXPECT_EQ(datasource[5], u'\0');  // the sixth character was never written
}

// The preference is stored for one application name and number. A different number finds nothing,
// while the name matches in other case. The record comes back with its password unsealed and
// counts as a handed-out array until freed. aaApi_Free accepts null but refuses memory the store
// did not hand out.
TEST_F(LoginTest, AutoLoginPreferenceComesBackUnsealed) {
  plat::pw::SetAutoLoginPreference(u"MicrosoftOffice", 3, u"Bridges", u"alice", kAlicePassword);
  ASSERT_TRUE(aaApi_Initialize(1));
  AALOGIN_PREFERENCE* record = nullptr;
  LONG value = 0;
  EXPECT_FALSE(aaApi_AutoLoginGetPreference(u"MicrosoftOffice", 2, &record, &value));
  EXPECT_EQ(aaApi_GetLastErrorId(), plat::pw::kErrorNoPreference);
  ASSERT_TRUE(aaApi_AutoLoginGetPreference(u"microsoftoffice", 3, &record, &value));
  EXPECT_EQ(std::u16string(record->datasource), u"Bridges");
  EXPECT_EQ(std::u16string(record->user), u"alice");
  EXPECT_EQ(std::u16string(record->password), kAlicePassword);
  EXPECT_EQ(plat::pw::OutstandingArrays(), 1u);
  EXPECT_TRUE(aaApi_Free(record));
  EXPECT_TRUE(aaApi_Free(nullptr));
  int notHandedOut = 0;
  EXPECT_FALSE(aaApi_Free(&notHandedOut));
}

// With a preference stored and a login made, every file under drive C is searched for the
// password, once as UTF-8 and once as UTF-16 bytes. Neither form may appear.
TEST_F(LoginTest, TheClearPasswordIsNowhereOnDriveC) {
  plat::pw::SetAutoLoginPreference(u"MicrosoftOffice", 3, u"Bridges", u"alice", kAlicePassword);
  LoginAs(u"alice", kAlicePassword);
  const std::string narrow = plat::Utf16ToUtf8(kAlicePassword);
  const std::u16string wide = kAlicePassword;
  // The wide string's bytes are searched as a run of twice its length, two bytes for each
  // character.
  const auto* wideBytes = reinterpret_cast<const BYTE*>(wide.data());
  for (const auto& [path, bytes] : gridora::testing::FilesBelow(DriveC())) {
    SCOPED_TRACE(path);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), narrow.begin(), narrow.end()), bytes.end());
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), wideBytes, wideBytes + wide.size() * 2), bytes.end());
  }
}

}  // namespace
