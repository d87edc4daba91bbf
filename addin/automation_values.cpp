/*
 * Implements the header's property reads and conversions. Reads go through InvokeHelper on the
 * driver. Each conversion returns a value already of the asked type directly and otherwise
 * converts through VariantChangeType, raising _com_error through _com_issue_error when that fails.
 */
#include "addin/automation_values.h"

#include <cmath>
#include <limits>

#include "platform/com/bstr.h"
#include "platform/com/com_exceptions.h"

namespace {

void Convert(const VARIANT& value, VARTYPE type, VARIANT& converted) {
  VariantInit(&converted);
  // The destination is initialised first so that VariantChangeType writes into an empty variant.
  // The source is left unchanged.
  const HRESULT hr = VariantChangeType(&converted, &value, 0, type);
  if (FAILED(hr)) _com_issue_error(hr);
}

}  // namespace

namespace automation {

void Get(COleDispatchDriver& object, DISPID member, Value& value, std::initializer_list<VARIANT> args) {
  object.InvokeHelper(member, DISPATCH_PROPERTYGET, VT_VARIANT, value.Out(), args);
}

COleDispatchDriver ObjectOf(COleDispatchDriver& object, DISPID member, std::initializer_list<VARIANT> args) {
  IDispatch* child = nullptr;
  object.InvokeHelper(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &child, args);
  // The driver is made with auto-release, so it releases the child reference it receives.
  return COleDispatchDriver(child);
}

// A value already of the asked type is read in place: the same answer as
// VariantChangeType, without its call (several per automation call).
std::int32_t ToInt32(const VARIANT& value) {
  if (value.vt == VT_I4) return value.lVal;
  VARIANT converted;
  // VT_I4 and VT_BOOL results hold no resource, so converted needs no clearing.
  Convert(value, VT_I4, converted);
  return converted.lVal;
}

bool ToBool(const VARIANT& value) {
  if (value.vt == VT_BOOL) return value.boolVal != VARIANT_FALSE;
  VARIANT converted;
  Convert(value, VT_BOOL, converted);
  return converted.boolVal != VARIANT_FALSE;
}

BYTE ToFlag(const VARIANT& value) { return ToBool(value) ? 1 : 0; }

double ToDouble(const VARIANT& value) {
  if (value.vt == VT_R8) return value.dblVal;
  if (value.vt == VT_I4) return value.lVal;  // every int32 is exact in a double
  VARIANT converted;
  Convert(value, VT_R8, converted);
  return converted.dblVal;
}

std::int32_t Truncated(double value) {
  // The bounds are -2147483649 and 2147483648, and only values strictly between them convert, cut
  // towards zero. For example, -2147483648.9 gives INT32_MIN, while 2147483648.0 and NaN throw
  // DISP_E_OVERFLOW.
  constexpr double kBelow = std::numeric_limits<std::int32_t>::min() - 1.0;
  constexpr double kAbove = std::numeric_limits<std::int32_t>::max() + 1.0;
  if (!std::isfinite(value) || value <= kBelow || value >= kAbove) _com_issue_error(DISP_E_OVERFLOW);
  return static_cast<std::int32_t>(value);
}

std::string ToText(const VARIANT& value) {
  if (value.vt == VT_BSTR) return plat::BstrToUtf8(value.bstrVal);
  VARIANT converted;
  Convert(value, VT_BSTR, converted);
  std::string text = plat::BstrToUtf8(converted.bstrVal);
  // The converted string owns memory, so it is cleared once its text is copied.
  VariantClear(&converted);
  return text;
}

}  // namespace automation
