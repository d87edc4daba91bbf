#pragma once
// A document store with one datasource ("Bridges", with "Projects\Deck\deck.xlsx"),
// a second datasource ("Tunnels"), two users (alice, bob) and a scripted user
// who answers the store's dialogs. Every test ends with no array of the
// client calls outstanding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/files.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

inline std::vector<BYTE> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Every file below a host folder with its bytes, by path relative to it.
inline std::map<std::string, std::vector<BYTE>> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<BYTE>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[std::filesystem::relative(entry.path(), folder).string()] =
        std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class StoreTest : public MachineTest {
 protected:
  static constexpr const char16_t* kAlicePassword = u"Alice-Secret-7301";
  static constexpr const char16_t* kBobPassword = u"Bob-Secret-4417";

  void SetUp() override {
    MachineTest::SetUp();
    bridges_ = plat::pw::AddDatasource(u"Bridges");
    tunnels_ = plat::pw::AddDatasource(u"Tunnels");
    alice_ = plat::pw::AddUser(u"alice", kAlicePassword);
    bob_ = plat::pw::AddUser(u"bob", kBobPassword);
    const LONG projects = plat::pw::AddFolder(bridges_, 0, u"Projects");
    deckFolder_ = plat::pw::AddFolder(bridges_, projects, u"Deck");
    deck_ = plat::pw::AddDocument(deckFolder_, u"deck.xlsx", BytesOf("server v1"));
    user_ = std::make_shared<plat::pw::ScriptedStoreUser>();
    plat::SetUserDriver(user_);
  }

  void TearDown() override {
    EXPECT_EQ(plat::pw::OutstandingArrays(), 0u);
    MachineTest::TearDown();
  }

  // Starts the client in the current process and logs in through the dialog.
  void LoginAs(const std::u16string& name, const std::u16string& password, const std::u16string& datasource = u"Bridges") {
    ASSERT_TRUE(aaApi_Initialize(1));
    user_->QueueLogin({datasource, name, password});
    WCHAR buffer[257] = {};
    ASSERT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 1) << plat::Utf16ToUtf8(aaApi_GetLastErrorDetail());
  }

  // The local file a user's copy of deck.xlsx goes to.
  static std::string DeckPathOf(const std::string& name) {
    return "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\" + name + "\\Projects\\Deck\\deck.xlsx";
  }

  static std::vector<BYTE> FileBytes(const std::string& windowsPath) {
    std::vector<BYTE> bytes;
    return plat::ReadWholeFile(windowsPath.c_str(), bytes) ? bytes : std::vector<BYTE>{};
  }

  LONG bridges_ = 0;
  LONG tunnels_ = 0;
  LONG alice_ = 0;
  LONG bob_ = 0;
  LONG deckFolder_ = 0;
  GUID deck_{};
  std::shared_ptr<plat::pw::ScriptedStoreUser> user_;
};

}  // namespace gridora::testing
