#include "platform/dialogs/wnd.h"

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
