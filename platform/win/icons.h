#pragma once
// Icons and cursors, as a library carries them among its resources (an icon
// group or a cursor group under its name). Nothing is drawn: a handle stands
// for the resource it was loaded from, and a window keeps its small and big
// icon through WM_SETICON / WM_GETICON, answered by the default procedure.
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/resources.h"

struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

// Resource types of icon and cursor groups.
inline constexpr WORD kResourceTypeGroupCursor = 12;  // RT_GROUP_CURSOR
inline constexpr WORD kResourceTypeGroupIcon = 14;    // RT_GROUP_ICON

// The desktop's own icons and cursors, loaded with a null instance.
inline constexpr WORD kIdApplication = 32512;  // IDI_APPLICATION
inline constexpr WORD kIdArrow = 32512;        // IDC_ARROW
inline constexpr WORD kIdHand = 32649;         // IDC_HAND

inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// The icon group `name` of `instance`'s resources (null instance: the
// desktop's IDI_APPLICATION only). The same resource gives the same handle;
// nothing needs freeing. Null, with FindResource's error, when unknown.
PLATFORM_API HICON LoadIcon(HINSTANCE instance, const char* name);
// The same for a cursor group (null instance: IDC_ARROW and IDC_HAND).
PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, const char* name);

namespace plat {

// The name of the resource an icon or cursor was loaded from ("#32512" for a
// numbered one); empty for null or a handle no load gave.
PLATFORM_API std::string IconResourceName(HICON icon);
// WM_SETICON / WM_GETICON for the default window procedure: the previous or
// the current icon of that size.
LRESULT DefaultIconMessage(HWND hwnd, UINT msg, WPARAM size, LPARAM icon);

}  // namespace plat
