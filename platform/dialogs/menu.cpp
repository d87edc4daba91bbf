/*
 * Wraps a menu handle in a CMenu object and passes each menu call on to the platform/win menu
 * function for that handle. An object that loads or creates its menu owns it and destroys it in
 * its destructor. FromHandle keeps one non-owning wrapper per handle in a process-wide map, which
 * DestroyMenu erases and a machine reset clears. GetSubMenu goes through FromHandle, so its answer
 * is tied to that map.
 */
#include "platform/dialogs/menu.h"

#include <map>
#include <memory>

#include "platform/core/machine.h"
#include "platform/dialogs/win_app.h"

namespace {

// A function-local static, built on first use, so the reset hook and FromHandle reach the same map
// whatever the order of static initialization.
std::map<HMENU, std::unique_ptr<CMenu>>& Wrappers() {
  static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
  return wrappers;
}

// Registers, during static initialization, a reset hook that drops every wrapper, so pointers
// answered by FromHandle or GetSubMenu before a reset are not valid after it.
const bool kMenuRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Wrappers().clear(); });
  return true;
}();

}  // namespace

CMenu::~CMenu() {
  if (owned_) DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(static_cast<WORD>(id))); }

BOOL CMenu::LoadMenu(const char* name) {
  // A second load or create on the same object fails and leaves the menu it holds as it was.
  if (m_hMenu) return FALSE;
  m_hMenu = ::LoadMenu(AfxGetInstanceHandle(), name);
  owned_ = m_hMenu != nullptr;
  return owned_ ? TRUE : FALSE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = ::CreatePopupMenu();
  owned_ = m_hMenu != nullptr;
  return owned_ ? TRUE : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) { return ::AppendMenu(m_hMenu, flags, id, text); }

// Destroys the held handle whether the object owns it or not, and removes the handle from the
// wrapper map; FALSE when no menu is held.
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  const BOOL destroyed = ::DestroyMenu(m_hMenu);
  Wrappers().erase(m_hMenu);
  m_hMenu = nullptr;
  owned_ = false;
  return destroyed;
}

// operator[] inserts an empty slot the first time a handle is seen, and a wrapper is then made for
// it; that wrapper leaves owned_ false, so its destructor never destroys the menu.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  auto& wrapper = Wrappers()[menu];
  if (!wrapper) {
    wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
  }
  return wrapper.get();
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

// Asks twice: first with no buffer to learn the length, then into a string one char longer for the
// terminator, which is then trimmed. For "Open": length 4, a 5-char buffer, then size 4.
int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
  const int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  text.assign(static_cast<std::size_t>(length) + 1, '\0');
  ::GetMenuString(m_hMenu, item, text.data(), length + 1, flags);
  text.resize(static_cast<std::size_t>(length));
  return length;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }

// A null wnd gives a null owner window handle.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->GetSafeHwnd() : nullptr, rect);
}
