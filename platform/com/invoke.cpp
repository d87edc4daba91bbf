#include "platform/com/invoke.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/textconv.h"

namespace plat {
namespace {

constexpr std::size_t kArgumentsOnStack = 8;

}  // namespace

HRESULT CallMember(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args, VARIANT* result,
                   EXCEPINFO* exception) {
  if (!object) return E_POINTER;
  // The callee sees the arguments last to first; a call's few arguments are
  // turned round on the stack, not in an allocation per call.
  std::array<VARIANT, kArgumentsOnStack> few;
  std::vector<VARIANT> many;
  VARIANT* reversed = few.data();
  if (args.size() > few.size()) {
    many.resize(args.size());
    reversed = many.data();
  }
  std::reverse_copy(args.begin(), args.end(), reversed);
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{args.empty() ? nullptr : reversed, put ? &putId : nullptr, static_cast<UINT>(args.size()),
                    put ? 1u : 0u};
  EXCEPINFO ignored{};
  EXCEPINFO* info = exception ? exception : &ignored;
  *info = EXCEPINFO{};
  UINT argError = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, info, &argError);
  if (!exception) ClearException(&ignored);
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
