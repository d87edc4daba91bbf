#pragma once
// Errors as Excel gives them, and the switches that make its members fail.
//
// A member of Excel that cannot do what it is asked raises run-time error
// 1004 (0x800A03EC) with a text that names the member and its class; an
// `Item` of a collection that does not exist is DISP_E_BADINDEX; members this
// stand-in does not model are DISP_E_MEMBERNOTFOUND, as unknown ones are.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"

// Excel's run-time error 1004.
inline constexpr HRESULT XL_E_METHOD_FAILED = static_cast<HRESULT>(0x800A03ECu);

namespace plat::xl {

// A cell error value as a VT_ERROR code: this plus the error's number.
inline constexpr HRESULT kCellErrorBase = static_cast<HRESULT>(0x800A0000u);

}  // namespace plat::xl

namespace plat {

// What kind of call failed, for the text.
enum class ExcelCallKind { Method, Get, Put };

// Excel's text for a failed call: "Open method of Workbooks class failed",
// "Unable to get the Find property of the Range class", "Unable to set the
// Visible property of the Worksheet class".
PLATFORM_API std::string ExcelFailureText(std::string_view className, std::string_view member, ExcelCallKind kind);
PLATFORM_API ExcelCallKind ExcelCallKindOf(WORD flags);

// Raises error 1004 with Excel's text from a member's handler.
[[noreturn]] PLATFORM_API void RaiseExcelError(std::string_view className, std::string_view member,
                                               ExcelCallKind kind);
// Raises another code with Excel's text (a failure switch given a facility-
// control code).
[[noreturn]] PLATFORM_API void RaiseExcelError(HRESULT code, std::string_view className, std::string_view member,
                                               ExcelCallKind kind);

// Whether a code is one of Excel's own (FACILITY_CONTROL: 0x800Axxxx).
PLATFORM_API bool IsExcelErrorCode(HRESULT code);

// From now on "<Class>.<Member>" ("Font.Name") of every Excel object fails:
// a code of Excel's own range (0x800Axxxx, as 1004) is raised as an exception
// with Excel's text; any other is the call's HRESULT. S_OK removes the switch.
// A machine reset clears all.
PLATFORM_API void SetExcelMemberFailure(const std::string& member, HRESULT code);
// The switch for a member; S_OK when none.
PLATFORM_API HRESULT ExcelMemberFailure(std::string_view className, std::string_view member);

// Calls that reached a member of an Excel object since the machine started
// (for the benchmarks: calls per cell).
PLATFORM_API std::uint64_t ExcelInvokeCount();

namespace detail {
// Asked and counted on every automation call, in line (ExcelObject): whether
// any failure switch is set, and the calls so far.
extern bool anyExcelFailure;
extern std::uint64_t excelInvokeCount;
}  // namespace detail

}  // namespace plat
