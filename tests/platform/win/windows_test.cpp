// Window functions against the documented behaviour of their real namesakes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;

// One logged message: the window's caption, the message and its wParam. The defaulted == lets
// whole sequences be compared.
struct Event {
  std::string window;
  UINT msg;
  WPARAM wParam;
  bool operator==(const Event&) const = default;
};

// Every window made by the fixture logs into one shared list, so tests can check the order of
// messages across windows.
class WindowsTest : public gridora::testing::MachineTest {
 protected:
  // A window that logs (its name, message) into the shared event list.
  HWND Make(const char* caption, HWND owner = nullptr) {
    std::string name = caption;
    // The caption is copied into the lambda as a std::string so that the logged name does not
    // depend on the caller's pointer.
    return plat::CreateProcWindow("GridoraTest", caption, owner, [this, name](HWND h, UINT m, WPARAM w, LPARAM l) {
      events_.push_back({name, m, w});
      return DefWindowProc(h, m, w, l);
    });
  }
  std::vector<Event> events_;
};

// FindWindow matches class and caption without regard to case, against the whole caption only, and
// no longer finds a window once it is destroyed. The second window checks that the right one of
// several is returned.
TEST_F(WindowsTest, FindWindowMatchesCaptionWithoutRegardToCase) {
  HWND receiver = Make("2815DA81-AD05-4739-A2AA-3929B1E3CF56");
  Make("EE31D9CE-5075-4dd4-B3B9-431D727FADD0");
  // Hidden windows are found, with or without a class name.
  EXPECT_EQ(FindWindow(nullptr, "2815da81-ad05-4739-a2aa-3929b1e3cf56"), receiver);
  EXPECT_EQ(FindWindow("gridoratest", "2815DA81-AD05-4739-A2AA-3929B1E3CF56"), receiver);
  EXPECT_EQ(FindWindow("OtherClass", "2815DA81-AD05-4739-A2AA-3929B1E3CF56"), nullptr);
  EXPECT_EQ(FindWindow(nullptr, "2815DA81"), nullptr);  // whole caption only
  ASSERT_TRUE(DestroyWindow(receiver));
  EXPECT_EQ(FindWindow(nullptr, "2815DA81-AD05-4739-A2AA-3929B1E3CF56"), nullptr);
}

// WM_CREATE goes to the owner and then to the owned window. WM_SHOWWINDOW with TRUE comes only on
// the change from hidden to visible, so minimizing adds nothing. On destroy, each window gets
// WM_DESTROY and then WM_NCDESTROY.
TEST_F(WindowsTest, CreationAndDestructionSendTheirMessagesInOrder) {
  HWND owner = Make("owner");
  Make("owned", owner);
  const std::vector<Event> created = {{"owner", WM_CREATE, 0}, {"owned", WM_CREATE, 0}};
  EXPECT_EQ(events_, created);
  ShowWindow(owner, SW_SHOW);
  ShowWindow(owner, SW_SHOW);  // no change, no message
  ShowWindow(owner, SW_MINIMIZE);
  const std::vector<Event> shown = {{"owner", WM_CREATE, 0}, {"owned", WM_CREATE, 0}, {"owner", WM_SHOWWINDOW, TRUE}};
  EXPECT_EQ(events_, shown);
  events_.clear();
  ASSERT_TRUE(DestroyWindow(owner));
  // Owned windows go first.
  const std::vector<Event> expected = {
      {"owned", WM_DESTROY, 0}, {"owned", WM_NCDESTROY, 0}, {"owner", WM_DESTROY, 0}, {"owner", WM_NCDESTROY, 0},
  };
  EXPECT_EQ(events_, expected);
}

TEST_F(WindowsTest, CreateFailsWhenTheProcedureRefusesWmCreate) {
  // Returning -1 from WM_CREATE cancels creation: no handle is returned and no window remains to
  // be found.
  HWND hwnd = plat::CreateProcWindow(nullptr, "refuses", nullptr, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_CREATE ? -1 : DefWindowProc(h, m, w, l);
  });
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(FindWindow(nullptr, "refuses"), nullptr);
}

// ShowWindow reports the visibility from before the call. Hiding keeps the minimized state, and
// SW_RESTORE or SW_SHOWNORMAL clears it.
TEST_F(WindowsTest, ShowWindowReportsThePreviousVisibility) {
  HWND hwnd = Make("main");
  struct Step {
    int command;
    BOOL previous;
    BOOL visible;
    BOOL iconic;
  };
  const Step steps[] = {
      {SW_SHOW, FALSE, TRUE, FALSE},     {SW_SHOW, TRUE, TRUE, FALSE},      {SW_MINIMIZE, TRUE, TRUE, TRUE},
      {SW_HIDE, TRUE, FALSE, TRUE},      {SW_RESTORE, FALSE, TRUE, FALSE},  {SW_SHOWMINNOACTIVE, TRUE, TRUE, TRUE},
      {SW_SHOWNORMAL, TRUE, TRUE, FALSE}, {SW_HIDE, TRUE, FALSE, FALSE},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    // The results are compared as booleans because a visible window may give any nonzero value.
    EXPECT_EQ(ShowWindow(hwnd, step.command) != FALSE, step.previous != FALSE);
    EXPECT_EQ(IsWindowVisible(hwnd), step.visible);
    EXPECT_EQ(IsIconic(hwnd), step.iconic);
  }
}

// A size of 4 allows 3 characters and a terminator in bytes 0 to 3, so byte 4 keeps its 'x'. The
// length counts 7 characters without the terminator. In the UTF-8 caption the 2-byte character
// after "Gr" would need bytes 2 and 3, leaving no room for the zero, so the copy stops at 2.
TEST_F(WindowsTest, WindowTextIsCutToTheBufferWithATerminatingZero) {
  HWND hwnd = Make("Velmora");
  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(GetWindowText(hwnd, buffer, 4), 3);
  EXPECT_STREQ(buffer, "Vel");
  EXPECT_EQ(buffer[4], 'x');
  EXPECT_EQ(GetWindowTextLength(hwnd), 7);
  ASSERT_TRUE(SetWindowText(hwnd, "Gr\xC3\xBC\xC3\x9F"));  // "Grüß"
  EXPECT_EQ(GetWindowText(hwnd, buffer, 4), 2);           // never half a character
  EXPECT_STREQ(buffer, "Gr");
  EXPECT_EQ(FindWindow(nullptr, "Gr\xC3\xBC\xC3\x9F"), hwnd);
}

// kMarker is set before each call so that the checks prove the call itself wrote
// ERROR_INVALID_WINDOW_HANDLE. The text buffer is emptied, and creating a window with the dead
// handle as owner also fails.
TEST_F(WindowsTest, InvalidHandlesFailWithInvalidWindowHandle) {
  HWND stale = Make("stale");
  ASSERT_TRUE(DestroyWindow(stale));
  char buffer[4] = "abc";
  DWORD pid = kMarker;
  SetLastError(kMarker);
  EXPECT_EQ(GetWindowText(stale, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_FALSE(IsWindow(stale));
  SetLastError(kMarker);
  EXPECT_FALSE(DestroyWindow(stale));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(GetWindowThreadProcessId(stale, &pid), 0u);
  EXPECT_FALSE(SetForegroundWindow(stale));
  SetLastError(kMarker);
  EXPECT_EQ(plat::CreateProcWindow(nullptr, "orphan", stale, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A window made inside a ProcessScope belongs to that process. GetWindowThreadProcessId reports
// its pid and a separate thread id. From another process, DestroyWindow is denied and
// SetActiveWindow returns null, leaving the window alive. EndProcess destroys the window, and the
// shell process cannot be ended.
TEST_F(WindowsTest, WindowsBelongToTheProcessThatCreatedThem) {
  plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  HWND excelWindow;
  {
    plat::ProcessScope scope(excel);
    excelWindow = Make("Excel");
    EXPECT_EQ(GetCurrentProcessId(), excel);
  }
  DWORD pid = kMarker;
  DWORD thread = GetWindowThreadProcessId(excelWindow, &pid);
  EXPECT_EQ(pid, excel);
  EXPECT_EQ(thread, plat::ProcessThreadId(excel));
  EXPECT_NE(thread, excel);
  // Another process may not destroy it, nor make it its active window.
  SetLastError(kMarker);
  EXPECT_FALSE(DestroyWindow(excelWindow));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetActiveWindow(excelWindow), nullptr);
  EXPECT_TRUE(IsWindow(excelWindow));
  // Ending the process destroys its windows.
  EXPECT_TRUE(plat::EndProcess(excel));
  EXPECT_FALSE(IsWindow(excelWindow));
  EXPECT_FALSE(plat::ProcessExists(excel));
  EXPECT_FALSE(plat::EndProcess(plat::kShellProcess));
}

// SetActiveWindow returns the previously active window, which is null at first. Destroying a
// window clears it as the foreground and active window.
TEST_F(WindowsTest, ForegroundAndActiveWindowsForgetDestroyedWindows) {
  HWND first = Make("first");
  HWND second = Make("second");
  EXPECT_TRUE(SetForegroundWindow(first));
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(SetActiveWindow(first), nullptr);
  EXPECT_EQ(SetActiveWindow(second), first);
  EXPECT_EQ(GetActiveWindow(), second);
  DestroyWindow(first);
  DestroyWindow(second);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowsTest, CloseDestroysTheWindowByDefault) {
  HWND hwnd = Make("closing");
  // Through DefWindowProc, WM_CLOSE destroys the window, and SendMessage returns 0.
  EXPECT_EQ(SendMessage(hwnd, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// The child's rectangle is given relative to its parent. With the parent moved to (100, 200), the
// child's (10, 11, 319, 24) lies at (110, 211, 419, 224) on screen. An unknown id fails with
// ERROR_CONTROL_ID_NOT_FOUND. The child's visibility follows the parent, and destroying the parent
// destroys the child.
TEST_F(WindowsTest, ChildWindowsAreFoundByIdAndGoWithTheirParent) {
  HWND dialog = Make("Dialog");
  HWND child = plat::CreateChildWindow("Static", "Waiting", dialog, 219, RECT{10, 11, 319, 24},
                                       [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetDlgItem(dialog, 219), child);
  EXPECT_EQ(GetDlgCtrlID(child), 219);
  EXPECT_EQ(GetParent(child), dialog);
  EXPECT_TRUE(IsChild(dialog, child));
  EXPECT_FALSE(IsChild(child, dialog));
  EXPECT_EQ(FindWindow(nullptr, "Waiting"), nullptr);  // top-level windows only

  SetLastError(kMarker);
  EXPECT_EQ(GetDlgItem(dialog, 201), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);

  // Shown with its parent only; placed relative to it.
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(dialog, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  ASSERT_TRUE(MoveWindow(dialog, 100, 200, 330, 62, TRUE));
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 211);
  EXPECT_EQ(rect.right, 419);
  EXPECT_EQ(rect.bottom, 224);

  ASSERT_TRUE(DestroyWindow(dialog));
  EXPECT_FALSE(IsWindow(child));
}

// GetClassName truncates as GetWindowText does: a 5-byte buffer holds 4 characters and the zero. A
// null handle empties the buffer and sets ERROR_INVALID_WINDOW_HANDLE.
TEST_F(WindowsTest, ClassNameIsCopiedAsWindowTextIs) {
  HWND window = Make("Caption");
  char name[5];
  EXPECT_EQ(GetClassName(window, name, sizeof name), 4);
  EXPECT_STREQ(name, "Grid");
  SetLastError(kMarker);
  EXPECT_EQ(GetClassName(nullptr, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

namespace {

// HWND_TOP leaves the topmost state set. SWP_NOZORDER ignores HWND_NOTOPMOST, so the window stays
// topmost. The last step has no flags, so it clears topmost and places the window at x, y, x +
// width, y + height, which gives (1, 2, 4, 6). The window works with a null procedure.
TEST_F(WindowsTest, SetWindowPosMovesSizesAndStacksAsToldAndUpdateWindowIsCounted) {
  HWND hwnd = plat::CreateProcWindow(nullptr, "placed", nullptr, nullptr);
  ASSERT_TRUE(MoveWindow(hwnd, 10, 20, 100, 50, FALSE));
  struct Step {
    HWND after;
    int x, y, width, height;
    UINT flags;
    RECT rect;
    bool topmost;
  };
  const Step steps[] = {
      {HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, {10, 20, 110, 70}, true},
      {HWND_TOP, 5, 6, 0, 0, SWP_NOSIZE, {5, 6, 105, 56}, true},
      {HWND_NOTOPMOST, 0, 0, 30, 40, SWP_NOMOVE | SWP_NOZORDER, {5, 6, 35, 46}, true},
      {HWND_NOTOPMOST, 1, 2, 3, 4, 0, {1, 2, 4, 6}, false},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(SetWindowPos(hwnd, step.after, step.x, step.y, step.width, step.height, step.flags));
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
              std::vector<LONG>({step.rect.left, step.rect.top, step.rect.right, step.rect.bottom}));
    EXPECT_EQ(plat::IsTopmostWindow(hwnd), step.topmost);
  }
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // SWP_SHOWWINDOW makes the window visible even though every other change is suppressed.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_TRUE(IsWindowVisible(hwnd));

  // UpdateWindow is counted once per call on a live window. On a destroyed window it fails, and so
  // does SetWindowPos.
  EXPECT_EQ(plat::WindowUpdateCount(hwnd), 0);
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_EQ(plat::WindowUpdateCount(hwnd), 2);
  DestroyWindow(hwnd);
  EXPECT_FALSE(UpdateWindow(hwnd));
  EXPECT_FALSE(SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
}

}  // namespace
