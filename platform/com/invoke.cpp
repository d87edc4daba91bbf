/*
 * Wraps InvokeInOrder for callers that want only an HRESULT, resolves a UTF-8 member name to its
 * DISPID, and frees the strings an EXCEPINFO holds.
 */
#include "platform/com/invoke.h"

#include <string>

#include "platform/core/textconv.h"

namespace plat {

HRESULT CallMember(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args, VARIANT* result,
                   EXCEPINFO* exception) {
  if (!object) return E_POINTER;
  // When the caller passes an EXCEPINFO, its BSTRs are left for the caller to free with
  // ClearException.
  if (exception) return detail::InvokeInOrder(object, id, flags, args, result, exception);
  // Without one, a local receives the server's exception, and its strings are freed here.
  EXCEPINFO ignored;
  const HRESULT hr = detail::InvokeInOrder(object, id, flags, args, result, &ignored);
  ClearException(&ignored);
  return hr;
}

HRESULT DispidOfName(IDispatch* object, std::string_view name, DISPID* id) {
  if (!object || !id) return E_POINTER;
  std::u16string wide = Utf8ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  // One name and no named arguments, so a single DISPID comes back.
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

void ClearException(EXCEPINFO* exception) {
  if (!exception) return;
  SysFreeString(exception->bstrDescription);
  SysFreeString(exception->bstrSource);
  SysFreeString(exception->bstrHelpFile);
  // The pointers are nulled so that a second ClearException frees nothing twice.
  exception->bstrDescription = exception->bstrSource = exception->bstrHelpFile = nullptr;
}

}  // namespace plat
