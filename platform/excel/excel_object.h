#pragma once
// The base of every object of the stand-in spreadsheet. Each holds the
// session of its Excel (excel_session.h) and runs every call through one
// path: the call is counted; after the Excel has ended it fails with
// RPC_E_DISCONNECTED; a failure switch for "<Class>.<Member>" makes it fail;
// otherwise the member runs in the Excel's process, whoever called it.
//
// A class gives its members as one static DispatchTable named after the
// class ("Font"); so an object costs one allocation.
#include <memory>
#include <optional>
#include <string>

#include "platform/com/dispatch_object.h"

namespace plat {

struct ExcelSession;

class PLATFORM_API ExcelObject : public DispatchObject {
 public:
  // Every call runs in one frame with the Excel's checks (RunInSession),
  // not through the virtual InvokeMember: a class overriding InvokeMember
  // overrides Invoke too, to call InvokeIn.
  HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  // Final, so that the hold on the object during a call is no virtual call.
  ULONG AddRef() final { return DispatchObject::AddRef(); }
  ULONG Release() final { return DispatchObject::Release(); }

  ExcelSession& Session() const { return *session_; }
  // The session as a shared pointer, for what outlives this object's calls.
  const std::shared_ptr<ExcelSession>& SharedSession() const { return shared_ ? shared_ : HeldSession(); }

 protected:
  ExcelObject(const DispatchTable& table, std::shared_ptr<ExcelSession> session);
  // The cheap way for objects made per call (a range's Font, Borders(i)):
  // the session counts its live objects in a plain number and keeps itself
  // while there are any, so making and dropping one takes no atomic
  // reference on the session. `session` must be held by a shared pointer.
  ExcelObject(const DispatchTable& table, ExcelSession& session);
  ~ExcelObject() override {
    if (!shared_) LeaveSession();
  }
  HRESULT InvokeMember(const DispatchMember& member, DispatchCall& call) override;

 private:
  // What InvokeMember does, in line in Invoke: the count, the checks and the
  // member run in the Excel's process.
  HRESULT RunInSession(const DispatchMember& member, DispatchCall& call);
  const std::shared_ptr<ExcelSession>& HeldSession() const;
  void LeaveSession();

  ExcelSession* session_;
  std::shared_ptr<ExcelSession> shared_;  // empty when the session counts this object
};

inline constexpr WORD kGetPut = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;

// Hands a new object to a caller as its result (the call takes the reference;
// null gives Nothing).
void ReturnObject(DispatchCall& call, IDispatch* object);
HRESULT ReturnBool(DispatchCall& call, bool value);
HRESULT ReturnText(DispatchCall& call, const std::string& text);
// The value of a property put as a boolean; nothing when it converts to none.
std::optional<bool> PutBool(const DispatchCall& call);
std::optional<double> PutDouble(const DispatchCall& call);
// A read-write boolean property kept in `flag`.
HRESULT BoolProperty(DispatchCall& call, bool& flag);
// The item an `Item(index)` argument names among `count` items: a 1-based
// number, or a text that `named` (called with it) finds; nothing otherwise.
template <class Named>
std::optional<std::size_t> ItemIndex(const DispatchCall& call, std::size_t count, Named named);
std::optional<std::string> ItemName(const DispatchCall& call);

template <class Named>
std::optional<std::size_t> ItemIndex(const DispatchCall& call, std::size_t count, Named named) {
  if (auto name = ItemName(call)) return named(*name);
  const auto number = call.Long(0);
  if (!number || *number < 1 || static_cast<std::size_t>(*number) > count) return std::nullopt;
  return static_cast<std::size_t>(*number - 1);
}

}  // namespace plat
