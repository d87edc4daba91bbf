/*
 * Drives one IDispatch held by COleDispatchDriver. Creating by CLSID or ProgID attaches a new
 * object, and Attach, Detach and Release manage the single reference held. InvokeHelper passes the
 * arguments in the caller's order to InvokeInOrder. It turns DISP_E_EXCEPTION into a thrown
 * COleDispatchException filled from EXCEPINFO, and any other failure into COleException. It then
 * converts the result to the asked type and stores it through the typed pointer; GetProperty and
 * SetProperty are InvokeHelper with get or put flags.
 */
#include "platform/com/dispatch_driver.h"

#include <string>

#include "platform/com/class_registry.h"
#include "platform/com/invoke.h"
#include "platform/core/textconv.h"

namespace {

// Copies the server's texts into the exception before ClearException frees the EXCEPINFO strings,
// so the thrown object holds only its own copies.
[[noreturn]] void ThrowDispatchException(EXCEPINFO& info) {
  COleDispatchException error(plat::BstrToUtf8(info.bstrDescription), info.dwHelpContext, info.wCode);
  error.m_scError = info.scode;
  error.m_strSource = plat::BstrToUtf8(info.bstrSource);
  error.m_strHelpFile = plat::BstrToUtf8(info.bstrHelpFile);
  plat::ClearException(&info);
  throw error;
}

// A text result as UTF-8 into the caller's string; the BSTR is freed.
void StoreText(VARIANT& value, void* out) {
  *static_cast<std::string*>(out) = plat::BstrToUtf8(value.bstrVal);
  VariantClear(&value);
}

// Moves the converted result into the caller's variable; takes `value` over.
// Scalars own nothing, so only a text and an unknown type are cleared. In
// line in InvokeHelper: most calls store one scalar, and a call of its own
// cost more than the store.
[[gnu::always_inline]] inline void StoreResult(VARIANT& value, VARTYPE type, void* out) {
  switch (type) {
    case VT_I2: *static_cast<short*>(out) = value.iVal; return;
    case VT_I4: *static_cast<LONG*>(out) = value.lVal; return;
    case VT_R4: *static_cast<float*>(out) = value.fltVal; return;
    case VT_R8: *static_cast<double*>(out) = value.dblVal; return;
    case VT_DATE: *static_cast<double*>(out) = value.date; return;
    case VT_CY: *static_cast<CY*>(out) = value.cyVal; return;
    // Any nonzero VARIANT_BOOL becomes TRUE, since VARIANT_TRUE is -1 rather than 1.
    case VT_BOOL: *static_cast<BOOL*>(out) = value.boolVal != VARIANT_FALSE ? TRUE : FALSE; return;
    case VT_ERROR: *static_cast<SCODE*>(out) = value.scode; return;
    case VT_UI1: *static_cast<BYTE*>(out) = value.bVal; return;
    case VT_BSTR: StoreText(value, out); return;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(out) = value.pdispVal;
      return;  // the reference goes to the caller
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(out) = value.punkVal;
      return;
    case VT_VARIANT:
      // The caller's variant is freed first, then takes `value` over as is; `value` is not
      // cleared, as its contents now belong to `out`.
      if (static_cast<VARIANT*>(out)->vt != VT_EMPTY) VariantClear(static_cast<VARIANT*>(out));
      *static_cast<VARIANT*>(out) = value;
      return;
    default:
      break;
  }
  // Reached only for a type the switch does not store, so nothing took `value` and it is freed
  // here.
  VariantClear(&value);
}

// A result of another type than asked for, converted in place.
void ConvertResult(VARIANT& value, VARTYPE type) {
  // Source and target are the same variant, so the conversion happens in place; e.g. a VT_I4 asked
  // for as VT_R8 becomes a double.
  const HRESULT hr = VariantChangeType(&value, &value, 0, type);
  if (FAILED(hr)) {
    VariantClear(&value);
    throw COleException(hr);
  }
}

}  // namespace

COleDispatchDriver::COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease)
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}

// `m_bAutoRelease` keeps its default TRUE, so the destructor releases the reference added here.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other) : m_lpDispatch(other.m_lpDispatch) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // AddRef comes before AttachDispatch releases the old object, which keeps the object alive
    // when both drivers already hold the same one.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    AttachDispatch(other.m_lpDispatch, TRUE);
  }
  return *this;
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* error) {
  IUnknown* unknown = nullptr;
  // Asks for IUnknown first, then IDispatch from it; the IUnknown is released either way once
  // queried.
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(hr)) {
    hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    unknown->Release();
  }
  if (FAILED(hr)) {
    // `hr` is the failure of CoCreateInstance or of QueryInterface, whichever came first.
    if (error) error->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(dispatch, TRUE);
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(const char* progId, COleException* error) {
  CLSID clsid;
  // A null ProgID is looked up as an empty name.
  std::u16string wide = plat::Utf8ToUtf16(progId ? progId : "");
  HRESULT hr = CLSIDFromProgID(wide.c_str(), &clsid);
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return FALSE;
  }
  return CreateDispatch(clsid, error);
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease) {
  // The old object is released before the new pointer is stored, so reattaching the pointer
  // already held needs an AddRef first, as operator= does.
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

// `m_bAutoRelease` is left unchanged; the reference the driver held is now the caller's to
// release.
IDispatch* COleDispatchDriver::DetachDispatch() {
  IDispatch* dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  // Without auto-release the pointer is only forgotten, with no Release.
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                      std::span<const VARIANT> args) {
  if (!m_lpDispatch) throw COleException(E_UNEXPECTED);  // nothing attached
  // Straight to the object's Invoke: this is the path of every automation
  // call the libraries make, so it runs in one frame.
  VARIANT value = plat::VariantOf(VT_EMPTY, 0);
  EXCEPINFO info;
  const HRESULT hr =
      plat::detail::InvokeInOrder(m_lpDispatch, id, flags, args, resultType == VT_EMPTY ? nullptr : &value, &info);
  if (hr == DISP_E_EXCEPTION) ThrowDispatchException(info);
  if (FAILED(hr)) throw COleException(hr);
  // A returned value is freed when no result was asked for or there is nowhere to store it.
  if (resultType == VT_EMPTY || !result) {
    if (value.vt != VT_EMPTY) VariantClear(&value);
    return;
  }
  // VT_VARIANT takes whatever type came back; for any other type a differing result is converted,
  // which throws on failure.
  if (resultType != VT_VARIANT && value.vt != resultType) ConvertResult(value, resultType);
  StoreResult(value, resultType, result);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE type, void* value) {
  InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, std::span<const VARIANT>());
}

void COleDispatchDriver::SetProperty(DISPID id, const VARIANT& value) {
  WORD flags = value.vt == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  InvokeHelper(id, flags, VT_EMPTY, nullptr, std::span<const VARIANT>(&value, 1));
}
