#pragma once
// Message maps of the class library. A class declares its map with
// DECLARE_MESSAGE_MAP() and defines it in its source file:
//
//   BEGIN_MESSAGE_MAP(COptionsPage, CPropertyPage)
//     ON_BN_CLICKED(300, &COptionsPage::OnSizes)
//     ON_NOTIFY(NM_DBLCLK, 256, &COptionsPage::OnListDblClk)
//   END_MESSAGE_MAP()
//
// A defined map ends in its base class's map, searched after it. A class may
// instead override GetMessageMap with a plain array of OnMessage entries,
// which then stands alone.
//
// Handler forms, as the class library has them:
//   ON_MESSAGE / OnMessage     LRESULT (WPARAM, LPARAM)
//   ON_COMMAND, ON_BN_CLICKED, ON_CBN_SELCHANGE, ON_EN_CHANGE, ...   void ()
//   ON_COMMAND_RANGE, ON_CONTROL_RANGE                             void (UINT id)
//   ON_NOTIFY, ON_NOTIFY_REFLECT      void (NMHDR*, LRESULT*)
//   ON_WM_SETFOCUS, ON_WM_KILLFOCUS   void (CWnd* other)
//   ON_WM_DESTROY                     void ()   (OnDestroy)
// Reflected notifications (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT) go to the
// control that sent them before the parent's map sees them; a control that
// handles one keeps it from the parent.
#include <span>
#include <type_traits>

#include "platform/core/wintypes.h"
#include "platform/win/messages.h"

class CWnd;

// Reflected messages reach the control as WM_REFLECT_BASE + the message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Notification codes of controls, carried in WM_COMMAND's high word.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;

// The handler of an entry, in the form its signature names.
union MapHandler {
  void (CWnd::*plain)();
  LRESULT (CWnd::*message)(WPARAM, LPARAM);
  void (CWnd::*id)(UINT);
  void (CWnd::*notify)(NMHDR*, LRESULT*);
  void (CWnd::*focus)(CWnd*);
};

enum class MapSignature : BYTE {
  End,       // the chain entry closing a map
  Message,   // LRESULT (WPARAM, LPARAM)
  Void,      // void ()
  Id,        // void (UINT id)
  Notify,    // void (NMHDR*, LRESULT*)
  Focus,     // void (CWnd*)
};

// One entry of a message map.
struct MessageMapEntry {
  UINT message = 0;  // WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + either, or the message
  UINT code = 0;     // the notification code for commands and notifications
  UINT firstId = 0;  // the control or command ids the entry takes
  UINT lastId = 0;
  MapSignature signature = MapSignature::Message;
  MapHandler handler{nullptr};
  // For the closing entry: the base class's map, read from the window object.
  std::span<const MessageMapEntry> (*chain)(const CWnd&) = nullptr;
};

namespace plat::message_map {

template <class T, class F>
MessageMapEntry Entry(UINT message, UINT code, UINT firstId, UINT lastId, MapSignature signature, F T::*handler) {
  // A member of T is a member of its base CWnd: the map calls it on the
  // object that owns the map.
  const auto member = static_cast<F CWnd::*>(handler);
  MapHandler stored{nullptr};
  if constexpr (std::is_same_v<F, void()>) stored.plain = member;
  else if constexpr (std::is_same_v<F, LRESULT(WPARAM, LPARAM)>) stored.message = member;
  else if constexpr (std::is_same_v<F, void(UINT)>) stored.id = member;
  else if constexpr (std::is_same_v<F, void(NMHDR*, LRESULT*)>) stored.notify = member;
  else stored.focus = member;
  return {message, code, firstId, lastId, signature, stored, nullptr};
}

inline MessageMapEntry Chain(std::span<const MessageMapEntry> (*base)(const CWnd&)) {
  return {0, 0, 0, 0, MapSignature::End, MapHandler{nullptr}, base};
}

}  // namespace plat::message_map

// Builds an entry for a message handled by a member LRESULT (WPARAM, LPARAM).
template <class T>
MessageMapEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
  return plat::message_map::Entry(message, 0, 0, 0, MapSignature::Message, handler);
}

#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  std::span<const MessageMapEntry> GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                       \
  std::span<const MessageMapEntry> theClass::GetMessageMap() const { \
    using ThisClass = theClass;                                      \
    using TheBaseClass = baseClass;                                  \
    static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                        \
  plat::message_map::Chain([](const CWnd& wnd) -> std::span<const MessageMapEntry> {             \
    return static_cast<const ThisClass&>(wnd).TheBaseClass::GetMessageMap();                     \
  })                                                                                             \
  }                                                                                              \
  ;                                                                                              \
  return entries;                                                                                \
  }

#define GRIDORA_MAP_ENTRY(message, code, first, last, signature, type, handler)                                \
  plat::message_map::Entry<ThisClass, type>(static_cast<UINT>(message), static_cast<UINT>(code),              \
                                            static_cast<UINT>(first), static_cast<UINT>(last), signature, handler),

#define ON_MESSAGE(message, handler) \
  GRIDORA_MAP_ENTRY(message, 0, 0, 0, MapSignature::Message, LRESULT(WPARAM, LPARAM), handler)
#define ON_COMMAND(id, handler) GRIDORA_MAP_ENTRY(WM_COMMAND, 0, id, id, MapSignature::Void, void(), handler)
#define ON_COMMAND_RANGE(firstId, lastId, handler) \
  GRIDORA_MAP_ENTRY(WM_COMMAND, 0, firstId, lastId, MapSignature::Id, void(UINT), handler)
#define ON_CONTROL(code, id, handler) GRIDORA_MAP_ENTRY(WM_COMMAND, code, id, id, MapSignature::Void, void(), handler)
#define ON_CONTROL_RANGE(code, firstId, lastId, handler) \
  GRIDORA_MAP_ENTRY(WM_COMMAND, code, firstId, lastId, MapSignature::Id, void(UINT), handler)
#define ON_CONTROL_REFLECT(code, handler) \
  GRIDORA_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0xFFFF, MapSignature::Void, void(), handler)
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_BN_DOUBLECLICKED(id, handler) ON_CONTROL(BN_DOUBLECLICKED, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_EN_SETFOCUS(id, handler) ON_CONTROL(EN_SETFOCUS, id, handler)
#define ON_EN_KILLFOCUS(id, handler) ON_CONTROL(EN_KILLFOCUS, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_CBN_EDITCHANGE(id, handler) ON_CONTROL(CBN_EDITCHANGE, id, handler)
#define ON_CBN_DROPDOWN(id, handler) ON_CONTROL(CBN_DROPDOWN, id, handler)
#define ON_CBN_SELENDOK(id, handler) ON_CONTROL(CBN_SELENDOK, id, handler)
#define ON_NOTIFY(code, id, handler) \
  GRIDORA_MAP_ENTRY(WM_NOTIFY, code, id, id, MapSignature::Notify, void(NMHDR*, LRESULT*), handler)
#define ON_NOTIFY_RANGE(code, firstId, lastId, handler) \
  GRIDORA_MAP_ENTRY(WM_NOTIFY, code, firstId, lastId, MapSignature::Notify, void(NMHDR*, LRESULT*), handler)
#define ON_NOTIFY_REFLECT(code, handler)                                                             \
  GRIDORA_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0xFFFF, MapSignature::Notify, void(NMHDR*, LRESULT*), \
                    handler)
#define ON_WM_SETFOCUS() GRIDORA_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0, MapSignature::Focus, void(CWnd*), &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() \
  GRIDORA_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, MapSignature::Focus, void(CWnd*), &ThisClass::OnKillFocus)
#define ON_WM_DESTROY() GRIDORA_MAP_ENTRY(WM_DESTROY, 0, 0, 0, MapSignature::Void, void(), &ThisClass::OnDestroy)
