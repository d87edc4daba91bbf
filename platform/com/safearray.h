#pragma once
// Safe arrays (the form automation calls pass lists and tables in).
// Elements are VARIANTs, BSTRs, interface pointers or plain numbers; the array
// owns its elements as a VARIANT owns its value. As the real header, it keeps
// its bounds last dimension first; callers name dimensions 1 (leftmost) up
// and pass indices leftmost first.
#include "platform/com/variant.h"
#include "platform/core/export.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};

inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);

// Null for an element type this platform does not store in arrays.
PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// `bounds` leftmost dimension first.
PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
// DISP_E_ARRAYISLOCKED while locked; the elements are freed.
PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* array);
PLATFORM_API UINT SafeArrayGetElemsize(SAFEARRAY* array);
PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// DISP_E_BADINDEX for a dimension outside 1..dims; the out value is then untouched.
PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// Copies an element out: a VARIANT by VariantCopy, a BSTR as a new BSTR, an
// interface with one more reference. DISP_E_BADINDEX outside the bounds.
PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
// Copies an element in, freeing the old one. For BSTR and interface arrays
// `value` is the BSTR or the interface pointer itself; otherwise it points to
// the value. DISP_E_BADINDEX outside the bounds.
PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
PLATFORM_API HRESULT SafeArrayLock(SAFEARRAY* array);
PLATFORM_API HRESULT SafeArrayUnlock(SAFEARRAY* array);
PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
PLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy);
