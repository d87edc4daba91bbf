/*
 * Gives each Excel object its tie to a session and one call path, plus small helpers for results
 * and put values. An object either owns a shared pointer to the session, or, when made per call,
 * is counted in the session's liveObjects while the session keeps itself in heldByObjects until
 * that count falls to zero. Invoke and InvokeMember both go through RunInSession. It counts the
 * call, refuses it once the session stops running, applies any failure switch, and then runs the
 * member inside the session's process scope.
 */
#include "platform/excel/excel_object.h"

#include "platform/com/process_proxy.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_session.h"

namespace plat {

ExcelObject::ExcelObject(const DispatchTable& table, std::shared_ptr<ExcelSession> session)
    : DispatchObject(table), session_(session.get()), shared_(std::move(session)) {}

// The first counted object makes the session hold itself through shared_from_this, which needs the
// session already owned by a shared pointer; later objects only raise the count.
ExcelObject::ExcelObject(const DispatchTable& table, ExcelSession& session) : DispatchObject(table), session_(&session) {
  if (session_->liveObjects++ == 0) session_->heldByObjects = session_->shared_from_this();
}

void ExcelObject::LeaveSession() {
  // Only the last counted object drops the session's hold on itself.
  if (--session_->liveObjects != 0) return;
  const auto last = std::move(session_->heldByObjects);  // may end the session: nothing reads it after
}

const std::shared_ptr<ExcelSession>& ExcelObject::HeldSession() const { return session_->heldByObjects; }

namespace {

// A failure switch set for the member: its error (raised as Excel raises
// it) or S_OK. Out of line: only tests set switches.
[[gnu::noinline]] HRESULT SwitchedFailure(const std::string& className, const DispatchMember& member,
                                          const DispatchCall& call) {
  const HRESULT failure = ExcelMemberFailure(className, member.name);
  // A switch holding an Excel error code raises it the way Excel does; any other non-S_OK code
  // goes back as the call's result.
  if (failure != S_OK && IsExcelErrorCode(failure))
    RaiseExcelError(failure, className, member.name, ExcelCallKindOf(call.flags()));
  return failure;
}

}  // namespace

[[gnu::always_inline]] inline HRESULT ExcelObject::RunInSession(const DispatchMember& member, DispatchCall& call) {
  // The count comes before the checks, so calls refused as disconnected or switched still count.
  ++detail::excelInvokeCount;
  if (!session_->IsRunning()) return RPC_E_DISCONNECTED;
  if (detail::anyExcelFailure) {
    if (const HRESULT failure = SwitchedFailure(Members().className(), member, call); failure != S_OK) return failure;
  }
  ProcessScope scope(session_->process);
  return member.Run(*this, call);
}

HRESULT ExcelObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT*) {
  return InvokeWith<ExcelObject>(Members(), id, flags, params, result, exception,
                    [this](const DispatchMember& member, DispatchCall& call) { return RunInSession(member, call); });
}

HRESULT ExcelObject::InvokeMember(const DispatchMember& member, DispatchCall& call) {
  return RunInSession(member, call);
}

void ReturnObject(DispatchCall& call, IDispatch* object) {
  call.Return(VariantOf(VT_DISPATCH, reinterpret_cast<std::uintptr_t>(object)));  // the reference goes with it
}


HRESULT ReturnBool(DispatchCall& call, bool value) {
  call.Return(MakeVariantBool(value));
  return S_OK;
}

HRESULT ReturnText(DispatchCall& call, const std::string& text) {
  call.Return(MakeVariantBstr(text));
  return S_OK;
}

namespace {

std::optional<VARIANT> PutAs(const DispatchCall& call, VARTYPE vt) {
  const VARIANT* put = call.PutValue();
  VARIANT value;
  VariantInit(&value);
  // No put value, or one that VariantChangeType cannot turn into `vt`, gives nothing.
  if (!put || FAILED(VariantChangeType(&value, put, 0, vt))) return std::nullopt;
  return value;
}

}  // namespace

std::optional<bool> PutBool(const DispatchCall& call) {
  const auto value = PutAs(call, VT_BOOL);
  // Any value other than VARIANT_FALSE reads as true.
  return value ? std::optional<bool>(value->boolVal != VARIANT_FALSE) : std::nullopt;
}

std::optional<double> PutDouble(const DispatchCall& call) {
  const auto value = PutAs(call, VT_R8);
  return value ? std::optional<double>(value->dblVal) : std::nullopt;
}

HRESULT BoolProperty(DispatchCall& call, bool& flag) {
  if (!call.IsPut()) return ReturnBool(call, flag);
  const auto value = PutBool(call);
  // A put that does not convert leaves the flag as it was.
  if (!value) return DISP_E_TYPEMISMATCH;
  flag = *value;
  return S_OK;
}

std::optional<std::string> ItemName(const DispatchCall& call) {
  if (!call.Has(0)) return std::nullopt;
  const VARIANT& arg = call.Arg(0);
  // Only a text argument counts as a name, whether passed directly, by reference or inside a
  // by-reference variant. So a numeric text such as "3" is looked up by name, and everything else
  // falls to ItemIndex's number path.
  const bool text = arg.vt == VT_BSTR || arg.vt == (VT_BSTR | VT_BYREF) ||
                    (arg.vt == (VT_VARIANT | VT_BYREF) && arg.pvarVal && arg.pvarVal->vt == VT_BSTR);
  return text ? call.Text(0) : std::nullopt;
}

}  // namespace plat
