/*
 * Converts VARIANTs between types and reads by-reference values. VariantChangeType tries two fast
 * paths, then dereferences the source, limits arrays and by-reference targets to exact copies, and
 * reduces the rest to a Scalar with ReadScalar. Convert then picks a writer by target: WriteObject
 * for interfaces, ConvertObject for a dispatch source, WriteText for BSTR, and NumberOf with
 * WriteNumber for numbers. Results are built in a local VARIANT and `dest` is cleared only after
 * the source is read, so `dest` may be `source` and is unchanged on failure.
 */
#include "platform/com/variant_convert.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/com/dispatch.h"
#include "platform/core/textconv.h"

namespace plat {
namespace {

// Currency's fixed scale: an int64 of 15000 stands for 1.5.
constexpr long double kCurrencyScale = 10000.0L;
// Valid dates: 1 January 100 to 31 December 9999.
constexpr long double kMinDate = -657434.0L;
constexpr long double kMaxDate = 2958465.9999999L;

// A source value reduced to what conversions need.
struct Scalar {
  enum Kind { Empty, Null, Number, Text, Bool, Error, Object } kind = Empty;
  long double number = 0;  // Number (also Bool as -1/0)
  VARTYPE numberType = VT_EMPTY;
  std::u16string text;
  // Borrowed from the source VARIANT, which must outlive the Scalar.
  IUnknown* object = nullptr;  // not owned
  VARTYPE objectType = VT_EMPTY;
  SCODE error = 0;
};

// Numeric cases break to the shared tail that marks them Number; every other case returns by
// itself. By-reference and array types reach the default, so callers dereference first.
HRESULT ReadScalar(const VARIANT& v, Scalar* out) {
  switch (v.vt) {
    case VT_EMPTY: out->kind = Scalar::Empty; return S_OK;
    case VT_NULL: out->kind = Scalar::Null; return S_OK;
    case VT_I1: out->number = v.cVal; break;
    case VT_UI1: out->number = v.bVal; break;
    case VT_I2: out->number = v.iVal; break;
    case VT_UI2: out->number = v.uiVal; break;
    case VT_I4: out->number = v.lVal; break;
    case VT_INT: out->number = v.intVal; break;
    case VT_UI4: out->number = v.ulVal; break;
    case VT_UINT: out->number = v.uintVal; break;
    case VT_I8: out->number = static_cast<long double>(v.llVal); break;
    case VT_UI8: out->number = static_cast<long double>(v.ullVal); break;
    case VT_R4: out->number = v.fltVal; break;
    case VT_R8: out->number = v.dblVal; break;
    case VT_DATE: out->number = v.date; break;
    case VT_CY: out->number = static_cast<long double>(v.cyVal.int64) / kCurrencyScale; break;
    case VT_BOOL:
      out->kind = Scalar::Bool;
      out->number = v.boolVal ? -1 : 0;
      return S_OK;
    case VT_BSTR:
      out->kind = Scalar::Text;
      out->text = BstrToU16(v.bstrVal);
      return S_OK;
    case VT_ERROR:
      out->kind = Scalar::Error;
      out->error = v.scode;
      return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      out->kind = Scalar::Object;
      out->object = v.punkVal;
      out->objectType = v.vt;
      return S_OK;
    default:
      return DISP_E_BADVARTYPE;
  }
  out->kind = Scalar::Number;
  out->numberType = v.vt;
  return S_OK;
}

// Spaces and tabs are cut from both ends after conversion to UTF-8, and blank text becomes empty;
// e.g. two spaces, 42 and a tab give "42".
std::string Trimmed(const std::u16string& text) {
  std::string narrow = Utf16ToUtf8(text);
  std::size_t first = narrow.find_first_not_of(" \t");
  std::size_t last = narrow.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : narrow.substr(first, last - first + 1);
}

HRESULT NumberFromText(const std::u16string& text, long double* number) {
  std::string narrow = Trimmed(text);
  if (narrow.empty()) return DISP_E_TYPEMISMATCH;
  char* end = nullptr;
  long double parsed = std::strtold(narrow.c_str(), &end);
  // The whole trimmed text must be consumed, so "12abc" fails; strtold accepts "nan", which is
  // refused here, and an infinite result, from "inf" or from an exponent too large, counts as
  // overflow.
  if (end != narrow.c_str() + narrow.size() || std::isnan(parsed)) return DISP_E_TYPEMISMATCH;
  if (std::isinf(parsed)) return DISP_E_OVERFLOW;
  *number = parsed;
  return S_OK;
}

// The number a scalar stands for in a numeric conversion.
HRESULT NumberOf(const Scalar& s, VARTYPE target, long double* number) {
  // Empty counts as 0, while Null, Error and Object sources fail. Text is read as a date only for
  // VT_DATE and as true/false only for VT_BOOL, otherwise as a plain number, so "true" to VT_I4 is
  // a type mismatch.
  switch (s.kind) {
    case Scalar::Empty: *number = 0; return S_OK;
    case Scalar::Number: case Scalar::Bool: *number = s.number; return S_OK;
    case Scalar::Text:
      if (target == VT_DATE) {
        if (auto date = ParseVariantDate(Trimmed(s.text))) {
          *number = *date;
          return S_OK;
        }
      }
      if (target == VT_BOOL) {
        // Case is ignored: "TRUE" gives -1, the VARIANT_TRUE value.
        std::string word = ToLowerAscii(Trimmed(s.text));
        if (word == "true" || word == "false") {
          *number = word == "true" ? -1 : 0;
          return S_OK;
        }
      }
      return NumberFromText(s.text, number);
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

template <class T>
HRESULT ToInteger(long double number, T* out) {
  long double rounded = std::nearbyint(number);  // the default rounding: half to even
  if (rounded < static_cast<long double>(std::numeric_limits<T>::min()) ||
      rounded > static_cast<long double>(std::numeric_limits<T>::max()))
    return DISP_E_OVERFLOW;
  *out = static_cast<T>(rounded);
  return S_OK;
}

HRESULT WriteNumber(long double n, VARTYPE vt, VARIANT* out) {
  out->vt = vt;
  switch (vt) {
    case VT_I1: return ToInteger(n, &out->cVal);
    case VT_UI1: return ToInteger(n, &out->bVal);
    case VT_I2: return ToInteger(n, &out->iVal);
    case VT_UI2: return ToInteger(n, &out->uiVal);
    case VT_I4: return ToInteger(n, &out->lVal);
    case VT_INT: return ToInteger(n, &out->intVal);
    case VT_UI4: return ToInteger(n, &out->ulVal);
    case VT_UINT: return ToInteger(n, &out->uintVal);
    case VT_I8: return ToInteger(n, &out->llVal);
    case VT_UI8: return ToInteger(n, &out->ullVal);
    // Scaling before rounding keeps four decimals: 1.23456 becomes 12345.6, rounded to 12346.
    case VT_CY: return ToInteger(n * kCurrencyScale, &out->cyVal.int64);
    case VT_R4:
      if (std::fabs(n) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(n);
      return S_OK;
    case VT_R8:
      out->dblVal = static_cast<double>(n);
      return S_OK;
    case VT_DATE:
      if (n < kMinDate || n > kMaxDate) return DISP_E_OVERFLOW;
      out->date = static_cast<double>(n);
      return S_OK;
    case VT_BOOL:
      // Any non-zero number is true with no rounding, so 0.1 gives VARIANT_TRUE.
      out->boolVal = n != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    default:
      return DISP_E_BADVARTYPE;
  }
}

// Floats get 7 significant digits and doubles 15 in %G form (1e20 prints as 1E+20), dates go
// through FormatVariantDate, and integer types print with no decimals.
std::string TextOfNumber(long double n, VARTYPE type) {
  char buffer[64];
  switch (type) {
    case VT_R4: std::snprintf(buffer, sizeof(buffer), "%.7G", static_cast<double>(n)); break;
    case VT_R8: std::snprintf(buffer, sizeof(buffer), "%.15G", static_cast<double>(n)); break;
    case VT_DATE: return FormatVariantDate(static_cast<double>(n));
    case VT_CY: {
      std::snprintf(buffer, sizeof(buffer), "%.4Lf", n);
      std::string text = buffer;
      // %.4Lf always prints a point, so trimming zeros stops there: 2 becomes 2.0000, then 2.,
      // then 2, and 1.5 ends as 1.5.
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
      return text;
    }
    default: std::snprintf(buffer, sizeof(buffer), "%.0Lf", n); break;
  }
  return buffer;
}

// Empty gives an empty BSTR and text is copied in UTF-16 without a round trip; a boolean is
// True/False with VARIANT_ALPHABOOL and -1/0 without it. Null and Error sources fail.
HRESULT WriteText(const Scalar& s, USHORT flags, VARIANT* out) {
  std::string text;
  switch (s.kind) {
    case Scalar::Empty: break;
    case Scalar::Text:
      out->vt = VT_BSTR;
      out->bstrVal = AllocBstr(std::u16string_view(s.text));
      return S_OK;
    case Scalar::Bool:
      text = (flags & VARIANT_ALPHABOOL) ? (s.number ? "True" : "False") : (s.number ? "-1" : "0");
      break;
    case Scalar::Number: text = TextOfNumber(s.number, s.numberType); break;
    default: return DISP_E_TYPEMISMATCH;
  }
  out->vt = VT_BSTR;
  out->bstrVal = AllocBstr(std::string_view(text));
  return S_OK;
}

// An empty source or a null interface gives a null pointer of the target type; any other
// non-object fails. QueryInterface adds the reference the result owns, and an object without
// IDispatch reports a type mismatch.
HRESULT WriteObject(const Scalar& s, VARTYPE vt, VARIANT* out) {
  if (s.kind == Scalar::Empty) {
    out->vt = vt;
    out->punkVal = nullptr;
    return S_OK;
  }
  if (s.kind != Scalar::Object) return DISP_E_TYPEMISMATCH;
  out->vt = vt;
  if (!s.object) {
    out->punkVal = nullptr;
    return S_OK;
  }
  if (vt == VT_UNKNOWN) return s.object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&out->punkVal));
  HRESULT hr = s.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out->pdispVal));
  return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
}

HRESULT Convert(const Scalar& s, USHORT flags, VARTYPE vt, VARIANT* out);

// An object converts to a value through its default member.
HRESULT ConvertObject(const Scalar& s, USHORT flags, VARTYPE vt, VARIANT* out) {
  // Refused when the caller set VARIANT_NOVALUEPROP, the pointer is null, or the source is
  // VT_UNKNOWN, which has no Invoke.
  if ((flags & VARIANT_NOVALUEPROP) || !s.object || s.objectType != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  auto* object = static_cast<IDispatch*>(s.object);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT value;
  VariantInit(&value);
  HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                              nullptr, nullptr);
  // Any failure of the property get is reported as a type mismatch.
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  Scalar inner;
  hr = ReadScalar(value, &inner);
  // A default member that returns another object is refused, so only one level is followed.
  if (SUCCEEDED(hr)) hr = inner.kind == Scalar::Object ? DISP_E_TYPEMISMATCH : Convert(inner, flags, vt, out);
  // Cleared on both paths, releasing what the property get returned.
  VariantClear(&value);
  return hr;
}

HRESULT Convert(const Scalar& s, USHORT flags, VARTYPE vt, VARIANT* out) {
  // Interface targets are checked first so an object going to an interface is queried again rather
  // than read through its default member.
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return WriteObject(s, vt, out);
  if (s.kind == Scalar::Object) return ConvertObject(s, flags, vt, out);
  switch (vt) {
    case VT_EMPTY:
      return s.kind == Scalar::Empty ? S_OK : DISP_E_TYPEMISMATCH;
    case VT_NULL:
      if (s.kind != Scalar::Null && s.kind != Scalar::Empty) return DISP_E_TYPEMISMATCH;
      out->vt = VT_NULL;
      return S_OK;
    case VT_ERROR:
      if (s.kind != Scalar::Error) return DISP_E_TYPEMISMATCH;
      out->vt = VT_ERROR;
      out->scode = s.error;
      return S_OK;
    case VT_BSTR:
      return WriteText(s, flags, out);
    // Every remaining target goes through NumberOf first, so an unsupported one such as VT_DECIMAL
    // fails in WriteNumber with DISP_E_BADVARTYPE only after the source is accepted.
    default: {
      long double number = 0;
      HRESULT hr = NumberOf(s, vt, &number);
      return FAILED(hr) ? hr : WriteNumber(number, vt, out);
    }
  }
}

}  // namespace

// A direct value is copied bit for bit. A by-reference value is read by width into the matching
// union member (VT_BOOL through piVal, 8-byte types through byref), and VT_BYREF|VT_VARIANT is
// followed into the pointed VARIANT. The result shares any BSTR, interface or array with the
// referenced storage.
HRESULT DereferenceVariant(const VARIANT& source, VARIANT* direct) {
  VariantInit(direct);
  if (!(source.vt & VT_BYREF)) {
    *direct = source;
    return S_OK;
  }
  if (!source.byref) return DISP_E_BADVARTYPE;
  VARTYPE base = source.vt & ~VT_BYREF;
  if (base == VT_VARIANT) return DereferenceVariant(*source.pvarVal, direct);
  direct->vt = base;
  if (base & VT_ARRAY) {
    direct->parray = *source.pparray;
    return S_OK;
  }
  switch (base) {
    case VT_I1: case VT_UI1: direct->bVal = *source.pbVal; break;
    case VT_I2: case VT_UI2: case VT_BOOL: direct->iVal = *source.piVal; break;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: direct->lVal = *source.plVal; break;
    case VT_R4: direct->fltVal = *source.pfltVal; break;
    case VT_R8: case VT_DATE: direct->dblVal = *source.pdblVal; break;
    case VT_I8: case VT_UI8: case VT_CY: direct->llVal = *reinterpret_cast<LONGLONG*>(source.byref); break;
    case VT_BSTR: direct->bstrVal = *source.pbstrVal; break;
    case VT_DISPATCH: case VT_UNKNOWN: direct->punkVal = *source.ppunkVal; break;
    default: return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

namespace {

// Types whose every value converts to itself unchanged, so a change to the
// same type is a plain copy (automation callers ask for the type the server
// already gave in most calls).
bool KeepsEveryValue(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
    case VT_I8: case VT_UI8: case VT_R8:
      return true;
    default:
      return false;
  }
}

// The number a value of a small type stands for, exactly; false for the
// other types (and for types whose conversion may round or fail).
bool ExactNumberOf(const VARIANT& v, double* number) {
  // Each listed type fits a double exactly; 64-bit integers, doubles, currency and dates are left
  // to the general path.
  switch (v.vt) {
    case VT_EMPTY: *number = 0; return true;
    case VT_I1: *number = v.cVal; return true;
    case VT_UI1: *number = v.bVal; return true;
    case VT_I2: *number = v.iVal; return true;
    case VT_UI2: *number = v.uiVal; return true;
    case VT_I4: *number = v.lVal; return true;
    case VT_INT: *number = v.intVal; return true;
    case VT_UI4: *number = v.ulVal; return true;
    case VT_UINT: *number = v.uintVal; return true;
    case VT_R4: *number = v.fltVal; return true;
    case VT_BOOL: *number = v.boolVal ? -1 : 0; return true;
    default: return false;
  }
}

// The conversions automation callers ask for most, done without the general
// path (which reads every source into a long double and a text): a whole
// number or a boolean to a number or a boolean that holds it exactly, and a
// text to a copy of itself. The answers are the general path's. False when
// `source` is none of these.
bool ChangeCommonType(const VARIANT& source, VARTYPE vt, VARIANT* out) {
  if (vt == VT_BSTR) {
    if (source.vt != VT_BSTR) return false;
    // A fresh BSTR of the same length, so embedded nulls are kept; a null source text copies from
    // an empty literal.
    const BSTR text = source.bstrVal;
    *out = VariantOf(VT_BSTR, reinterpret_cast<std::uintptr_t>(SysAllocStringLen(text ? text : u"", SysStringLen(text))));
    return true;
  }
  double number = 0;
  if (!ExactNumberOf(source, &number)) return false;
  switch (vt) {
    case VT_R8:
      *out = VariantOf(VT_R8, std::bit_cast<std::uint64_t>(number));
      return true;
    case VT_BOOL:
      *out = VariantOf(VT_BOOL, static_cast<std::uint16_t>(number != 0 ? VARIANT_TRUE : VARIANT_FALSE));
      return true;
    case VT_I4:
      // The sources left (EMPTY, BOOL, I1, UI1, I2, UI2, I4, INT) all fit in LONG exactly; a
      // boolean true gives -1.
      if (source.vt == VT_UI4 || source.vt == VT_UINT || source.vt == VT_R4) return false;  // may overflow or round
      *out = VariantOf(VT_I4, static_cast<std::uint32_t>(static_cast<LONG>(number)));
      return true;
    default:
      return false;
  }
}

}  // namespace

}  // namespace plat

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  HRESULT hr = S_OK;
  // A by-reference source never matches here, since its vt carries the flag; the check after
  // dereferencing covers it.
  if (source->vt == vt && plat::KeepsEveryValue(vt)) {  // most calls: a number already of the type
    const VARIANT same = *source;  // holds no resource: `dest` may be the source
    hr = VariantClear(dest);
    if (FAILED(hr)) return hr;
    *dest = same;
    return S_OK;
  }
  if (VARIANT changed; plat::ChangeCommonType(*source, vt, &changed)) {
    hr = VariantClear(dest);  // the source is read: `dest` may be it
    if (FAILED(hr)) {
      VariantClear(&changed);
      return hr;
    }
    *dest = changed;
    return S_OK;
  }
  VARIANT direct;
  hr = plat::DereferenceVariant(*source, &direct);
  if (FAILED(hr)) return hr;
  // Array and by-reference targets, and array sources, convert only to exactly their own type;
  // e.g. VT_ARRAY|VT_I4 to VT_I4 is a type mismatch.
  if ((vt & (VT_ARRAY | VT_BYREF)) || (direct.vt & VT_ARRAY)) {
    if (vt == direct.vt) return VariantCopy(dest, &direct);
    return (vt & VT_BYREF) ? DISP_E_BADVARTYPE : DISP_E_TYPEMISMATCH;
  }
  // Catches by-reference numbers of the target type, e.g. VT_BYREF|VT_I4 to VT_I4.
  if (direct.vt == vt && plat::KeepsEveryValue(vt)) {
    const VARIANT same = direct;  // holds no resource: `dest` may be the source
    hr = VariantClear(dest);
    if (FAILED(hr)) return hr;
    *dest = same;
    return S_OK;
  }
  plat::Scalar scalar;
  // Fails with DISP_E_BADVARTYPE for types ReadScalar does not read, such as VT_DECIMAL.
  hr = plat::ReadScalar(direct, &scalar);
  if (FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  hr = plat::Convert(scalar, flags, vt, &result);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // The source may be `dest` itself: it is read completely by now.
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}
