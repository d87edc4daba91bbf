// The document pickers: login first when needed, the block's bytes per mode,
// the buffer rules, and no array left behind (the fixture checks that).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/core/byte_order.h"
#include "platform/win/processes.h"
#include "pw/pw_exports.h"
#include "tests/pw/component_fixture.h"

namespace {

using gridora::testing::ComponentTest;
using PickersTest = ComponentTest;

// The caption the pickers' message boxes carry.
constexpr char kCaption[] = "Gridora for ProjectWise Component";

// Reads a four-byte word of the recorded request block at a byte offset; memcpy avoids any
// alignment demand.
DWORD WordAt(const std::array<BYTE, sizeof(AADOCSELECT_PARAM)>& bytes, std::size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Every byte of the block but those at the given offsets is zero.
bool ZeroExcept(const std::array<BYTE, sizeof(AADOCSELECT_PARAM)>& bytes, std::initializer_list<std::size_t> words) {
  // Bytes inside a listed word are skipped: for offsets {0, 4, 64}, bytes 0 to 7 and 64 to 67 may
  // hold anything, and every other byte must be zero.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bool inWord = false;
    for (std::size_t offset : words) inWord = inWord || (i >= offset && i < offset + 4);
    if (!inWord && bytes[i] != 0) return false;
  }
  return true;
}

// Modes 0 and 1 send the same block; mode 2 changes the flag word and sets the word at offset 64
// to 1. In each mode the buffer gets the path of a file that exists.
TEST_F(PickersTest, TheFilePickersBlockPerModeAndItsFile) {
  struct Case {
    int mode;
    DWORD flags;
    DWORD exportMode;
  };
  const Case cases[] = {{0, 0x80, 0}, {1, 0x80, 0}, {2, 0x180, 1}};
  LoginAlice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    *user_ = plat::pw::ScriptedStoreUser{};
    user_->QueueSelection({u"Projects\\Deck\\book.xlsx"});
    WCHAR buffer[260] = {};
    ASSERT_EQ(OpenDocumentFromProjectWiseServer(nullptr, c.mode, buffer, 260), 1);
    ASSERT_EQ(user_->SelectionsSeen().size(), 1u);
    const auto& request = user_->SelectionsSeen()[0].request;
    EXPECT_EQ(WordAt(request, 0), c.flags);
    EXPECT_EQ(WordAt(request, 4), 0x400u);
    EXPECT_EQ(WordAt(request, 64), c.exportMode);
    EXPECT_TRUE(ZeroExcept(request, {0, 4, 64}));
    const std::string file = plat::Utf16ToUtf8(buffer);
    EXPECT_TRUE(PathFileExists(file.c_str())) << file;
    if (c.mode == 2) DeleteFile(file.c_str());  // the caller's own export
  }
}

TEST_F(PickersTest, TheFilePickersRefusalsAndACutName) {
  WCHAR buffer[8] = {u'x'};
  // A zero size and a null buffer are each refused with a box before anything else.
  EXPECT_EQ(OpenDocumentFromProjectWiseServer(nullptr, 0, buffer, 0), 0);
  EXPECT_EQ(OpenDocumentFromProjectWiseServer(nullptr, 0, nullptr, 8), 0);
  EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The 3rd param is null.", "The 3rd param is null."}));

  // No datasource: the login dialog first; cancelling it gives 0 silently.
  EXPECT_EQ(OpenDocumentFromProjectWiseServer(nullptr, 0, buffer, 8), 0);
  EXPECT_EQ(user_->LoginsSeen().size(), 1u);
  EXPECT_TRUE(user_->LoginsSeen()[0].extended);
  EXPECT_TRUE(TakeBoxes().empty());

  user_->QueueLogin({u"Bridges", u"alice", kAlicePassword});
  user_->QueueSelection({u"Projects\\Deck\\book.xlsx"});
  ASSERT_EQ(OpenDocumentFromProjectWiseServer(nullptr, 0, buffer, 8), 1);
  // The path is cut to fit: a buffer of 8 holds 7 characters and the terminator.
  EXPECT_EQ(std::u16string(buffer), u"C:\\user");  // cut to 7 characters and the zero

  user_->QueueSelection({});  // OK with nothing chosen
  EXPECT_EQ(OpenDocumentFromProjectWiseServer(nullptr, 0, buffer, 8), 0);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"pptstrFileName[0] is null."});
}

// The buffer gets the whole document string or stays as it was. A size equal to the string's
// length is one short, since the terminator needs a slot too. Each request has only its first word
// set, and a cancelled selection is still recorded.
TEST_F(PickersTest, TheDocumentPickerGivesTheWholeStringOrNothing) {
  const std::string deckString = "Bridges*" + BracedGuidText(deck_);
  struct Case {
    const char* what;
    std::size_t size;
    std::optional<std::u16string> chosen;  // unset: cancelled
    int result;
    std::u16string buffer;
  };
  const Case cases[] = {
      {"fits", 60, u"Projects\\Deck\\deck.xlsx", 1, plat::Utf8ToUtf16(deckString)},
      {"one short", deckString.size(), u"Projects\\Deck\\deck.xlsx", 0, u"untouched"},
      {"cancelled", 60, std::nullopt, 0, u"untouched"},
      // OK with nothing chosen: the array holds only its closing null GUID.
      {"no GUID", 60, u"Projects\\Deck\\none.xlsx", 0, u"untouched"},
  };
  LoginAlice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *user_ = plat::pw::ScriptedStoreUser{};
    if (c.chosen) user_->QueueSelection({*c.chosen});
    else user_->QueueSelectionCancel();
    WCHAR buffer[60] = u"untouched";
    EXPECT_EQ(SelectDocumentFromProjectWiseServer(nullptr, buffer, c.size), c.result);
    EXPECT_EQ(std::u16string(buffer), c.buffer);
    ASSERT_EQ(user_->SelectionsSeen().size(), 1u);
    EXPECT_EQ(WordAt(user_->SelectionsSeen()[0].request, 0), 0x10000u);
    EXPECT_TRUE(ZeroExcept(user_->SelectionsSeen()[0].request, {0}));
  }
  WCHAR buffer[4] = {};
  // A zero size and a null buffer are refused with a box each, this picker naming its 2nd param.
  EXPECT_EQ(SelectDocumentFromProjectWiseServer(nullptr, buffer, 0), 0);
  EXPECT_EQ(SelectDocumentFromProjectWiseServer(nullptr, nullptr, 4), 0);
  EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The 2nd param is null.", "The 2nd param is null."}));
}

// The CAD library calls the pickers in its own process without InitializePW
// or the add-in object: the picker starts the client calls there.
TEST_F(PickersTest, APickerStartsTheClientWhereNothingDid) {
  // In a process where nothing started the client, the picker starts it, logs bob in through the
  // dialog and returns the deck's string.
  plat::ProcessScope scope(plat::CreateProcess("ustation.exe"));
  user_->QueueLogin({u"Bridges", u"bob", kBobPassword});
  user_->QueueSelection({u"Projects\\Deck\\deck.xlsx"});
  WCHAR buffer[80] = {};
  ASSERT_EQ(SelectDocumentFromProjectWiseServer(nullptr, buffer, 80), 1);
  EXPECT_TRUE(ThisProcess().clientStarted);
  EXPECT_EQ(plat::Utf16ToUtf8(buffer), "Bridges*" + BracedGuidText(deck_));
}

TEST_F(PickersTest, PickerBoxesBelongToTheOwnerWithTheComponentsCaption) {
  HWND owner = plat::CreateProcWindow(nullptr, "owner", nullptr, nullptr);
  WCHAR buffer[4] = {};
  // A zero size is refused with a box, which takes the given owner, the component's caption and
  // the information icon.
  SelectDocumentFromProjectWiseServer(owner, buffer, 0);
  ASSERT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::MessageBoxes()[0].owner, owner);
  EXPECT_EQ(plat::MessageBoxes()[0].caption, kCaption);
  EXPECT_EQ(plat::MessageBoxes()[0].type & MB_ICONINFORMATION, MB_ICONINFORMATION);
}

}  // namespace
