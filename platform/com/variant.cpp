/*
 * Manages the lifetime of VARIANT values: VariantClear frees what a value owns, VariantCopy and
 * VariantCopyInd duplicate it, and a few builders make owned values. Plain scalars are emptied
 * without any type check; other types must pass IsKnownType, and VT_BYREF values never release
 * their target. Copies are built in a local VARIANT first, and `dest` is cleared only after that
 * succeeds, so a failed duplication leaves `dest` as it was.
 */
#include "platform/com/variant.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/variant_convert.h"

namespace {

bool IsKnownScalar(VARTYPE base) {
  switch (base) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
    case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

// An array may also carry VT_BYREF and accepts any base type; a by-reference value may point at a
// VARIANT but not at VT_EMPTY or VT_NULL; a direct value needs a known scalar and no flag bits.
// Example: VT_BYREF|VT_VARIANT passes, while VT_VARIANT alone fails.
bool IsKnownType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  if (vt & VT_ARRAY) return (vt & ~(VT_ARRAY | VT_BYREF | VT_TYPEMASK)) == 0;
  if (vt & VT_BYREF) return (vt & ~(VT_BYREF | VT_TYPEMASK)) == 0 && (IsKnownScalar(base) || base == VT_VARIANT) &&
                            base != VT_EMPTY && base != VT_NULL;
  return (vt & ~VT_TYPEMASK) == 0 && IsKnownScalar(base);
}


}  // namespace

void VariantInit(VARIANT* value) {
  if (!value) return;
  std::memset(value, 0, sizeof(*value));
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  // Checked before IsKnownType: these own nothing, so zeroing is the whole clear.
  if (plat::IsPlainScalar(value->vt)) {
    VariantInit(value);
    return S_OK;
  }
  if (!IsKnownType(value->vt)) return DISP_E_BADVARTYPE;
  if (!(value->vt & VT_BYREF)) {
    if (value->vt & VT_ARRAY) {
      if (value->parray) {
        HRESULT hr = SafeArrayDestroy(value->parray);
        if (FAILED(hr)) return hr;
      }
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if ((value->vt == VT_DISPATCH || value->vt == VT_UNKNOWN) && value->punkVal) {
      value->punkVal->Release();
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
  if (dest == source) return S_OK;
  VARIANT copy = *source;
  if (!(source->vt & VT_BYREF)) {
    if (source->vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (source->parray) {
        HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (source->vt == VT_BSTR) {
      // The length is passed so embedded null characters survive; a null BSTR stays null.
      copy.bstrVal = source->bstrVal ? SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal)) : nullptr;
      if (source->bstrVal && !copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
      source->punkVal->AddRef();
    }
  }
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (!(source->vt & VT_BYREF)) return VariantCopy(dest, source);
  VARIANT direct;
  // `direct` borrows from `source`; VariantCopy then gives `dest` its own duplicates.
  HRESULT hr = plat::DereferenceVariant(*source, &direct);
  if (FAILED(hr)) return hr;
  return VariantCopy(dest, &direct);
}

namespace plat {

VARIANT MakeVariantBstr(std::string_view utf8) {
  return VariantOf(VT_BSTR, reinterpret_cast<std::uintptr_t>(AllocBstr(utf8)));
}

VARIANT MakeVariantDispatch(IDispatch* object) {
  if (object) object->AddRef();
  return VariantOf(VT_DISPATCH, reinterpret_cast<std::uintptr_t>(object));
}

VARIANT MissingArgument() { return VariantOf(VT_ERROR, static_cast<std::uint32_t>(DISP_E_PARAMNOTFOUND)); }

// Only this exact scode marks an omission; other VT_ERROR values are ordinary errors.
bool IsMissingArgument(const VARIANT& value) {
  return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

}  // namespace plat
