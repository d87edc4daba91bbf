#pragma once
// Calls into Excel's object model by dispatch identifier
// (platform/excel/excel_dispid.h), shared by every part of the CAD library
// that drives Excel. The plain calls raise the class library's exceptions
// (COleException, COleDispatchException), as its dispatch drivers do;
// wrapped in AsComCall they raise _com_error instead, as typed wrappers do.
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/com_exceptions.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"

// The value passed for every omitted optional argument (VT_ERROR,
// DISP_E_PARAMNOTFOUND).
extern const VARIANT vtMissing;

namespace xl {

// A text argument that frees its BSTR when it goes.
class TextArg {
 public:
  explicit TextArg(std::string_view text) : value_(plat::MakeVariantBstr(text)) {}
  ~TextArg() { VariantClear(&value_); }
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;
  operator const VARIANT&() const { return value_; }

 private:
  VARIANT value_;
};

// A property or method of `object` that gives an object; the driver owns
// the reference.
COleDispatchDriver GetObject(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args = {});
COleDispatchDriver CallObject(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args = {});
LONG GetLong(COleDispatchDriver& object, DISPID id);
bool GetBool(COleDispatchDriver& object, DISPID id);
std::string GetText(COleDispatchDriver& object, DISPID id);
void SetBool(COleDispatchDriver& object, DISPID id, bool value);
void CallMethod(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args = {});

// The integer part of a version text ("16.0" gives 16; 0 for none).
std::int32_t MajorVersionOf(const std::string& version);

// Runs `call`, turning the class library's exceptions into _com_error.
template <class Call>
decltype(auto) AsComCall(Call&& call);

[[noreturn]] void RaiseComError(const COleException& error);
[[noreturn]] void RaiseComError(const COleDispatchException& error);

template <class Call>
decltype(auto) AsComCall(Call&& call) {
  try {
    return call();
  } catch (const COleDispatchException& error) {
    RaiseComError(error);
  } catch (const COleException& error) {
    RaiseComError(error);
  }
}

}  // namespace xl
