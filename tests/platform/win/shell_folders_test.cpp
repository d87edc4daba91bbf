// Special folders as item id lists, freed through the shell's allocator, and
// folders made to fail for the callers' fallbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/files.h"
#include "platform/win/shell_folders.h"
#include "tests/support/machine_fixture.h"

namespace {

using ShellFoldersTest = gridora::testing::MachineTest;

// A folder number that the tests expect the shell layer to reject with E_INVALIDARG.
constexpr int kUnknownFolder = 0x0077;
// A non-null value placed in the output pointer, so that a later null check proves the failing
// call wrote null instead of leaving the pointer untouched.
LPITEMIDLIST const kNoItemList = reinterpret_cast<LPITEMIDLIST>(0xdeadbeef);

// The list must be freed through the allocator that SHGetMalloc returns. The live-list count falls
// from 1 to 0 and the allocator references return to 0, which shows that both the list and the
// allocator reference were released.
TEST_F(ShellFoldersTest, DocumentsFolderThroughAnItemIdListIsMadeAndFreed) {
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list), S_OK);
  ASSERT_NE(list, nullptr);
  char path[MAX_PATH];
  // Because the buffer is filled with 'x', the string comparison can only pass if
  // SHGetPathFromIDList wrote its own terminator.
  std::memset(path, 'x', sizeof path);
  ASSERT_TRUE(SHGetPathFromIDList(list, path));
  EXPECT_STREQ(path, "C:\\users\\user\\Documents");
  EXPECT_NE(GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);  // made when asked for

  IMalloc* allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  EXPECT_EQ(plat::LiveItemIdLists(), 1u);
  allocator->Free(list);
  allocator->Release();
  EXPECT_EQ(plat::LiveItemIdLists(), 0u);
  EXPECT_EQ(plat::ShellAllocatorReferences(), 0u);
}

TEST_F(ShellFoldersTest, AFolderThatCannotBeResolvedGivesNoList) {
  struct Case {
    const char* name;
    int failing;  // -1: none made to fail
    int asked;
    HRESULT expected;
  };
  const Case cases[] = {
      {"unknown folder", -1, kUnknownFolder, E_INVALIDARG},
      {"made to fail", CSIDL_PERSONAL, CSIDL_PERSONAL, E_FAIL},
      {"made to fail, asked with the create flag", CSIDL_PERSONAL, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, E_FAIL},
  };
  // The failure is set before each case, then both the item-list call and the path call are
  // checked. Each must return the same HRESULT, null the list, empty the path buffer and leave no
  // live list. The create flag does not override a forced failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::SetShellFolderFailure(c.failing);
    LPITEMIDLIST list = kNoItemList;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, c.asked, &list), c.expected);
    EXPECT_EQ(list, nullptr);
    char path[MAX_PATH] = "marker";
    EXPECT_EQ(SHGetFolderPath(nullptr, c.asked, nullptr, SHGFP_TYPE_CURRENT, path), c.expected);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(plat::LiveItemIdLists(), 0u);
  }
}

// A forced failure applies to one folder only: another folder still resolves, and passing -1
// removes the failure.
TEST_F(ShellFoldersTest, OnlyTheFailingFolderFailsAndResetClearsIt) {
  plat::SetShellFolderFailure(CSIDL_PERSONAL);
  char path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  plat::SetShellFolderFailure(-1);
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
}

TEST_F(ShellFoldersTest, PathOfANullListIsEmptyAndFalse) {
  char path[MAX_PATH] = "marker";
  EXPECT_FALSE(SHGetPathFromIDList(nullptr, path));
  EXPECT_STREQ(path, "");
}

}  // namespace
