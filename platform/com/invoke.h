#pragma once
// Calling a member of a dispatch object from platform code that reports
// failures as HRESULTs instead of throwing (the dispatch driver throws).
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"

namespace plat {

// Calls member `id` with `args` in the caller's order (shallow copies: the
// arguments stay the caller's). A property put passes its value as the last
// argument. `result` (may be null) receives the result; `exception` (may be
// null) the server's exception on DISP_E_EXCEPTION, its BSTRs the caller's.
PLATFORM_API HRESULT CallMember(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                                VARIANT* result, EXCEPINFO* exception = nullptr);

// The DISPID of a member named in UTF-8 (GetIDsOfNames); its HRESULT.
PLATFORM_API HRESULT DispidOfName(IDispatch* object, std::string_view name, DISPID* id);

// Frees the BSTRs of an exception filled by Invoke.
PLATFORM_API void ClearException(EXCEPINFO* exception);

namespace detail {

// Calls a few arguments take at most (the add-ins pass up to three): turned
// round on the stack, more in a vector.
inline constexpr std::size_t kArgsOnStack = 8;

// The one Invoke behind CallMember and the dispatch driver, in line in both:
// `args` turned round into DISPPARAMS, `exception` (not null) emptied first.
inline HRESULT InvokeInOrder(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                             VARIANT* result, EXCEPINFO* exception) {
  VARIANT onStack[kArgsOnStack];
  std::vector<VARIANT> onHeap;
  VARIANT* reversed = nullptr;  // as an empty vector gave: no arguments, no array
  if (!args.empty()) {
    if (args.size() > kArgsOnStack) onHeap.resize(args.size());
    reversed = args.size() > kArgsOnStack ? onHeap.data() : onStack;
    std::reverse_copy(args.begin(), args.end(), reversed);
  }
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed, put ? &putId : nullptr, static_cast<UINT>(args.size()), put ? 1u : 0u};
  UINT argError = 0;
  *exception = EXCEPINFO{};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception, &argError);
}

}  // namespace detail

}  // namespace plat
