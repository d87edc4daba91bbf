#pragma once
// Calling a member of a dispatch object from platform code that reports
// failures as HRESULTs instead of throwing (the dispatch driver throws).
#include <span>
#include <string_view>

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

}  // namespace plat
