#include "platform/com/invoke.h"

#include <string>
#include <vector>

#include "platform/core/textconv.h"

namespace plat {

HRESULT CallMember(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args, VARIANT* result,
                   EXCEPINFO* exception) {
  if (!object) return E_POINTER;
  // The callee sees the arguments last to first (most calls have none).
  std::vector<VARIANT> reversed;
  if (!args.empty()) reversed.assign(args.rbegin(), args.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  UINT argError = 0;
  if (exception) {
    *exception = EXCEPINFO{};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception, &argError);
  }
  EXCEPINFO ignored{};
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &ignored, &argError);
  ClearException(&ignored);
  return hr;
}

HRESULT DispidOfName(IDispatch* object, std::string_view name, DISPID* id) {
  if (!object || !id) return E_POINTER;
  std::u16string wide = Utf8ToUtf16(name);
  LPOLESTR names[] = {wide.data()};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

void ClearException(EXCEPINFO* exception) {
  if (!exception) return;
  SysFreeString(exception->bstrDescription);
  SysFreeString(exception->bstrSource);
  SysFreeString(exception->bstrHelpFile);
  exception->bstrDescription = exception->bstrSource = exception->bstrHelpFile = nullptr;
}

}  // namespace plat
