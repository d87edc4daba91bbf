#pragma once
// The window class of the class library: a C++ object attached to one window,
// whose messages go through the object's message map, then to the default
// processing. The object outlives nothing: destroying the object destroys its
// window.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

class CWnd;

// One entry of a message map: a message and the member that handles it.
struct MessageMapEntry {
  UINT message;
  LRESULT (CWnd::*handler)(WPARAM, LPARAM);
};

// Builds a map entry for a member of a class derived from CWnd.
template <class T>
constexpr MessageMapEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return {message, static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(handler)};
}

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
  // Centres the window over `alternateOwner`, else over its owner (or a
  // child over its parent) when that is shown and not minimised, else over
  // the screen; kept on the screen.
  void CenterWindow(CWnd* alternateOwner = nullptr);

  HWND m_hWnd = nullptr;

 protected:
  // Message map of the class, searched before the built-in handlers. A class
  // that keeps its base's entries lists them again.
  virtual std::span<const MessageMapEntry> GetMessageMap() const;
  // Map entries, then the built-in handlers (OnBuiltInMessage), then
  // DefWindowProc.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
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

  // Creates the window attached to this object, owned by the current process.
  BOOL CreateAttached(const char* className, const char* caption, HWND owner);

 private:
  struct CurrentMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();

  std::vector<CurrentMessage> current_;
  // Cleared by the destructor, so a dispatch in progress knows the object was
  // deleted by its handler (a dialog that deletes itself after its last message).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
