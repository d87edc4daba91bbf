/*
 * Implements safe arrays as one calloc'd block holding the element type followed by the SAFEARRAY
 * header and its bounds, plus a separate calloc'd element buffer. CreateArray sets one ownership
 * bit from the element type, and that bit steers FreeElement and CopyElementIn. BSTRs are
 * duplicated, interfaces AddRef'd, VARIANTs copied with VariantCopy, and numbers copied bytewise.
 * ElementAt checks each index against its dimension and lays elements out with the leftmost
 * dimension varying fastest. Locks are a plain counter that only SafeArrayDestroy checks.
 */
#include "platform/com/safearray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace {

// fFeatures bits that say how elements are owned.
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_UNKNOWN = 0x0200;
constexpr USHORT FADF_DISPATCH = 0x0400;
constexpr USHORT FADF_VARIANT = 0x0800;
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
// FreeElement and CopyElementIn switch on this mask, so at most one of these bits may be set, as
// CreateArray ensures.
constexpr USHORT kOwnershipFeatures = FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT;
// Bounds of our own choosing: more dimensions or bytes than any caller here
// needs are refused (null), as an allocation failure would be.
constexpr UINT kMaxDimensions = 60;
// 2^31 bytes.
constexpr unsigned long long kMaxArrayBytes = 1ull << 31;

// The array keeps its element type just before the header, as the real
// allocation does for FADF_HAVEVARTYPE.
struct ArrayBlock {
  // Must precede array: CreateArray allocates past the end of the block so that rgsabound[1] can
  // grow into the extra bounds.
  VARTYPE vt;
  SAFEARRAY array;
};

// Valid only for headers made by CreateArray. It steps back from the header to the vt stored in
// front of it.
ArrayBlock* BlockOf(SAFEARRAY* array) {
  return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(array) - offsetof(ArrayBlock, array));
}

// Zero marks a type CreateArray refuses. BSTR and interface slots hold pointers.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_DISPATCH: case VT_UNKNOWN: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

USHORT OwnershipFeature(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_BSTR;
    case VT_UNKNOWN: return FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_DISPATCH;
    case VT_VARIANT: return FADF_VARIANT;
    default: return 0;
  }
}

// The bounds as stored: the last dimension first, as the real header keeps
// them (rgsabound[0] is the rightmost dimension).
SAFEARRAYBOUND* StoredBounds(SAFEARRAY* array) { return array->rgsabound; }

// The bound of dimension `dim` (1 is the leftmost).
SAFEARRAYBOUND& BoundOf(SAFEARRAY* array, UINT dim) { return StoredBounds(array)[array->cDims - dim]; }

// With any dimension of 0 elements the product is 0, and destroying or copying then touches no
// element.
ULONG ElementCount(SAFEARRAY* array) {
  ULONG count = 1;
  for (UINT dim = 1; dim <= array->cDims; ++dim) count *= BoundOf(array, dim).cElements;
  return count;
}

// Address of the element at `indices` (one per dimension, the leftmost
// dimension's first; it varies fastest in memory), or null outside the bounds.
void* ElementAt(SAFEARRAY* array, const LONG* indices) {
  // For bounds 2×3, lower bounds 0, and indices (1,2): dimension 1 gives offset 1 and stride 2;
  // dimension 2 adds 2×2, so offset 5, the sixth element.
  unsigned long long offset = 0, stride = 1;
  for (UINT dim = 1; dim <= array->cDims; ++dim) {
    const SAFEARRAYBOUND& bound = BoundOf(array, dim);
    // Widened so that subtracting the lower bound cannot overflow LONG.
    const long long at = static_cast<long long>(indices[dim - 1]) - bound.lLbound;
    if (at < 0 || at >= static_cast<long long>(bound.cElements)) return nullptr;
    offset += static_cast<unsigned long long>(at) * stride;
    stride *= bound.cElements;
  }
  return static_cast<char*>(array->pvData) + offset * array->cbElements;
}

// Zeroing afterwards leaves a null BSTR, a null interface or a VT_EMPTY VARIANT, so freeing a slot
// twice does nothing more.
void FreeElement(SAFEARRAY* array, void* element) {
  switch (array->fFeatures & kOwnershipFeatures) {
    case FADF_BSTR: SysFreeString(*static_cast<BSTR*>(element)); break;
    case FADF_UNKNOWN: case FADF_DISPATCH:
      if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
      break;
    case FADF_VARIANT: VariantClear(static_cast<VARIANT*>(element)); break;
    default: break;
  }
  std::memset(element, 0, array->cbElements);
}

// Copies one element from `from` (a value as SafeArrayPutElement takes it)
// into the slot `to`, which holds nothing.
HRESULT CopyElementIn(SAFEARRAY* array, void* to, const void* from) {
  switch (array->fFeatures & kOwnershipFeatures) {
    case FADF_BSTR: {
      auto text = static_cast<BSTR>(const_cast<void*>(from));
      *static_cast<BSTR*>(to) = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
      return S_OK;
    }
    case FADF_UNKNOWN: case FADF_DISPATCH: {
      auto* object = static_cast<IUnknown*>(const_cast<void*>(from));
      if (object) object->AddRef();
      *static_cast<IUnknown**>(to) = object;
      return S_OK;
    }
    case FADF_VARIANT:
      // VariantCopy clears its destination first, so the raw slot is initialized before the copy.
      VariantInit(static_cast<VARIANT*>(to));
      return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    default:
      std::memcpy(to, from, array->cbElements);
      return S_OK;
  }
}

// *element is written even on failure, and is then null.
HRESULT CheckIndex(SAFEARRAY* array, LONG* indices, void* value, void** element) {
  if (!array || !indices || !value) return E_INVALIDARG;
  *element = ElementAt(array, indices);
  return *element ? S_OK : DISP_E_BADINDEX;
}

}  // namespace

namespace {

// An array of `dims` dimensions with `bounds` given leftmost first.
SAFEARRAY* CreateArray(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  const ULONG size = ElementSize(vt);
  if (size == 0 || dims == 0 || dims > kMaxDimensions) return nullptr;
  unsigned long long count = 1;
  for (UINT i = 0; i < dims; ++i) count *= bounds[i].cElements;
  // The count is 64-bit. Two dimensions of 70000 make 4.9e9 elements, and at 4 bytes each that
  // exceeds 2^31, so the array is refused instead of wrapping around.
  if (count * size > kMaxArrayBytes) return nullptr;
  // The header already holds one bound, so dims-1 extra bounds are added.
  auto* block = static_cast<ArrayBlock*>(std::calloc(1, sizeof(ArrayBlock) + (dims - 1) * sizeof(SAFEARRAYBOUND)));
  if (!block) return nullptr;
  block->vt = vt;
  SAFEARRAY* array = &block->array;
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = FADF_HAVEVARTYPE | OwnershipFeature(vt);
  array->cbElements = size;
  // Bounds {A,B} given leftmost first are stored as {B,A}, so BoundOf(array, 1) reads
  // rgsabound[cDims-1], which is A.
  for (UINT i = 0; i < dims; ++i) StoredBounds(array)[dims - 1 - i] = bounds[i];
  // At least one element is allocated, so a created array always has pvData. Every element starts
  // zeroed, meaning null pointers or VT_EMPTY.
  array->pvData = std::calloc(count ? count : 1, size);
  if (!array->pvData) {
    std::free(block);
    return nullptr;
  }
  return array;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  const SAFEARRAYBOUND bound{count, lowerBound};
  return CreateArray(vt, 1, &bound);
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (!bounds) return nullptr;
  return CreateArray(vt, dims, bounds);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // A locked array is refused with everything left intact.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  const ULONG count = ElementCount(array);
  for (ULONG i = 0; i < count; ++i)
    FreeElement(array, static_cast<char*>(array->pvData) + static_cast<std::size_t>(i) * array->cbElements);
  std::free(array->pvData);
  std::free(BlockOf(array));
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = BlockOf(array)->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = BoundOf(array, dim).lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& stored = BoundOf(array, dim);
  *bound = static_cast<LONG>(stored.lLbound + static_cast<LONG>(stored.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
  void* element = nullptr;
  HRESULT hr = CheckIndex(array, indices, value, &element);
  if (FAILED(hr)) return hr;
  // For pointer-owned types the slot is dereferenced to match CopyElementIn, which takes a BSTR or
  // interface by value. value then receives a new BSTR or reference.
  switch (array->fFeatures & kOwnershipFeatures) {
    case FADF_BSTR: case FADF_UNKNOWN: case FADF_DISPATCH:
      // Out: a new BSTR or a new reference, written to *value.
      return CopyElementIn(array, value, *static_cast<void**>(element));
    default:
      return CopyElementIn(array, value, element);
  }
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
  if (!array || !indices) return E_INVALIDARG;
  void* element = ElementAt(array, indices);
  if (!element) return DISP_E_BADINDEX;
  // For these types value is the pointer itself and may be null, which stores null. VARIANT and
  // number arrays must read from it.
  bool byPointer = (array->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)) != 0;
  if (!value && !byPointer) return E_INVALIDARG;
  // The new value is built in scratch space first, so when VariantCopy fails the old element stays
  // untouched.
  std::vector<unsigned char> fresh(array->cbElements);
  HRESULT hr = CopyElementIn(array, fresh.data(), value);
  if (FAILED(hr)) return hr;
  FreeElement(array, element);
  std::memcpy(element, fresh.data(), array->cbElements);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

// Takes a lock, so SafeArrayDestroy refuses the array until SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  SafeArrayLock(array);
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
  if (!source || !copy) return E_INVALIDARG;
  *copy = nullptr;
  std::vector<SAFEARRAYBOUND> bounds;
  for (UINT dim = 1; dim <= source->cDims; ++dim) bounds.push_back(BoundOf(source, dim));
  // CreateArray recomputes fFeatures from the element type, so only FADF_HAVEVARTYPE and the
  // ownership bit carry over to the copy.
  SAFEARRAY* result = CreateArray(BlockOf(source)->vt, source->cDims, bounds.data());
  if (!result) return E_OUTOFMEMORY;
  bool byPointer = (source->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)) != 0;
  const ULONG count = ElementCount(source);
  for (ULONG i = 0; i < count; ++i) {
    std::size_t offset = static_cast<std::size_t>(i) * source->cbElements;
    void* from = static_cast<char*>(source->pvData) + offset;
    HRESULT hr = CopyElementIn(result, static_cast<char*>(result->pvData) + offset,
                               byPointer ? *static_cast<void**>(from) : from);
    if (FAILED(hr)) {
      // Elements not yet copied are still zero, which FreeElement passes over harmlessly.
      SafeArrayDestroy(result);
      return hr;
    }
  }
  *copy = result;
  return S_OK;
}
