#pragma once
// Globally unique identifiers of classes and interfaces, and their registry
// form: 38 characters, braces, upper-case hexadecimal
// ("{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}").
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr CLSID CLSID_NULL = GUID_NULL;
inline constexpr IID IID_NULL = GUID_NULL;

// Characters of the registry form, without the terminating zero.
inline constexpr int kGuidStringLength = 38;

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case). Anything else
// - no braces, wrong lengths, non-hex digits, trailing text - gives
// CO_E_CLASSSTRING, except that a text without an opening brace is looked up as
// a ProgID. A null text gives CLSID_NULL and S_OK.
PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// Same form only; E_INVALIDARG for anything else. A null text gives IID_NULL.
PLATFORM_API HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// Writes the registry form with its terminating zero; returns the characters
// written including the zero, or 0 when maxChars is below 39.
PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int maxChars);
// A fresh random (version 4) GUID; E_POINTER for a null pointer.
PLATFORM_API HRESULT CoCreateGuid(GUID* guid);

namespace plat {

// The registry form of a GUID as 8-bit text.
PLATFORM_API std::string GuidToString(const GUID& guid);
// Parses the registry form (braces required); false for anything else.
PLATFORM_API bool ParseGuid(std::string_view text, GUID* guid);

}  // namespace plat
