#pragma once
// The class library's dispatch driver: holds one IDispatch and calls its
// members by dispatch identifier, converting the result to the type asked
// for. A failed call throws, as the class library does: COleDispatchException
// when the server raised an exception (DISP_E_EXCEPTION), COleException with
// the HRESULT otherwise.
#include <initializer_list>
#include <span>

#include "platform/com/com_exceptions.h"
#include "platform/com/dispatch.h"
#include "platform/core/export.h"

class PLATFORM_API COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease = TRUE);
  // Shares the other driver's object (one more reference).
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver();

  // Creates the object and takes its IDispatch. FALSE on failure, with the
  // HRESULT in `error` when given.
  BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
  BOOL CreateDispatch(const char* progId, COleException* error = nullptr);

  // Releases what the driver holds, then holds `dispatch`.
  void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
  // Gives up the object without releasing it.
  IDispatch* DetachDispatch();
  // Releases the object (when auto-release) and holds nothing.
  void ReleaseDispatch();

  // Calls member `id`. Arguments in the caller's order; they are not taken
  // over. `result` by `resultType`: VT_EMPTY none; VT_I2 short*; VT_I4 LONG*;
  // VT_R4 float*; VT_R8 / VT_DATE double*; VT_CY CY*; VT_BOOL BOOL*; VT_ERROR
  // SCODE*; VT_UI1 BYTE*; VT_BSTR std::string* (8-bit text); VT_DISPATCH
  // IDispatch** and VT_UNKNOWN IUnknown** (a reference the caller releases);
  // VT_VARIANT VARIANT* (cleared first).
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, std::span<const VARIANT> args);
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                    std::initializer_list<VARIANT> args = {}) {
    InvokeHelper(id, flags, resultType, result, std::span<const VARIANT>(args.begin(), args.size()));
  }
  void GetProperty(DISPID id, VARTYPE type, void* value);
  void SetProperty(DISPID id, const VARIANT& value);

  IDispatch* m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
