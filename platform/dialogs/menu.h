#pragma once
// The class library's menu object over platform/win/menus.h. A loaded or
// created menu is destroyed with its object; GetSubMenu answers a wrapper
// that does not own its popup.
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"
#include "platform/win/menus.h"

class PLATFORM_API CMenu {
 public:
  CMenu() = default;
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(const char* name);
  BOOL CreatePopupMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
  BOOL DestroyMenu();
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU menu);

  CMenu* GetSubMenu(int position) const;
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, std::string& text, UINT flags) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  UINT CheckMenuItem(UINT item, UINT check);
  UINT EnableMenuItem(UINT item, UINT enable);
  // The command goes to `wnd` as WM_COMMAND (TPM_RETURNCMD: answered).
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr);

  HMENU m_hMenu = nullptr;

 private:
  bool owned_ = false;
};
