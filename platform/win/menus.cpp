/*
 * Keeps menus in a static table keyed by handle value, each menu a list of items whose popups are
 * other menus in the same table. LoadMenu builds a tree from a registered template, and
 * CreatePopupMenu with AppendMenu build one by hand. Queries find an item by position in one menu,
 * or by command depth-first through the popups. A machine reset empties the table but keeps the
 * templates, and TrackPopupMenu hands the user driver's pick to the owner.
 */
#include "platform/win/menus.h"

#include <map>
#include <memory>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"

namespace {

constexpr UINT kNoItem = 0xFFFFFFFF;
// Handles are counted up from here, so the first three menus get 0x20010, 0x20014 and 0x20018.
constexpr std::uintptr_t kFirstMenu = 0x20010;
constexpr std::uintptr_t kMenuStep = 4;

struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::map<std::uintptr_t, Menu> menus;
  // Only ever grows until a reset, so a destroyed menu's handle is not handed out again.
  std::uintptr_t next = kFirstMenu;
};

MenuTable& MenuStore() {
  static MenuTable table;
  return table;
}

// Resources belong to the libraries: a reset keeps them.
std::map<std::string, MenuTemplate>& MenuTemplates() {
  static std::map<std::string, MenuTemplate> templates;
  return templates;
}

const bool kMenusRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { MenuStore() = MenuTable{}; });
  return true;
}();

std::uintptr_t MenuKey(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

Menu* Find(HMENU menu) {
  auto it = MenuStore().menus.find(MenuKey(menu));
  return it == MenuStore().menus.end() ? nullptr : &it->second;
}

HMENU NewMenu() {
  const std::uintptr_t key = MenuStore().next;
  MenuStore().next += kMenuStep;
  MenuStore().menus[key] = Menu{};
  return reinterpret_cast<HMENU>(key);
}

HMENU Build(const std::vector<MenuItemTemplate>& items) {
  HMENU menu = NewMenu();
  for (const MenuItemTemplate& item : items) {
    MenuItem made{item.text, item.id, item.flags, nullptr};
    if (!item.popup.empty()) {
      // The parent got its handle first, so a menu with one popup gets 0x20010 and its popup
      // 0x20014.
      made.popup = Build(item.popup);
      made.flags |= MF_POPUP;
    }
    Find(menu)->items.push_back(made);  // Build may have moved the table's nodes: look again
  }
  return menu;
}

// The item by command (searching popups too) or by position.
MenuItem* Item(HMENU menu, UINT item, UINT flags) {
  Menu* found = Find(menu);
  if (!found) return nullptr;
  // A position only counts this menu's own items, never the items inside its popups.
  if (flags & MF_BYPOSITION) return item < found->items.size() ? &found->items[item] : nullptr;
  for (MenuItem& entry : found->items) {
    // Popup items never match a command. The first match in item order wins, so a command that
    // appears twice resolves to the earlier one.
    if (!(entry.flags & MF_POPUP) && entry.id == item) return &entry;
    if (entry.popup)
      if (MenuItem* inner = Item(entry.popup, item, flags)) return inner;
  }
  return nullptr;
}

std::string MenuResourceName(const char* name) {
  // MAKEINTRESOURCE(216) becomes "#216". Text names are lowered, as RegisterMenuTemplate lowers
  // them, so lookups ignore case.
  return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name)) : plat::ToLowerAscii(name);
}

}  // namespace

namespace plat {

void RegisterMenuTemplate(const MenuTemplate& menuTemplate) { MenuTemplates()[ToLowerAscii(menuTemplate.name)] = menuTemplate; }

// Popups count as menus too: a loaded menu with one popup adds 2.
int OpenMenuCount() { return static_cast<int>(MenuStore().menus.size()); }

}  // namespace plat

HMENU LoadMenu(HINSTANCE, const char* name) {
  // A null name finds no template.
  auto it = name ? MenuTemplates().find(MenuResourceName(name)) : MenuTemplates().end();
  if (it == MenuTemplates().end()) {
    SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  return Build(it->second.items);
}

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text) {
  Menu* found = Find(menu);
  if (!found) return FALSE;
  // A null text is stored as an empty string.
  MenuItem item{text ? text : "", static_cast<UINT>(idOrPopup), flags, nullptr};
  if (flags & MF_POPUP) {
    // The popup handle is stored as given. It is not checked against the table.
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
    item.id = 0;
  }
  found->items.push_back(item);
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  Menu* found = Find(menu);
  if (!found) return FALSE;
  // The items are copied before the erase destroys them. A popup reached a second time finds
  // nothing and just returns FALSE.
  const std::vector<MenuItem> items = found->items;
  MenuStore().menus.erase(MenuKey(menu));
  for (const MenuItem& item : items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position) {
  // A negative position gives null instead of wrapping to a huge unsigned index.
  MenuItem* item = position < 0 ? nullptr : Item(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  Menu* found = Find(menu);
  return found ? static_cast<int>(found->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* item = position < 0 ? nullptr : Item(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && !item->popup ? item->id : kNoItem;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int maxCount, UINT flags) {
  MenuItem* found = Item(menu, item, flags);
  if (!found) return 0;
  // With no buffer room, only the length is answered and nothing is copied.
  if (!buffer || maxCount <= 0) return static_cast<int>(found->text.size());
  // One place is kept for the terminator: "Open" with maxCount 3 copies "Op" and answers 2.
  const std::size_t count = std::min(found->text.size(), static_cast<std::size_t>(maxCount - 1));
  found->text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = Item(menu, item, flags);
  // Only these five bits are reported. Any other flags the item was given are dropped.
  return found ? found->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR) : kNoItem;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  // One argument does two jobs: MF_BYPOSITION picks the lookup and MF_CHECKED the new state. The
  // answer is 8 if the item was checked, else 0.
  MenuItem* found = Item(menu, item, check);
  if (!found) return kNoItem;
  const DWORD old = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* found = Item(menu, item, enable);
  // -1 is the answer for a missing item.
  if (!found) return -1;
  // The old bits are answered, so a grayed item gives 1.
  const BOOL old = static_cast<BOOL>(found->flags & (MF_GRAYED | MF_DISABLED));
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!Find(menu)) return FALSE;
  const UINT command = plat::CurrentUserDriver().AnswerPopupMenu(plat::TrackedMenu{menu, owner, x, y, flags});
  // With TPM_RETURNCMD the pick is only answered, and nothing is sent to the owner.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  // 0 means the driver picked nothing.
  if (command == 0) return FALSE;
  // Sent, not posted: the command is handled before the call returns.
  if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
  return TRUE;
}
