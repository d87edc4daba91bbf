/*
 * Thin helpers over COleDispatchDriver that call an Excel member by its dispatch identifier and
 * return either a plain value or a new driver. Every call that returns an object goes through one
 * local helper, which asks for VT_DISPATCH and wraps the pointer it gets back. Failures come out
 * as the dispatch driver's exceptions. The two RaiseComError overloads turn those into _com_error
 * for AsComCall.
 */
#include "cad/excel/excel_wrappers.h"

#include <cstdlib>

const VARIANT vtMissing = plat::MissingArgument();

namespace xl {

namespace {

COleDispatchDriver InvokeForObject(COleDispatchDriver& object, DISPID id, WORD flags,
                                   std::initializer_list<VARIANT> args) {
  IDispatch* result = nullptr;
  object.InvokeHelper(id, flags, VT_DISPATCH, &result, args);
  return COleDispatchDriver(result);
}

}  // namespace

COleDispatchDriver GetObject(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args) {
  return InvokeForObject(object, id, DISPATCH_PROPERTYGET, args);
}

COleDispatchDriver CallObject(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args) {
  // Asking for method and property-get together lets one call reach a member that takes arguments,
  // such as an indexed item, whichever way the member is declared.
  return InvokeForObject(object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

LONG GetLong(COleDispatchDriver& object, DISPID id) {
  LONG value = 0;
  object.GetProperty(id, VT_I4, &value);
  return value;
}

bool GetBool(COleDispatchDriver& object, DISPID id) {
  BOOL value = FALSE;
  object.GetProperty(id, VT_BOOL, &value);
  // Comparing against FALSE turns any nonzero value into true, VARIANT_TRUE (-1) included.
  return value != FALSE;
}

std::string GetText(COleDispatchDriver& object, DISPID id) {
  std::string value;
  object.GetProperty(id, VT_BSTR, &value);
  return value;
}

void SetBool(COleDispatchDriver& object, DISPID id, bool value) {
  object.SetProperty(id, plat::MakeVariantBool(value));
}

void CallMethod(COleDispatchDriver& object, DISPID id, std::initializer_list<VARIANT> args) {
  object.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, args);
}

std::int32_t MajorVersionOf(const std::string& version) {
  return static_cast<std::int32_t>(std::strtol(version.c_str(), nullptr, 10));
}

void RaiseComError(const COleException& error) { throw _com_error(error.m_sc); }

void RaiseComError(const COleDispatchException& error) {
  // A dispatch exception whose m_scError is zero still becomes a failure code. DISP_E_EXCEPTION
  // takes its place, so the _com_error never carries S_OK.
  throw _com_error(error.m_scError ? error.m_scError : DISP_E_EXCEPTION, error.m_strDescription);
}

}  // namespace xl
