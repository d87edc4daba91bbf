#pragma once
// Automation values. A VARIANT holds one value of the type named by `vt`; it
// owns what it points to (a BSTR, a reference on an interface, an array)
// unless the type carries VT_BYREF.
#include <bit>
#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

struct IDispatch;
struct SAFEARRAY;

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
using DATE = double;  // days since 30 December 1899; the fraction is the time of day
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using FLOAT = float;
using DOUBLE = double;
using LCID = DWORD;

// Currency: a 64-bit integer scaled by 10,000.
union CY {
  LONGLONG int64;
};

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    CY* pcyVal;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
  };
};
using VARIANTARG = VARIANT;

PLATFORM_API void VariantInit(VARIANT* value);
// Frees what the value owns and leaves it VT_EMPTY. DISP_E_BADVARTYPE for a
// type this platform does not know (the value is left as it was).
PLATFORM_API HRESULT VariantClear(VARIANT* value);
// Clears `dest`, then copies `source` into it: a new BSTR, one more reference
// on an interface, a copy of an array. By-reference values copy the reference.
PLATFORM_API HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// As VariantCopy, but a by-reference source is copied as the value it refers to.
PLATFORM_API HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* source);
// Converts `source` to type `vt` into `dest` (which may be `source`). Numbers
// round half to even; out of range gives DISP_E_OVERFLOW; text that is no
// number, VT_NULL and VT_ERROR give DISP_E_TYPEMISMATCH; a dispatch object
// converts through its default member (DISPID_VALUE). On failure `dest` is
// left unchanged.
PLATFORM_API HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt);

namespace plat {

// A VARIANT of type `vt` whose value is the low bytes of `bits`, the rest zero
// as VariantInit leaves them. Made whole from two 8-byte halves: a VARIANT
// zeroed and then patched field by field is read back across stores of other
// sizes, which stalls the processor (the stores cannot be forwarded to the
// load), and values are made and handed on in every automation call.
inline VARIANT VariantOf(VARTYPE vt, std::uint64_t bits) {
  struct Halves {
    std::uint64_t head;  // vt, then the reserved words
    std::uint64_t value;
  };
  static_assert(sizeof(Halves) == sizeof(VARIANT) && std::endian::native == std::endian::little);
  return std::bit_cast<VARIANT>(Halves{vt, bits});
}

// Scalars that hold no resource: clearing one only empties it. Most values
// an automation call clears are of these types.
inline constexpr std::uint32_t kPlainScalars =
    (1u << VT_EMPTY) | (1u << VT_NULL) | (1u << VT_I2) | (1u << VT_I4) | (1u << VT_R4) | (1u << VT_R8) |
    (1u << VT_CY) | (1u << VT_DATE) | (1u << VT_ERROR) | (1u << VT_BOOL) | (1u << VT_I1) | (1u << VT_UI1) |
    (1u << VT_UI2) | (1u << VT_UI4) | (1u << VT_I8) | (1u << VT_UI8) | (1u << VT_INT) | (1u << VT_UINT);

inline bool IsPlainScalar(VARTYPE vt) { return vt < 32 && ((kPlainScalars >> vt) & 1u) != 0; }

// Builders for arguments and results; the scalar ones in line (handlers
// return one per call).
inline VARIANT MakeVariantI4(LONG value) { return VariantOf(VT_I4, static_cast<std::uint32_t>(value)); }
inline VARIANT MakeVariantR4(float value) { return VariantOf(VT_R4, std::bit_cast<std::uint32_t>(value)); }
inline VARIANT MakeVariantR8(double value) { return VariantOf(VT_R8, std::bit_cast<std::uint64_t>(value)); }
inline VARIANT MakeVariantBool(bool value) {
  return VariantOf(VT_BOOL, static_cast<std::uint16_t>(value ? VARIANT_TRUE : VARIANT_FALSE));
}
PLATFORM_API VARIANT MakeVariantBstr(std::string_view utf8);  // the VARIANT owns a new BSTR
// Takes one more reference on `object` (which may be null).
PLATFORM_API VARIANT MakeVariantDispatch(IDispatch* object);
// The value passed for an omitted optional argument.
PLATFORM_API VARIANT MissingArgument();
PLATFORM_API bool IsMissingArgument(const VARIANT& value);

}  // namespace plat
