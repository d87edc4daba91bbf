// The clipboard: registered names, the order of formats, calls that need it
// open, delayed rendering through the owner, locking, and who frees the data.
#include "platform/win/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/global_memory.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;

// Copies the bytes into a new movable global block and returns it as a HANDLE for
// SetClipboardData. Once handed over, the clipboard frees it when emptied, as the last test shows.
HANDLE HandleBlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return reinterpret_cast<HANDLE>(block);
}

// GlobalSize gives the length, so the string is the whole block and no terminator is needed. A
// block made from "new" has size 3 and reads back as "new".
std::string BytesOf(HANDLE data) {
  const auto block = reinterpret_cast<HGLOBAL>(data);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

// EnumClipboardFormats(0) gives the first format, and each call with the previous format gives the
// next. A result of 0 ends the walk. The clipboard must be open, because closed it gives 0 with
// ERROR_CLIPBOARD_NOT_OPEN.
std::vector<UINT> Formats() {
  std::vector<UINT> formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
    formats.push_back(format);
  return formats;
}

class ClipboardTest : public gridora::testing::MachineTest {};

TEST_F(ClipboardTest, RegisteredNamesAreSharedWithoutRegardToCaseAndPredefinedOnesHaveNone) {
  const UINT png = RegisterClipboardFormat("PNG");
  EXPECT_GE(png, kFirstRegisteredClipboardFormat);
  EXPECT_EQ(RegisterClipboardFormat("png"), png);
  const UINT gif = RegisterClipboardFormat("GIF");
  EXPECT_NE(gif, png);

  struct Case {
    UINT format;
    int room;
    int length;
    const char* name;
  };
  // A room of 3 holds two characters and the terminator, so "GIF" comes back as "GI" with length
  // 2. Predefined formats and gif + 1, never registered here, give 0 and leave the buffer as "?".
  const Case cases[] = {
      {png, 16, 3, "PNG"},  // the first spelling is kept
      {gif, 3, 2, "GI"},    // cut to the room, terminated
      {CF_ENHMETAFILE, 16, 0, "?"},
      {CF_TEXT, 16, 0, "?"},
      {gif + 1, 16, 0, "?"},
  };
  for (const Case& c : cases) {
    char name[16] = "?";
    // The marker makes sure the error checked next was set by this call and is not a leftover.
    SetLastError(kMarker);
    EXPECT_EQ(GetClipboardFormatName(c.format, name, c.room), c.length) << c.format;
    EXPECT_STREQ(name, c.name) << c.format;
    if (c.length == 0) {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.format;
    }
  }
  SetLastError(kMarker);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(ClipboardTest, FormatsKeepTheirOrderAndANewDataReplacesInPlace) {
  const UINT descriptor = RegisterClipboardFormat("Object Descriptor");
  const UINT png = RegisterClipboardFormat("PNG");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(descriptor, HandleBlockOf("od"));
  SetClipboardData(png, HandleBlockOf("old"));
  SetLastError(kMarker);
  // Null data offers the format for delayed rendering. That returns null like a failure, so only
  // ERROR_SUCCESS shows it worked.
  EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Setting png a second time replaces its data where it stands. The order stays descriptor, png,
  // metafile and the count stays 3.
  const HANDLE replaced = SetClipboardData(png, HandleBlockOf("new"));

  EXPECT_EQ(Formats(), (std::vector<UINT>{descriptor, png, CF_ENHMETAFILE}));
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(GetClipboardData(png), replaced);
  EXPECT_EQ(BytesOf(GetClipboardData(png)), "new");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_TRUE(CloseClipboard());
  // Unlike the calls in the next test, this one answers with the clipboard closed.
  EXPECT_TRUE(IsClipboardFormatAvailable(png));  // no need to open for this
}

TEST_F(ClipboardTest, CallsOnAClosedClipboardFailWithNotOpen) {
  const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
      {"CloseClipboard", [] { return CloseClipboard() != FALSE; }},
      {"EmptyClipboard", [] { return EmptyClipboard() != FALSE; }},
      {"SetClipboardData", [] { return SetClipboardData(CF_TEXT, HandleBlockOf("x")) != nullptr; }},
      {"GetClipboardData", [] { return GetClipboardData(CF_TEXT) != nullptr; }},
      {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) != 0; }},
  };
  for (const auto& [name, call] : calls) {
    SetLastError(kMarker);
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN) << name;
  }
  // The count is asked with the clipboard closed. It gives 0 here because nothing was set.
  EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(ClipboardTest, OnlyOneWindowHoldsItOpenAndALockKeepsEveryoneOut) {
  const HWND first = plat::CreateProcWindow("Clip", "first", nullptr, DefWindowProc);
  const HWND second = plat::CreateProcWindow("Clip", "second", nullptr, DefWindowProc);
  ASSERT_TRUE(OpenClipboard(first));
  // The window that holds the clipboard may open it again. Any other window gets
  // ERROR_ACCESS_DENIED until it is closed.
  EXPECT_TRUE(OpenClipboard(first));
  SetLastError(kMarker);
  EXPECT_FALSE(OpenClipboard(second));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(CloseClipboard());

  // While the lock is set, every opener is refused the same way. Releasing it lets the second
  // window in.
  plat::SetClipboardLocked(true);
  SetLastError(kMarker);
  EXPECT_FALSE(OpenClipboard(second));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  plat::SetClipboardLocked(false);
  EXPECT_TRUE(OpenClipboard(second));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, ADelayedFormatIsRenderedByItsOwnerOnceWhenAskedFor) {
  const UINT png = RegisterClipboardFormat("PNG");
  std::vector<WPARAM> asked;
  const HWND owner = plat::CreateProcWindow("Clip", "owner", nullptr,
                                            [&asked](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                              // The owner handles only WM_RENDERFORMAT, whose
                                              // wParam is the format to render. Recording it
                                              // counts how often rendering is asked for.
                                              if (m != WM_RENDERFORMAT) return DefWindowProc(h, m, w, l);
                                              asked.push_back(w);
                                              SetClipboardData(static_cast<UINT>(w), HandleBlockOf("rendered"));
                                              return 0;
                                            });
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  // Null data from the owner after emptying makes that window responsible for rendering png later.
  SetClipboardData(png, nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(asked.empty());

  ASSERT_TRUE(OpenClipboard(nullptr));
  // The first read sends WM_RENDERFORMAT and the owner stores a block. The second read finds that
  // block, so asked holds png just once.
  EXPECT_EQ(BytesOf(GetClipboardData(png)), "rendered");
  EXPECT_EQ(BytesOf(GetClipboardData(png)), "rendered");
  EXPECT_EQ(asked, std::vector<WPARAM>{png});
  EXPECT_TRUE(CloseClipboard());
}

// After EmptyClipboard with no window, the clipboard has no owner (see the next test). No one can
// render, so the format is offered but its data stays null.
TEST_F(ClipboardTest, ADelayedFormatWithoutOwnerWindowStaysOfferedButUnrendered) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_ENHMETAFILE, nullptr);
  EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, EmptyingFreesTheDataAndTellsTheOldOwner) {
  std::vector<UINT> seen;
  const HWND old = plat::CreateProcWindow("Clip", "old", nullptr, [&seen](HWND h, UINT m, WPARAM w, LPARAM l) {
    seen.push_back(m);
    return DefWindowProc(h, m, w, l);
  });
  ASSERT_TRUE(OpenClipboard(old));
  ASSERT_TRUE(EmptyClipboard());
  const auto block = reinterpret_cast<HGLOBAL>(SetClipboardData(CF_TEXT, HandleBlockOf("text")));
  ASSERT_TRUE(CloseClipboard());
  // Cleared so that only the messages caused by the second emptying are counted.
  seen.clear();

  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Another opener's EmptyClipboard sends the old owner exactly one WM_DESTROYCLIPBOARD, and
  // ownership passes to the null window.
  EXPECT_EQ(seen, std::vector<UINT>{WM_DESTROYCLIPBOARD});
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(CountClipboardFormats(), 0);
  SetLastError(kMarker);
  // The block handed to the clipboard earlier was freed by the emptying. GlobalSize on it gives 0
  // with ERROR_INVALID_HANDLE.
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseClipboard());
}

}  // namespace
