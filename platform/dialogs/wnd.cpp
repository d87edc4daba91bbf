/*
 * Binds class-library window objects to native windows and routes their messages through message
 * maps. An object is attached either by creating its window (CreateAttached) or by subclassing an
 * existing one (SubclassWindow). Both install a procedure that calls Dispatch and record the pair
 * in the attached map, which FromHandle, reflection and owner-draw forwarding consult. Windows
 * with no object get a long-lived wrapper from FromHandle instead. Dispatch keeps a stack of
 * messages in progress for Default, and a shared alive flag lets procedures that outlive their
 * object fall back to default processing.
 */
#include "platform/dialogs/wnd.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/machine.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/control_windows.h"
#include "platform/dialogs/owner_draw.h"
#include "platform/win/processes.h"

namespace {

// Objects attached to windows, and wrappers made for windows of others.
struct WndMaps {
  std::map<HWND, CWnd*> attached;
  // Wrappers let repeated FromHandle calls for one window return the same pointer until a reset.
  std::map<HWND, std::unique_ptr<CWnd>> wrappers;
};

// Never destroyed: a wrapper destroyed at exit would destroy its window,
// sending messages through tables the exit may already have destroyed. A
// machine reset is where wrappers go.
WndMaps& Maps() {
  static WndMaps* const maps = new WndMaps;
  return *maps;
}

const bool kWndRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Maps().wrappers.clear(); });
  return true;
}();

// The object bound to a window by this library; null for none (no wrapper).
CWnd* AttachedObject(HWND hwnd) {
  auto it = Maps().attached.find(hwnd);
  return it == Maps().attached.end() ? nullptr : it->second;
}

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Where a window is centred: over a shown, not minimised window, else over the
// screen (a child: its parent, in the parent's coordinates).
RECT CentringArea(HWND hwnd, HWND over) {
  const RECT screen{0, 0, plat::kScreenWidth, plat::kScreenHeight};
  const HWND parent = GetParent(hwnd);
  RECT area{};
  // A child's position is in its parent's coordinates, so its area is the parent's size at origin
  // 0, 0.
  if (parent && IsChild(parent, hwnd)) {
    GetWindowRect(parent, &area);
    return RECT{0, 0, Width(area), Height(area)};
  }
  // A hidden, minimised or vanished owner falls back to the whole screen.
  if (!over || !IsWindowVisible(over) || IsIconic(over) || !GetWindowRect(over, &area)) return screen;
  return area;
}

}  // namespace

CWnd::CWnd() = default;

// Clears the shared alive flag first, so procedures still holding it stop calling into this
// object. The object is then detached and the window destroyed inside the scope of the process
// that owns it.
CWnd::~CWnd() {
  *alive_ = false;
  if (m_hWnd && IsWindow(m_hWnd)) {
    // The object goes first: the window's last messages get default processing.
    HWND hwnd = m_hWnd;
    Detach();
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    plat::ProcessScope scope(owner);
    ::DestroyWindow(hwnd);
  }
  // Also removes the map entry of a window that is already gone.
  Detach();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  WndMaps& maps = Maps();
  if (auto it = maps.attached.find(hwnd); it != maps.attached.end()) return it->second;
  // The map slot is made on first use; the wrapper is created once and stays owned by the map.
  auto& wrapper = maps.wrappers[hwnd];
  if (!wrapper) {
    wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
  }
  return wrapper.get();
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, msg, wParam, lParam);
}

void CWnd::SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }

void CWnd::GetWindowText(std::string& text) const { text = plat::WindowTextOf(m_hWnd); }

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (m_hWnd || !parent) return FALSE;
  HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Refused when this object already has a window, the handle is dead, or another object owns the
  // window.
  if (m_hWnd || !IsWindow(hwnd) || AttachedObject(hwnd)) return FALSE;
  Maps().attached[hwnd] = this;
  m_hWnd = hwnd;
  PreSubclassWindow();
  // The control's own procedure becomes this object's default processing.
  auto old = std::make_shared<WindowProcedure>();
  *old = plat::SetWindowProcedure(hwnd, [this, alive = alive_, old](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // The slot old is filled only after SetWindowProcedure returns, so a message arriving during
    // the swap finds it empty and goes to DefWindowProc. Once the object dies or detaches (its
    // m_hWnd is no longer h), messages go to the old procedure.
    if (!*alive || m_hWnd != h) return *old ? (*old)(h, m, w, l) : ::DefWindowProc(h, m, w, l);
    return Dispatch(m, w, l);
  });
  // DefWindowProc calls superProc_, so unhandled messages reach the control's original procedure.
  superProc_ = *old;
  return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
  if (m_hWnd || !parent) return FALSE;
  HWND hwnd = plat::CreateControl(parent->GetSafeHwnd(), className, windowName, style, rect, static_cast<int>(id));
  return hwnd ? SubclassWindow(hwnd) : FALSE;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  const DWORD style = GetStyle();
  // Style 0x5 with remove 0x1 and add 0x8 gives 0xC. FALSE means the bits were already as asked,
  // and nothing is written.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, Width(*rect), Height(*rect), repaint);
}

void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ScreenToClient(RECT* rect) const {
  // A RECT is laid out as two POINTs, so both corners are mapped in one call.
  if (rect) ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(RECT* rect) const {
  if (rect) ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
void CWnd::Invalidate(BOOL) {}
void CWnd::UpdateWindow() {}

void CWnd::SetDlgItemText(int id, const char* text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, std::string& text) const {
  CWnd* item = GetDlgItem(id);
  text.clear();
  if (item) item->GetWindowText(text);
  // Gives the length of the copied text, or 0 when the item is missing.
  return static_cast<int>(text.size());
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int id) { ::CheckRadioButton(m_hWnd, firstId, lastId, id); }

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  // Ids with no control are skipped; an answer of 0 means nothing in the range is checked.
  for (int id = firstId; id <= lastId; ++id)
    if (::GetDlgItem(m_hWnd, id) && ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(::GetDlgItem(m_hWnd, id), msg, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT self{};
  if (!::GetWindowRect(m_hWnd, &self)) return;
  const HWND over = alternateOwner ? alternateOwner->GetSafeHwnd() : plat::WindowOwner(m_hWnd);
  const RECT area = CentringArea(m_hWnd, over);
  // An area starting at x 100 and 400 wide, with a window 200 wide, gives left = 100 + (400 - 200)
  // / 2 = 200.
  LONG left = area.left + (Width(area) - Width(self)) / 2;
  LONG top = area.top + (Height(area) - Height(self)) / 2;
  const HWND parent = ::GetParent(m_hWnd);
  if (!parent || !::IsChild(parent, m_hWnd)) {  // a top-level window stays on the screen
    // Top-level windows are clamped onto the screen. One wider than the screen goes to 0.
    left = std::clamp<LONG>(left, 0, std::max<LONG>(0, plat::kScreenWidth - Width(self)));
    top = std::clamp<LONG>(top, 0, std::max<LONG>(0, plat::kScreenHeight - Height(self)));
  }
  ::MoveWindow(m_hWnd, left, top, Width(self), Height(self), TRUE);
}

std::span<const MessageMapEntry> CWnd::GetMessageMap() const { return {}; }

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Commands come first, then notifications, owner-draw forwarding, the message map, built-in
  // handling and finally the default procedure. The first stage that handles the message ends it.
  if (msg == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
  if (msg == WM_NOTIFY && OnNotify(wParam, lParam, &result)) return result;
  if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM) {
    // Owner-drawn items are painted by the control's own object.
    const HWND item = msg == WM_DRAWITEM && lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem
                                                   : ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
    CWnd* child = AttachedObject(item);
    if (child && child->OnChildNotify(msg, wParam, lParam, &result)) return TRUE;
  }
  if (CallMapEntry(msg, 0, 0, wParam, lParam, &result)) return result;
  bool handled = false;
  result = OnBuiltInMessage(msg, wParam, lParam, &handled);
  return handled ? result : DefWindowProc(msg, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* control = AttachedObject(reinterpret_cast<HWND>(lParam));
  // The control's own object gets its notification first. Only if it declines does the parent's
  // map see the command by id and code.
  if (control && control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  CWnd* control = AttachedObject(header->hwndFrom);
  if (control && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  return CallMapEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, result) ? TRUE
                                                                                                          : FALSE;
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  UINT code = 0;
  if (msg == WM_COMMAND) code = HIWORD(wParam);
  else if (msg == WM_NOTIFY) code = reinterpret_cast<const NMHDR*>(lParam)->code;
  else return FALSE;
  LRESULT ignored = 0;
  // Reflected messages are WM_REFLECT_BASE plus the original message, keyed by code with id 0, so
  // a reflection entry matches only if its id range includes 0. A null result goes to a local.
  return CallMapEntry(WM_REFLECT_BASE + msg, code, 0, wParam, lParam, result ? result : &ignored) ? TRUE : FALSE;
}

BOOL CWnd::OnCmdMsg(UINT id, UINT code) {
  LRESULT result = 0;
  return CallMapEntry(WM_COMMAND, code, id, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0, &result)
             ? TRUE
             : FALSE;
}

void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }

namespace {

// Whether an entry takes a message: commands and notifications also by their
// code and the sender's id.
bool Matches(const MessageMapEntry& entry, UINT msg, UINT code, UINT id) {
  if (entry.message != msg) return false;
  const bool keyed = msg == WM_COMMAND || msg == WM_NOTIFY || msg >= WM_REFLECT_BASE;
  // An entry for BN_CLICKED covering ids 1001 to 1003 takes a click from 1002 but not from 1004.
  // Unkeyed messages match by number alone.
  return !keyed || (entry.code == code && id >= entry.firstId && id <= entry.lastId);
}

}  // namespace

bool CWnd::CallMapEntry(UINT msg, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  std::span<const MessageMapEntry> map = GetMessageMap();
  for (std::size_t i = 0; i < map.size(); ++i) {
    const MessageMapEntry& entry = map[i];
    if (entry.signature == MapSignature::End) {
      if (!entry.chain) return false;
      map = entry.chain(*this);  // the base class's map
      // An End entry either stops the search or switches to the base class's map. Setting i to the
      // largest size_t makes the loop's ++i wrap to 0, so scanning restarts at that map's first
      // entry.
      i = static_cast<std::size_t>(-1);
      continue;
    }
    if (!Matches(entry, msg, code, id)) continue;
    switch (entry.signature) {
      case MapSignature::Message: *result = (this->*entry.handler.message)(wParam, lParam); break;
      case MapSignature::Void: (this->*entry.handler.plain)(); break;
      case MapSignature::Id: (this->*entry.handler.id)(id); break;
      case MapSignature::Notify: (this->*entry.handler.notify)(reinterpret_cast<NMHDR*>(lParam), result); break;
      case MapSignature::Focus: (this->*entry.handler.focus)(FromHandle(reinterpret_cast<HWND>(wParam))); break;
      case MapSignature::End: break;
    }
    // The first matching entry wins, even if an entry in a base map would also match.
    return true;
  }
  return false;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // For a subclassed control, its previous procedure stands in for the system default.
  if (superProc_) return superProc_(m_hWnd, msg, wParam, lParam);
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Outside Dispatch there is no message in progress, so the answer is 0.
  if (current_.empty()) return 0;
  const CurrentMessage& message = current_.back();
  return DefWindowProc(message.msg, message.wParam, message.lParam);
}

LRESULT CWnd::OnBuiltInMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_DESTROY:
      OnDestroy();
      return DefWindowProc(msg, wParam, lParam);
    default:
      *handled = false;
      return 0;
  }
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  // This local copy of the flag survives even if a handler deletes the object. Below, members are
  // only touched while it is still true.
  std::shared_ptr<bool> alive = alive_;
  current_.push_back({msg, wParam, lParam});
  LRESULT result = 0;
  try {
    result = WindowProc(msg, wParam, lParam);
  } catch (...) {
    if (*alive) current_.pop_back();
    throw;
  }
  if (!*alive) return result;
  current_.pop_back();
  // WM_NCDESTROY is the window's last message, so the object is unbound before PostNcDestroy.
  if (msg == WM_NCDESTROY) {
    Detach();
    PostNcDestroy();  // may delete the object; nothing follows
  }
  return result;
}

BOOL CWnd::CreateAttached(const char* className, const char* caption, HWND owner, bool child, const RECT& rect) {
  if (m_hWnd) return FALSE;  // one window per object
  WindowProcedure procedure = [this, alive = alive_](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (!*alive) return ::DefWindowProc(h, m, w, l);
    if (!m_hWnd) {  // WM_CREATE comes before creation returns
      m_hWnd = h;
      Maps().attached[h] = this;
    }
    return Dispatch(m, w, l);
  };
  // A child gets WS_CHILD and id 0 under owner; otherwise a top-level window owned by owner is
  // made.
  HWND hwnd = child ? plat::CreateChildWindowEx(className, caption, WS_CHILD, owner, 0, rect, std::move(procedure))
                    : plat::CreateProcWindow(className, caption, owner, std::move(procedure));
  return hwnd ? TRUE : FALSE;
}

void CWnd::Detach() {
  if (!m_hWnd) return;
  Maps().attached.erase(m_hWnd);
  m_hWnd = nullptr;
  // With the saved procedure cleared too, the object can attach to another window.
  superProc_ = nullptr;
}
