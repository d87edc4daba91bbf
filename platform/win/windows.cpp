/*
 * Keeps every window of the simulated desktop in one table keyed by handle, and builds the window
 * functions on it. Creation gives the record a fresh handle, stores it in the table, then
 * dispatches WM_CREATE. Destruction marks the record destroying, destroys its owned windows first,
 * sends WM_DESTROY and WM_NCDESTROY, marks it destroyed and clears the foreground, focus and
 * active entries that name it. A destroyed record stays in the map until no dispatch to it is
 * running, so validity is decided by the destroyed flag, not by presence in the map. Lookups go
 * through LiveWindow, or CheckedWindow where a bad handle must also set
 * ERROR_INVALID_WINDOW_HANDLE.
 */
#include "platform/win/windows.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/icons.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/window_table.h"

namespace plat {
namespace {

// Handles are never reused, not even across machine resets, so a stale handle
// stays invalid instead of reaching a newer window.
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uintptr_t kFirstHandle = 0x10010;

struct WindowTable {
  // Handles only grow, by kHandleStep, so the map's key order is creation order; FindWindow,
  // ChildWindows and GetDlgItem depend on that order.
  std::map<std::uintptr_t, std::unique_ptr<WindowRecord>> windows;  // creation order
  HWND foreground = nullptr;
  // One active window per process, so GetActiveWindow answers each process its own; ForgetHandle
  // nulls an entry rather than erasing it.
  std::map<ProcessId, HWND> active;
  HWND focus = nullptr;
};

// Never destroyed: what is destroyed at exit (the window wrappers the dialog
// classes keep, say) still asks whether its window lives, and the table may
// have been made after it, which would destroy the table first.
WindowTable& AllWindows() {
  // The pointer is never deleted; a reset assigns a fresh WindowTable into the same object, so
  // references to the table stay valid across resets.
  static WindowTable* const table = new WindowTable;
  return *table;
}

std::uintptr_t& NextHandle() {
  // The reset hook leaves this counter alone, so handles keep climbing after a reset.
  static std::uintptr_t next = kFirstHandle;
  return next;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Evaluated during static initialization, registering a hook that replaces the table with an empty
// one on each machine reset. Dropping the old table frees every record without sending WM_DESTROY.
// Nothing here reads the flag.
const bool kWindowsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { AllWindows() = WindowTable{}; });
  return true;
}();

WindowRecord* InvalidHandle() {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

// Valid handle, or null with ERROR_INVALID_WINDOW_HANDLE.
WindowRecord* CheckedWindow(HWND hwnd) {
  WindowRecord* window = LiveWindow(hwnd);
  return window ? window : InvalidHandle();
}

// Clears every reference the table keeps to a handle that just became invalid, so foreground,
// focus and active never name a destroyed window.
void ForgetHandle(HWND hwnd) {
  WindowTable& table = AllWindows();
  if (table.foreground == hwnd) table.foreground = nullptr;
  if (table.focus == hwnd) table.focus = nullptr;
  for (auto& [process, active] : table.active)
    if (active == hwnd) active = nullptr;
  DiscardPostedMessages(hwnd);
}

// Erases only a destroyed record with no dispatch running; otherwise the outermost EndDispatch
// calls this again. Erasing frees the record, so `window` must not be used afterwards.
void ReleaseIfUnused(WindowRecord& window) {
  if (window.destroyed && window.dispatchDepth == 0) AllWindows().windows.erase(Key(window.hwnd));
}

// Children count too, since CreateChildWindowEx makes the parent the owner. Windows already being
// destroyed are skipped, so a nested Destroy does not start them again.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (auto& [key, window] : AllWindows().windows)
    if (window->owner == owner && !window->destroying) owned.push_back(window->hwnd);
  return owned;
}

// `destroying` is set first so that OwnedWindows and a DestroyWindow called from a handler skip
// this window instead of destroying it twice.
void Destroy(WindowRecord& window) {
  window.destroying = true;
  for (HWND child : OwnedWindows(window.hwnd)) {
    // Checked again because destroying an earlier owned window may already have destroyed this
    // one; each runs under its own process, so its messages carry that process as sender.
    if (WindowRecord* owned = LiveWindow(child)) {
      ProcessScope scope(owned->process);
      Destroy(*owned);
    }
  }
  HWND hwnd = window.hwnd;
  // Focus leaves before WM_DESTROY, so the focus messages reach a window that is still valid; null
  // as the target leaves the focus nowhere.
  if (AllWindows().focus == hwnd) MoveFocusAway(hwnd, nullptr);
  window.visible = false;  // hidden by moving, as a top-level window is: no WM_SHOWWINDOW
  DispatchToWindow(window, WM_DESTROY, 0, 0, CurrentProcess());
  DispatchToWindow(window, WM_NCDESTROY, 0, 0, CurrentProcess());
  // From here LiveWindow answers null for the handle, though the record may survive while a
  // dispatch to it runs.
  window.destroyed = true;
  ForgetHandle(hwnd);
  // May free `window`; nothing after this may touch it.
  ReleaseIfUnused(window);
}

bool CaptionMatches(const WindowRecord& window, const char* className, const char* caption) {
  if (window.parent) return false;  // FindWindow sees top-level windows only
  if (className && !EqualsNoCase(window.className, className)) return false;
  return !caption || EqualsNoCase(window.caption, caption);
}

}  // namespace

// A null handle finds nothing, since no record is ever stored under key 0.
WindowRecord* LiveWindow(HWND hwnd) {
  auto it = AllWindows().windows.find(Key(hwnd));
  if (it == AllWindows().windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

// Handles are gathered first because Destroy changes the map. Each is rechecked, since destroying
// one window destroys the windows it owns, which may be later in the list.
void DestroyWindowsOfProcess(ProcessId process) {
  ProcessScope scope(process);
  std::vector<HWND> handles;
  for (auto& [key, window] : AllWindows().windows)
    if (window->process == process && !window->destroying) handles.push_back(window->hwnd);
  for (HWND hwnd : handles)
    if (WindowRecord* window = LiveWindow(hwnd); window && !window->destroying) Destroy(*window);
}

// A reference, so the focus functions can set the focus by assigning to it.
HWND& FocusWindow() { return AllWindows().focus; }

void EndDispatch(WindowRecord& window) {
  --window.dispatchDepth;
  ReleaseIfUnused(window);
}

namespace {

// The record is in the table before WM_CREATE so the procedure can already use its handle. Handles
// go kFirstHandle, then kFirstHandle + 4, and so on. A handler that destroys its own window during
// WM_CREATE also yields null, through the final LiveWindow check.
HWND CreateWindowRecord(std::unique_ptr<WindowRecord> record) {
  record->hwnd = reinterpret_cast<HWND>(NextHandle());
  NextHandle() += kHandleStep;
  record->process = CurrentProcess();
  WindowRecord& window = *record;
  AllWindows().windows[Key(window.hwnd)] = std::move(record);
  HWND hwnd = window.hwnd;
  if (DispatchToWindow(window, WM_CREATE, 0, 0, CurrentProcess()) == -1) {
    if (WindowRecord* created = LiveWindow(hwnd)) Destroy(*created);
    return nullptr;
  }
  return LiveWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace

// Only WS_VISIBLE as style: a visible, enabled child with no other style bits.
HWND CreateChildWindow(const char* className, const char* text, HWND parent, int id,
                       const RECT& rect, WindowProcedure procedure) {
  return CreateChildWindowEx(className, text, WS_VISIBLE, parent, id, rect, std::move(procedure));
}

// The parent also becomes the owner, so destroying the parent destroys the child first.
HWND CreateChildWindowEx(const char* className, const char* text, DWORD style, HWND parent, int id,
                         const RECT& rect, WindowProcedure procedure) {
  if (!CheckedWindow(parent)) return nullptr;
  auto record = std::make_unique<WindowRecord>();
  record->className = className ? className : "";
  record->caption = text ? text : "";
  record->owner = parent;
  record->parent = parent;
  record->controlId = id;
  record->rect = rect;
  // Example: WS_VISIBLE | WS_TABSTOP is stored as WS_TABSTOP | WS_CHILD, with visible true and
  // enabled true.
  record->style = (style & ~(WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
  record->visible = (style & WS_VISIBLE) != 0;  // shown with its parent
  record->enabled = (style & WS_DISABLED) == 0;
  record->proc = std::make_shared<WindowProcedure>(std::move(procedure));
  return CreateWindowRecord(std::move(record));
}

// The record gets a new shared pointer, so a dispatch already running keeps the old procedure. An
// empty function is returned for a bad handle.
WindowProcedure SetWindowProcedure(HWND hwnd, WindowProcedure procedure) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return nullptr;
  WindowProcedure old = window->proc ? *window->proc : WindowProcedure{};
  window->proc = std::make_shared<WindowProcedure>(std::move(procedure));
  return old;
}

// `visible` keeps its false default and `parent` stays null: a hidden top-level window. A null
// owner is allowed; a non-null one must be live.
HWND CreateProcWindow(const char* className, const char* caption, HWND owner,
                      WindowProcedure procedure) {
  if (owner && !CheckedWindow(owner)) return nullptr;
  auto record = std::make_unique<WindowRecord>();
  record->className = className ? className : "";
  record->caption = caption ? caption : "";
  record->owner = owner;
  record->style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  record->proc = std::make_shared<WindowProcedure>(std::move(procedure));
  return CreateWindowRecord(std::move(record));
}

// Direct children only; a null parent gives an empty list rather than every top-level window.
std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (auto& [key, window] : AllWindows().windows)
    if (!window->destroyed && parent && window->parent == parent) children.push_back(window->hwnd);
  return children;
}

HWND WindowOwner(HWND hwnd) {
  WindowRecord* window = LiveWindow(hwnd);
  return window ? window->owner : nullptr;
}

std::string WindowTextOf(HWND hwnd) {
  WindowRecord* window = LiveWindow(hwnd);
  return window ? window->caption : std::string();
}

bool IsWindowClass(HWND hwnd, const char* className) {
  WindowRecord* window = LiveWindow(hwnd);
  return window && className && EqualsNoCase(window->className, className);
}

}  // namespace plat

using plat::CheckedWindow;
using plat::LiveWindow;
using plat::WindowRecord;

namespace plat {
namespace {

// WM_GETTEXT carries the buffer size in wParam and the buffer in lParam; the answer is the bytes
// copied.
LRESULT CopyTextFor(HWND hwnd, WPARAM maxCount, LPARAM buffer) {
  return GetWindowText(hwnd, reinterpret_cast<char*>(buffer), static_cast<int>(maxCount));
}

}  // namespace
}  // namespace plat

// `window` may be null: then WM_SETTEXT answers FALSE and the font messages do nothing. WM_CLOSE
// goes through DestroyWindow, so a window of another process is left standing. Storing the caption
// here is what makes SetWindowText take effect after a subclass passes the message on.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = LiveWindow(hwnd);
  switch (msg) {
    case WM_CLOSE:  // a window closed by the user is destroyed
      DestroyWindow(hwnd);
      return 0;
    case WM_SETICON:
    case WM_GETICON: return plat::DefaultIconMessage(hwnd, msg, wParam, lParam);
    case WM_SETTEXT:
      if (!window) return FALSE;
      window->caption = lParam ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXT: return plat::CopyTextFor(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return GetWindowTextLength(hwnd);
    case WM_SETFONT:
      if (window) window->font = wParam;
      return 0;
    case WM_GETFONT: return window ? static_cast<LRESULT>(window->font) : 0;
    default: return 0;  // everything else needs no answer
  }
}

// Records that are destroyed but still kept for a running dispatch are skipped.
HWND FindWindow(const char* className, const char* caption) {
  auto& windows = plat::AllWindows().windows;
  // Newest first: the most recently created window is on top.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const WindowRecord& window = *it->second;
    if (!window.destroyed && plat::CaptionMatches(window, className, caption)) return window.hwnd;
  }
  return nullptr;
}

BOOL IsWindow(HWND hwnd) { return LiveWindow(hwnd) ? TRUE : FALSE; }

// Walks up the parents: TRUE at the first visible top-level window, FALSE at any hidden window or
// a parent that is no longer live. Example: a visible control of a hidden dialog is not visible.
BOOL IsWindowVisible(HWND hwnd) {
  // A child shows only while its parent does.
  for (WindowRecord* window = LiveWindow(hwnd); window; window = LiveWindow(window->parent)) {
    if (!window->visible) return FALSE;
    if (!window->parent) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowRecord* window = LiveWindow(hwnd);
  return window && window->iconic ? TRUE : FALSE;
}

// Any command but SW_HIDE shows the window. The minimizing commands set iconic, normal, maximized
// and restore clear it, the others leave it. The focus is moved before the window is marked
// hidden, and WM_SHOWWINDOW is sent only when visibility changes.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  BOOL wasVisible = window->visible ? TRUE : FALSE;
  bool visible = command != SW_HIDE;
  switch (command) {
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE:
      window->iconic = true;
      break;
    case SW_SHOWNORMAL: case SW_SHOWMAXIMIZED: case SW_RESTORE:
      window->iconic = false;
      break;
    default:
      break;
  }
  if (!visible && window->visible && plat::IsSelfOrChild(hwnd, plat::FocusWindow()))
    plat::MoveFocusAway(hwnd, window->parent);  // hiding the focus gives it to the parent
  if (visible != window->visible) {
    window->visible = visible;
    plat::DispatchToWindow(*window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0, plat::CurrentProcess());
  }
  return wasVisible;
}

// No process check and no messages; only the table's foreground entry changes.
BOOL SetForegroundWindow(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  plat::AllWindows().foreground = hwnd;
  return TRUE;
}

HWND GetForegroundWindow() { return plat::AllWindows().foreground; }

// The map entry is created on first use, so the first activation of a process returns null.
HWND SetActiveWindow(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return nullptr;
  // A thread activates only its own windows.
  if (window->process != plat::CurrentProcess()) return nullptr;
  HWND& active = plat::AllWindows().active[window->process];
  HWND previous = active;
  active = hwnd;
  return previous;
}

HWND GetActiveWindow() {
  auto& active = plat::AllWindows().active;
  auto it = active.find(plat::CurrentProcess());
  return it == active.end() ? nullptr : it->second;
}

namespace {

// Copies at most maxCount - 1 bytes of one of the window's texts (never
// splitting a character) and a terminating zero; empty for a bad handle.
int CopyWindowString(HWND hwnd, std::string WindowRecord::*text, char* buffer, int maxCount) {
  // Example: maxCount 3 and caption "héllo" allow 2 bytes; "h" plus the first byte of "é" would
  // split a character, so only "h" is copied and 1 is returned.
  if (!buffer || maxCount <= 0) return 0;
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) {
    buffer[0] = '\0';
    return 0;
  }
  const std::string& copied = window->*text;
  const std::size_t count = plat::Utf8PrefixLength(copied, static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, copied.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace

int GetWindowText(HWND hwnd, char* buffer, int maxCount) {
  return CopyWindowString(hwnd, &WindowRecord::caption, buffer, maxCount);
}

int GetClassName(HWND hwnd, char* buffer, int maxCount) {
  return CopyWindowString(hwnd, &WindowRecord::className, buffer, maxCount);
}

// The length in bytes, not characters.
int GetWindowTextLength(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  return window ? static_cast<int>(window->caption.size()) : 0;
}

// TRUE whatever the procedure answers.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!CheckedWindow(hwnd)) return FALSE;
  // Through the window's procedure: an edit control notifies its parent.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}

// A window already being destroyed is left to the destroy in progress, and the call still
// succeeds.
BOOL DestroyWindow(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  if (window->process != plat::CurrentProcess()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!window->destroying) plat::Destroy(*window);
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return 0;
  if (processId) *processId = window->process;
  return plat::ProcessThreadId(window->process);
}

// The first match in creation order among direct children; deeper windows are not searched.
HWND GetDlgItem(HWND dialog, int id) {
  if (!CheckedWindow(dialog)) return nullptr;
  for (auto& [key, window] : plat::AllWindows().windows)
    if (!window->destroyed && window->parent == dialog && window->controlId == id) return window->hwnd;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  return window ? window->controlId : 0;
}

HWND GetParent(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return nullptr;
  return window->parent ? window->parent : window->owner;
}

// Starts from `hwnd`'s own parent, so a window is not its own child; the walk ends at a top-level
// window or a parent that is not live.
BOOL IsChild(HWND parent, HWND hwnd) {
  if (!parent) return FALSE;
  for (WindowRecord* window = LiveWindow(hwnd); window && window->parent; window = LiveWindow(window->parent))
    if (window->parent == parent) return TRUE;
  return FALSE;
}

// Each ancestor's left and top are added. Example: a child at (10, 20, 110, 50) in a dialog at
// (100, 200, ...) gives (110, 220, 210, 250).
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window || !rect) return FALSE;
  RECT result = window->rect;
  for (WindowRecord* parent = LiveWindow(window->parent); parent; parent = LiveWindow(parent->parent)) {
    result.left += parent->rect.left;
    result.right += parent->rect.left;
    result.top += parent->rect.top;
    result.bottom += parent->rect.top;
  }
  *rect = result;
  return TRUE;
}

// The repaint flag is ignored and no message is sent.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  window->rect = RECT{x, y, x + width, y + height};
  return TRUE;
}

// A move keeps the size and a resize keeps the top left corner. Example: (0, 0, 100, 50) moved to
// (10, 10) and sized 30 by 40 becomes (10, 10, 40, 50). Showing and hiding go through ShowWindow,
// so the focus and WM_SHOWWINDOW follow its rules.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  RECT& rect = window->rect;
  if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  if (!(flags & SWP_NOSIZE)) rect = RECT{rect.left, rect.top, rect.left + width, rect.top + height};
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) window->topmost = true;
    else if (insertAfter == HWND_NOTOPMOST) window->topmost = false;
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowRecord* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  ++window->updates;
  return TRUE;
}

namespace plat {

bool IsTopmostWindow(HWND hwnd) {
  const WindowRecord* window = LiveWindow(hwnd);
  return window && window->topmost;
}

int WindowUpdateCount(HWND hwnd) {
  const WindowRecord* window = LiveWindow(hwnd);
  return window ? window->updates : 0;
}

}  // namespace plat

// Fixed answers that do not depend on the windows in the table.
int GetSystemMetrics(int index) {
  // The classic scheme at 96 dpi; 0 for the indexes not listed.
  switch (index) {
    case SM_CXSCREEN: return plat::kScreenWidth;
    case SM_CYSCREEN: return plat::kScreenHeight;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
  }
}
