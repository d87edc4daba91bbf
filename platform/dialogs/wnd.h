#pragma once
// The window class of the class library: a C++ object attached to one window,
// whose messages go through the object's message map (message_map.h), then
// the class's built-in handlers, then the default processing. A control
// bound to an object (SubclassDlgItem, DDX_Control, Create) keeps its
// class's procedure as the default processing, so the object sees every
// message first. Destroying the object destroys its window.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/dialogs/gdi_objects.h"
#include "platform/dialogs/message_map.h"
#include "platform/win/icons.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

class PLATFORM_API CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object attached to a window, or a wrapper object for a window that no
  // object of this library owns (kept until the machine is reset). Null for null.
  static CWnd* FromHandle(HWND hwnd);

  HWND GetSafeHwnd() const { return m_hWnd; }
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  virtual BOOL DestroyWindow();
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetWindowText(const char* text);
  void GetWindowText(std::string& text) const;
  int GetWindowTextLength() const;

  // The object of the child control `id` (a wrapper when none is bound);
  // null when the window has no such control.
  CWnd* GetDlgItem(int id) const;
  // Binds this object to the control `id` of `parent`: the control keeps its
  // class's procedure, the object sends to it. FALSE when there is no such
  // control or the object already has a window.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Binds this object to an existing window as SubclassDlgItem does.
  BOOL SubclassWindow(HWND hwnd);
  // Creates a child control of `className` (a registered control class) in
  // `parent`, attached to this object; `rect` in the parent's client
  // coordinates. WS_VISIBLE in `style` shows it.
  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id);

  // The window's big or small icon, through WM_SETICON / WM_GETICON: the
  // previous one, or the current one.
  HICON SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  HICON GetIcon(BOOL bigIcon) const {
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
  }

  CWnd* GetParent() const;
  int GetDlgCtrlID() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const;
  // Removes, then adds style bits; TRUE when the style changed.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  // The window's font (a wrapper object); null when it has none.
  CFont* GetFont() const;
  // Gives the focus to this window; the window that had it.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  // Painting is not simulated: these only answer as the real calls do.
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();

  // Texts and states of child controls, by id.
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, std::string& text) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks `id` and clears the other radio buttons from firstId to lastId.
  void CheckRadioButton(int firstId, int lastId, int id);
  // The checked radio button from firstId to lastId; 0 when none is.
  int GetCheckedRadioButton(int firstId, int lastId) const;
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // Offered each key-down of the user on the way from the focus window up to
  // the dialog; TRUE consumes the key (nothing else sees it). Default FALSE.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Centres the window over `alternateOwner`, else over its owner (or a
  // child over its parent) when that is shown and not minimised, else over
  // the screen; kept on the screen.
  void CenterWindow(CWnd* alternateOwner = nullptr);

  HWND m_hWnd = nullptr;

 protected:
  // Message map of the class, searched before the built-in handlers; a map
  // made with BEGIN_MESSAGE_MAP ends in its base's.
  virtual std::span<const MessageMapEntry> GetMessageMap() const;
  // Commands and notifications (reflected to their control first), then map
  // entries, then the built-in handlers (OnBuiltInMessage), then
  // DefWindowProc.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // A WM_COMMAND: TRUE when the control's reflection or the map took it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // A WM_NOTIFY: TRUE when the control's reflection or the map took it.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification the parent reflects to this control (WM_COMMAND,
  // WM_NOTIFY, WM_DRAWITEM): TRUE when the control took it.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Searches the map chain for WM_COMMAND entries of this id and code.
  BOOL OnCmdMsg(UINT id, UINT code);
  // Called before the object is bound to a control's window.
  virtual void PreSubclassWindow() {}

  // Focus handlers for ON_WM_SETFOCUS / ON_WM_KILLFOCUS: the default processing.
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  // The default processing of a message (the window type's default procedure).
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled now.
  LRESULT Default();

  // Messages the class handles without a map entry (WM_DESTROY → OnDestroy);
  // sets *handled to false for the others.
  virtual LRESULT OnBuiltInMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

  virtual void OnDestroy() {}
  // Last call for the window: the handle is about to become invalid.
  virtual void PostNcDestroy() {}

  // Creates the window attached to this object, owned by the current process:
  // a hidden top-level window owned by `owner`, or with `child` a hidden
  // child window of it at `rect`.
  BOOL CreateAttached(const char* className, const char* caption, HWND owner, bool child = false,
                      const RECT& rect = RECT{});

 private:
  struct CurrentMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();
  // Finds and calls the map entry for a message; false when none matches.
  bool CallMapEntry(UINT msg, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The procedure that the class's default processing is (a bound control's).
  WindowProcedure superProc_;

  std::vector<CurrentMessage> current_;
  // Cleared by the destructor, so a dispatch in progress knows the object was
  // deleted by its handler (a dialog that deletes itself after its last message).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
