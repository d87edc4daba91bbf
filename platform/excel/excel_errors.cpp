/*
 * Keeps a table of per-member failure switches and builds Excel's error texts and exceptions for
 * failed calls. Switches are keyed by the lower-cased "class.member", so setting and looking up a
 * switch ignores case. anyExcelFailure mirrors whether the table is non-empty, which lets
 * ExcelMemberFailure return S_OK without building a key. A reset hook, registered during static
 * initialisation, empties the table and zeroes both the flag and the invoke counter.
 */
#include "platform/excel/excel_errors.h"

#include <map>

#include "platform/com/dispatch_object.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"

namespace plat {
namespace detail {

// Plain globals, no guard.
constinit bool anyExcelFailure = false;
// This file only reads the counter and zeroes it on reset.
constinit std::uint64_t excelInvokeCount = 0;

}  // namespace detail
namespace {

// The source text of every DispatchError raised here.
constexpr char kExcelSource[] = "Microsoft Excel";
// Excel's own error codes: FACILITY_CONTROL (0x0A) with the severity bit.
constexpr std::uint32_t kFacilityMask = 0xFFFF0000u;
// For example, 0x800A03EC masked with 0xFFFF0000 is 0x800A0000, so it is Excel's own code.
// DISP_E_BADINDEX, 0x8002000B, masks to 0x80020000 and is not.
constexpr std::uint32_t kControlFacility = 0x800A0000u;

struct FailureState {
  std::map<std::string, HRESULT> failures;  // by lower-cased "class.member"
};

FailureState& FailureTable() {
  static FailureState state;
  return state;
}

// The lambda runs once during static initialisation. The bool exists only to make that happen.
const bool kExcelErrorsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    FailureTable() = FailureState{};
    detail::anyExcelFailure = false;
    detail::excelInvokeCount = 0;
  });
  return true;
}();

// For example, ("Font", "Name") gives "font.name", the same key SetExcelMemberFailure builds from
// "Font.Name".
std::string Key(std::string_view className, std::string_view member) {
  std::string key = ToLowerAscii(className);
  key += '.';
  key += ToLowerAscii(member);
  return key;
}

}  // namespace

std::string ExcelFailureText(std::string_view className, std::string_view member, ExcelCallKind kind) {
  const std::string name(member), owner(className);
  switch (kind) {
    case ExcelCallKind::Method: return name + " method of " + owner + " class failed";
    case ExcelCallKind::Get: return "Unable to get the " + name + " property of the " + owner + " class";
    case ExcelCallKind::Put: return "Unable to set the " + name + " property of the " + owner + " class";
  }
  // Reached only for a kind outside the enum's three values, and then the text is empty.
  return {};
}

ExcelCallKind ExcelCallKindOf(WORD flags) {
  // Put or putref takes precedence over every other flag. DISPATCH_METHOD | DISPATCH_PROPERTYGET
  // counts as Method, and a bare property get counts as Get.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return ExcelCallKind::Put;
  return (flags & DISPATCH_METHOD) ? ExcelCallKind::Method : ExcelCallKind::Get;
}

void RaiseExcelError(std::string_view className, std::string_view member, ExcelCallKind kind) {
  RaiseExcelError(XL_E_METHOD_FAILED, className, member, kind);
}

void RaiseExcelError(HRESULT code, std::string_view className, std::string_view member, ExcelCallKind kind) {
  throw DispatchError(code, ExcelFailureText(className, member, kind), kExcelSource);
}

void SetExcelMemberFailure(const std::string& member, HRESULT code) {
  const auto dot = member.find('.');
  // The text is split at its first dot, and each half is lower-cased.
  const std::string key = dot == std::string::npos ? ToLowerAscii(member)
                                                   : Key(member.substr(0, dot), member.substr(dot + 1));
  // S_OK erases the switch, which does nothing if none was set. Any other code replaces an earlier
  // one for the same key.
  if (code == S_OK) FailureTable().failures.erase(key);
  else FailureTable().failures[key] = code;
  // Recomputed after every change, so the fast path in ExcelMemberFailure stays in step with the
  // table.
  detail::anyExcelFailure = !FailureTable().failures.empty();
}

HRESULT ExcelMemberFailure(std::string_view className, std::string_view member) {
  if (!detail::anyExcelFailure) return S_OK;  // the common case: no string built per call
  auto& failures = FailureTable().failures;
  auto it = failures.find(Key(className, member));
  return it == failures.end() ? S_OK : it->second;
}

bool IsExcelErrorCode(HRESULT code) {
  return (static_cast<std::uint32_t>(code) & kFacilityMask) == kControlFacility;
}

std::uint64_t ExcelInvokeCount() { return detail::excelInvokeCount; }

}  // namespace plat
