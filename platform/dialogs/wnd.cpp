#include "platform/dialogs/wnd.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/machine.h"
#include "platform/win/processes.h"

namespace {

// Objects attached to windows, and wrappers made for windows of others.
struct WndMaps {
  std::map<HWND, CWnd*> attached;
  std::map<HWND, std::unique_ptr<CWnd>> wrappers;
};

WndMaps& Maps() {
  static WndMaps maps;
  return maps;
}

const bool kRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Maps().wrappers.clear(); });
  return true;
}();

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

// Where a window is centred: over a shown, not minimised window, else over the
// screen (a child: its parent, in the parent's coordinates).
RECT CentringArea(HWND hwnd, HWND over) {
  const RECT screen{0, 0, plat::kScreenWidth, plat::kScreenHeight};
  const HWND parent = GetParent(hwnd);
  RECT area{};
  if (parent && IsChild(parent, hwnd)) {
    GetWindowRect(parent, &area);
    return RECT{0, 0, Width(area), Height(area)};
  }
  if (!over || !IsWindowVisible(over) || IsIconic(over) || !GetWindowRect(over, &area)) return screen;
  return area;
}

}  // namespace

CWnd::CWnd() = default;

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
  Detach();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  WndMaps& maps = Maps();
  if (auto it = maps.attached.find(hwnd); it != maps.attached.end()) return it->second;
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

void CWnd::GetWindowText(std::string& text) const {
  std::string buffer(static_cast<std::size_t>(::GetWindowTextLength(m_hWnd)) + 1, '\0');
  const int copied = ::GetWindowText(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(static_cast<std::size_t>(copied));
  text = std::move(buffer);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (m_hWnd || !parent) return FALSE;
  HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
  if (!control) return FALSE;
  Maps().attached[control] = this;
  m_hWnd = control;
  return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT self{};
  if (!::GetWindowRect(m_hWnd, &self)) return;
  const HWND over = alternateOwner ? alternateOwner->GetSafeHwnd() : plat::WindowOwner(m_hWnd);
  const RECT area = CentringArea(m_hWnd, over);
  LONG left = area.left + (Width(area) - Width(self)) / 2;
  LONG top = area.top + (Height(area) - Height(self)) / 2;
  const HWND parent = GetParent(m_hWnd);
  if (!parent || !IsChild(parent, m_hWnd)) {  // a top-level window stays on the screen
    left = std::clamp<LONG>(left, 0, std::max<LONG>(0, plat::kScreenWidth - Width(self)));
    top = std::clamp<LONG>(top, 0, std::max<LONG>(0, plat::kScreenHeight - Height(self)));
  }
  ::MoveWindow(m_hWnd, left, top, Width(self), Height(self), TRUE);
}

std::span<const MessageMapEntry> CWnd::GetMessageMap() const { return {}; }

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const MessageMapEntry& entry : GetMessageMap())
    if (entry.message == msg) return (this->*entry.handler)(wParam, lParam);
  bool handled = false;
  LRESULT result = OnBuiltInMessage(msg, wParam, lParam, &handled);
  return handled ? result : DefWindowProc(msg, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() {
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
  if (msg == WM_NCDESTROY) {
    Detach();
    PostNcDestroy();  // may delete the object; nothing follows
  }
  return result;
}

BOOL CWnd::CreateAttached(const char* className, const char* caption, HWND owner) {
  if (m_hWnd) return FALSE;  // one window per object
  HWND hwnd = plat::CreateProcWindow(className, caption, owner,
                                     [this, alive = alive_](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                       if (!*alive) return ::DefWindowProc(h, m, w, l);
                                       if (!m_hWnd) {  // WM_CREATE comes before creation returns
                                         m_hWnd = h;
                                         Maps().attached[h] = this;
                                       }
                                       return Dispatch(m, w, l);
                                     });
  return hwnd ? TRUE : FALSE;
}

void CWnd::Detach() {
  if (!m_hWnd) return;
  Maps().attached.erase(m_hWnd);
  m_hWnd = nullptr;
}
