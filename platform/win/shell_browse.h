#pragma once
// The shell's folder browser. SHBrowseForFolder shows a dialog window (the
// callback gets BFFM_INITIALIZED with it and may send BFFM_SETSELECTION to
// propose a start folder), lets the user driver choose and answers an item
// list for the folder, allocated by the shell allocator (shell_folders.h): the
// caller frees it with CoTaskMemFree (or ILFree); plat::LiveItemIdLists counts
// those not yet freed.
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/messages.h"
#include "platform/win/shell_folders.h"
#include "platform/win/windows.h"

using PIDLIST_ABSOLUTE = ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BIF_USENEWUI = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 100;
inline constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
inline constexpr UINT BFFM_SETSELECTION = WM_USER + 102;

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;
  char* pszDisplayName = nullptr;  // MAX_PATH bytes: the folder's name on OK
  const char* lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

namespace plat {

// The folder browser as the user driver sees it.
struct PLATFORM_API FolderDialogRecord {
  HWND owner = nullptr;
  std::string title{};
  std::string startFolder{};  // set by BFFM_SETSELECTION (a path, wParam TRUE)
  UINT flags = 0;
};

}  // namespace plat

// Null when the user cancels.
PLATFORM_API PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
