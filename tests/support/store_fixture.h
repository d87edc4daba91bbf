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

inline constexpr const char16_t* kStoreAlicePassword = u"Alice-Secret-7301";
inline constexpr const char16_t* kStoreBobPassword = u"Bob-Secret-4417";

// The store of StoreTest as made on a first machine, kept in a folder of its
// own until the process ends.
struct StoreTemplate {
  std::filesystem::path folder;
  LONG bridges = 0, tunnels = 0, alice = 0, bob = 0, deckFolder = 0;
  GUID deck{};

  // Modes come along: the store's files and folders are private.
  void CopyTo(const std::filesystem::path& drive) const {
    std::filesystem::copy(folder, drive, std::filesystem::copy_options::recursive);
  }
  ~StoreTemplate() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// Makes the store on the (empty) drive and keeps a copy of it.
inline StoreTemplate MakeTemplate(const std::filesystem::path& drive) {
  StoreTemplate made;
  made.bridges = plat::pw::AddDatasource(u"Bridges");
  made.tunnels = plat::pw::AddDatasource(u"Tunnels");
  made.alice = plat::pw::AddUser(u"alice", kStoreAlicePassword);
  made.bob = plat::pw::AddUser(u"bob", kStoreBobPassword);
  const LONG projects = plat::pw::AddFolder(made.bridges, 0, u"Projects");
  made.deckFolder = plat::pw::AddFolder(made.bridges, projects, u"Deck");
  made.deck = plat::pw::AddDocument(made.deckFolder, u"deck.xlsx", BytesOf("server v1"));
  made.folder = MakeTemporaryFolder("gridora-store-template");
  std::filesystem::copy(drive, made.folder, std::filesystem::copy_options::recursive);
  // The drive itself starts from the copy too, as every later test's does.
  std::filesystem::remove_all(drive);
  std::filesystem::create_directory(drive);
  plat::ResetMachine(plat::CurrentMachine());
  return made;
}

class StoreTest : public MachineTest {
 protected:
  static constexpr const char16_t* kAlicePassword = kStoreAlicePassword;
  static constexpr const char16_t* kBobPassword = kStoreBobPassword;

  void SetUp() override {
    MachineTest::SetUp();
    // Made once per process and copied: each user's password hash costs the
    // store's full hashing time.
    static const StoreTemplate made = MakeTemplate(DriveC());
    made.CopyTo(DriveC());
    bridges_ = made.bridges;
    tunnels_ = made.tunnels;
    alice_ = made.alice;
    bob_ = made.bob;
    deckFolder_ = made.deckFolder;
    deck_ = made.deck;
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
