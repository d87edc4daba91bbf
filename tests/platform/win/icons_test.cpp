// Named icons and cursors from a module's resources, and the icons a window
// keeps.
#include "platform/win/icons.h"

#include <gtest/gtest.h>

#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/modules.h"
#include "platform/win/windows.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

// Resource names registered for the program below and looked up with LoadIcon and LoadCursor.
constexpr char kIconName[] = "80FC60A5-3AEE-4f5e-8501-7463BDBE22FB";
constexpr char kCursorName[] = "6FEDA74C-74A1-423A-ABC8-4A7CDA89E154";
using gridora::testing::kMarker;

// Its address lies inside the program's own code, so registering resources against it ties them to
// the program's module.
void Anchor() {}

// The program's own icon and cursor, registered as a library's static would.
const bool kProgramImages = [] {
  // Runs during static initialization, before any test, so GetModuleHandle(nullptr) already finds
  // both resources. The group-icon and group-cursor types keep the two lookups apart.
  const void* anchor = reinterpret_cast<const void*>(&Anchor);
  plat::RegisterResource(anchor, MAKEINTRESOURCE(kResourceTypeGroupIcon), kIconName, {0, 0, 1, 0});
  plat::RegisterResource(anchor, MAKEINTRESOURCE(kResourceTypeGroupCursor), kCursorName, {0, 0, 2, 0});
  return true;
}();

using IconsTest = gridora::testing::MachineTest;

// The same name gives the same handle on every load, whatever its case. IconResourceName maps a
// handle back to the name it was registered under, and maps null to an empty name.
TEST_F(IconsTest, ANamedResourceGivesOneHandleEachTime) {
  HMODULE program = GetModuleHandle(nullptr);
  const HICON icon = LoadIcon(program, kIconName);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(program, "80fc60a5-3aee-4F5E-8501-7463bdbe22fb"), icon);  // names ignore case
  EXPECT_EQ(plat::IconResourceName(icon), kIconName);
  const HCURSOR cursor = LoadCursor(program, kCursorName);
  ASSERT_NE(cursor, nullptr);
  EXPECT_NE(cursor, icon);
  EXPECT_EQ(plat::IconResourceName(cursor), kCursorName);
  EXPECT_EQ(plat::IconResourceName(nullptr), "");
}

TEST_F(IconsTest, UnknownNamesGiveNull) {
  HMODULE program = GetModuleHandle(nullptr);
  struct Case {
    HINSTANCE instance;
    const char* name;
    bool cursor;
    DWORD error;
  };
  // kMarker is set before each call, so the check proves the failing call wrote the error. An icon
  // name asked for as a cursor fails. A null instance searches only the desktop's built-in images,
  // which lack the program's names and have kIdHand only as a cursor.
  const Case cases[] = {
      {program, "no such icon", false, ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},
      {program, kIconName, true, ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},  // an icon is no cursor
      {nullptr, kIconName, false, ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},  // not the desktop's
      {nullptr, MAKEINTRESOURCE(kIdHand), false, ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE},
  };
  for (const Case& c : cases) {
    SetLastError(kMarker);
    EXPECT_EQ(c.cursor ? LoadCursor(c.instance, c.name) : LoadIcon(c.instance, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The built-in set has the application icon and distinct hand and arrow cursors.
  EXPECT_NE(LoadIcon(nullptr, MAKEINTRESOURCE(kIdApplication)), nullptr);
  EXPECT_NE(LoadCursor(nullptr, MAKEINTRESOURCE(kIdHand)), nullptr);
  EXPECT_NE(LoadCursor(nullptr, MAKEINTRESOURCE(kIdArrow)), LoadCursor(nullptr, MAKEINTRESOURCE(kIdHand)));
}

TEST_F(IconsTest, AWindowKeepsItsSmallAndBigIcon) {
  HWND window = plat::CreateProcWindow("Probe", "probe", nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HICON icon = LoadIcon(GetModuleHandle(nullptr), kIconName);
  const HICON other = LoadIcon(nullptr, MAKEINTRESOURCE(kIdApplication));
  // WM_SETICON returns the icon the slot held before. That is 0 at first for each slot, and the
  // small icon when it is replaced. Both slots may hold the same handle.
  EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(other)), 0);
  EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(other)),
            reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(other));
  EXPECT_EQ(SendMessage(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(other));
}

}  // namespace
