#pragma once
// Menus: resources that libraries register as they would carry them, loaded
// into menus, and popup menus tracked by the user. Whatever the user picks in
// a tracked menu is decided by the user driver (the default picks nothing).
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/resources.h"
#include "platform/win/windows.h"

struct HMENU__;
using HMENU = HMENU__*;

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;

// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// One item of a menu resource: a command, a separator or a popup of items.
struct MenuItemTemplate {
  std::string text{};  // "&Load from file"; empty for a separator
  UINT id = 0;         // the command; 0 for a separator or popup
  UINT flags = 0;      // MF_GRAYED, MF_CHECKED, MF_SEPARATOR
  std::vector<MenuItemTemplate> popup{};  // the popup's items
};

struct MenuTemplate {
  std::string name;  // "#216" for a numbered resource
  std::vector<MenuItemTemplate> items{};
};

namespace plat {

// Registers (or replaces) a menu resource; a machine reset keeps it.
PLATFORM_API void RegisterMenuTemplate(const MenuTemplate& menuTemplate);

// Menus made and not destroyed (leaks show in tests).
PLATFORM_API int OpenMenuCount();

// One tracked popup as the user saw it.
struct PLATFORM_API TrackedMenu {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  int x = 0;  // screen coordinates
  int y = 0;
  UINT flags = 0;
};

}  // namespace plat

// The resource named `name` (a text, or MAKEINTRESOURCE(216) for "#216"); null with
// ERROR_RESOURCE_NAME_NOT_FOUND when no library registered it.
PLATFORM_API HMENU LoadMenu(HINSTANCE instance, const char* name);
PLATFORM_API HMENU CreatePopupMenu();
PLATFORM_API BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
PLATFORM_API BOOL DestroyMenu(HMENU menu);
PLATFORM_API BOOL IsMenu(HMENU menu);
// The popup at `position`; null when that item is no popup.
PLATFORM_API HMENU GetSubMenu(HMENU menu, int position);
PLATFORM_API int GetMenuItemCount(HMENU menu);
// The command of the item at `position`; -1 for a popup or a bad position
// (as the unsigned 0xFFFFFFFF).
PLATFORM_API UINT GetMenuItemID(HMENU menu, int position);
// The item's text; answers its length (0 when there is no such item).
PLATFORM_API int GetMenuString(HMENU menu, UINT item, char* buffer, int maxCount, UINT flags);
// MF_GRAYED / MF_CHECKED state of the item; -1 (0xFFFFFFFF) when absent.
PLATFORM_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The old state; -1 when there is no such item.
PLATFORM_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
PLATFORM_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);

// Shows the popup and lets the user driver pick. With TPM_RETURNCMD the
// command picked (0 for none) is answered; otherwise it is sent to `owner` as
// WM_COMMAND (menu items send a notification code of 0) and TRUE is answered
// when an item was picked. A grayed or missing command picked by the driver
// fails loudly in the driver, not here.
PLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                 const RECT* rect);
