#pragma once
// Automation strings: UTF-16 text with its byte length stored just before the
// first character, so a string may hold embedded zeros; a terminating zero
// follows the text. A null BSTR is the empty string.
#include <string>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using BSTR = OLECHAR*;

// A copy of a zero-terminated text; null for a null text.
PLATFORM_API BSTR SysAllocString(LPCOLESTR text);
// A string of `length` characters copied from `text`, or zero-filled when
// `text` is null.
PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLATFORM_API void SysFreeString(BSTR text);
// Characters (not counting the terminator); 0 for null.
PLATFORM_API UINT SysStringLen(BSTR text);
PLATFORM_API UINT SysStringByteLen(BSTR text);

namespace plat {

// New BSTRs from 8-bit (UTF-8) or UTF-16 text, and back.
PLATFORM_API BSTR AllocBstr(std::string_view utf8);
PLATFORM_API BSTR AllocBstr(std::u16string_view text);
PLATFORM_API std::string BstrToUtf8(BSTR text);
PLATFORM_API std::u16string BstrToU16(BSTR text);

}  // namespace plat

// Owner of one BSTR, with the conversions to 8-bit text that ANSI callers use.
class PLATFORM_API _bstr_t {
 public:
  _bstr_t() = default;
  _bstr_t(const char* text);
  _bstr_t(const OLECHAR* text);
  // Takes over `text` (copy == false) or copies it.
  _bstr_t(BSTR text, bool copy);
  _bstr_t(const _bstr_t& other);
  _bstr_t(_bstr_t&& other) noexcept;
  _bstr_t& operator=(const _bstr_t& other);
  _bstr_t& operator=(_bstr_t&& other) noexcept;
  ~_bstr_t();

  operator const OLECHAR*() const { return text_; }
  // The text as 8-bit (UTF-8); valid until the object changes.
  operator const char*() const;
  UINT length() const { return SysStringLen(text_); }
  BSTR GetBSTR() const { return text_; }
  // A copy the caller owns.
  BSTR copy() const;
  // Gives up ownership.
  BSTR Detach();
  void Attach(BSTR text);

 private:
  BSTR text_ = nullptr;
  mutable std::string narrow_;
};
