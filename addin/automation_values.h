#pragma once
// Reading single values from Excel's objects for the format readers: a value
// holder that clears itself, property reads by DISPID, and conversions that
// throw (as an automation error does) when a value does not convert.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"

// Whether a value read from Excel can be used: not VT_EMPTY, VT_NULL (a value
// that differs between cells or characters), VT_ERROR or VT_UNKNOWN.
// Inline: the readers ask it after nearly every automation call.
inline bool IsUsableVariant(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY: case VT_NULL: case VT_ERROR: case VT_UNKNOWN: return false;
    default: return true;
  }
}

namespace automation {

// A value read from Excel, cleared when it goes.
class Value {
 public:
  Value() { VariantInit(&value_); }
  // A value holding no resource is let go without a call (most reads).
  ~Value() {
    if (!plat::IsPlainScalar(value_.vt)) VariantClear(&value_);
  }
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  VARIANT* Out() { return &value_; }
  const VARIANT& operator*() const { return value_; }
  bool Usable() const { return IsUsableVariant(value_); }

 private:
  VARIANT value_;
};

// A property read into `value` (cleared first). An automation error throws.
void Get(COleDispatchDriver& object, DISPID member, Value& value, std::initializer_list<VARIANT> args = {});
// An object property or method result; a driver holding null when Excel
// gives no object.
COleDispatchDriver ObjectOf(COleDispatchDriver& object, DISPID member, std::initializer_list<VARIANT> args = {});

// Conversions; a value that does not convert throws _com_error.
std::int32_t ToInt32(const VARIANT& value);
bool ToBool(const VARIANT& value);
BYTE ToFlag(const VARIANT& value);  // 1 or 0
double ToDouble(const VARIANT& value);
// A double cut towards zero; one outside int32 (or not finite) does not convert.
std::int32_t Truncated(double value);
std::string ToText(const VARIANT& value);

}  // namespace automation
