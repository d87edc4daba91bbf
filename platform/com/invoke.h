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

// Invoke with `args` (in the caller's order) turned round into `reversed`.
inline HRESULT InvokeReversed(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                              VARIANT* reversed, VARIANT* result, EXCEPINFO* exception) {
  if (!args.empty()) std::reverse_copy(args.begin(), args.end(), reversed);
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{args.empty() ? nullptr : reversed, put ? &putId : nullptr, static_cast<UINT>(args.size()),
                    put ? 1u : 0u};
  UINT argError = 0;
  *exception = EXCEPINFO{};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception, &argError);
}

// More arguments than kArgsOnStack: turned round in a vector, out of line so
// that the common call holds no vector to destroy.
[[gnu::noinline]] inline HRESULT InvokeManyInOrder(IDispatch* object, DISPID id, WORD flags,
                                                   std::span<const VARIANT> args, VARIANT* result,
                                                   EXCEPINFO* exception) {
  std::vector<VARIANT> reversed(args.size());
  return InvokeReversed(object, id, flags, args, reversed.data(), result, exception);
}

// The one Invoke behind CallMember and the dispatch driver, in line in both:
// `args` turned round into DISPPARAMS, `exception` (not null) emptied first.
inline HRESULT InvokeInOrder(IDispatch* object, DISPID id, WORD flags, std::span<const VARIANT> args,
                             VARIANT* result, EXCEPINFO* exception) {
  if (args.size() > kArgsOnStack) return InvokeManyInOrder(object, id, flags, args, result, exception);
  VARIANT onStack[kArgsOnStack];
  return InvokeReversed(object, id, flags, args, onStack, result, exception);
}

}  // namespace detail

}  // namespace plat
