/*
 * Wraps the few Excel object-model calls in COleDispatchDriver. Each call starts from the state's
 * application object through Excel(), which throws ExcelUnavailable when the state holds none.
 * Child objects come back inside drivers that take over their references, so each is released when
 * its driver goes out of scope.
 */
#include "pw/excel_access.h"

#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"

namespace {

COleDispatchDriver& Excel(DocumentState& state) {
  if (!state.excel.m_lpDispatch) throw ExcelUnavailable();
  return state.excel;
}

COleDispatchDriver ObjectOf(COleDispatchDriver& parent, DISPID id) {
  IDispatch* child = nullptr;
  parent.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &child, {});
  return COleDispatchDriver(child);
}

COleDispatchDriver Workbooks(DocumentState& state) { return ObjectOf(Excel(state), excel_dispid::kWorkbooks); }

long CountOf(COleDispatchDriver& collection) {
  LONG count = 0;
  collection.GetProperty(excel_dispid::kCount, VT_I4, &count);
  return count;
}

std::string FullNameOf(COleDispatchDriver& workbook) {
  std::string name;
  workbook.GetProperty(excel_dispid::kFullName, VT_BSTR, &name);
  return name;
}

}  // namespace

bool ActivateOpenWorkbook(DocumentState& state, const std::string& path) {
  COleDispatchDriver workbooks = Workbooks(state);
  const long count = CountOf(workbooks);
  // Excel's Workbooks collection is indexed from 1, so the loop runs from 1 to Count inclusive.
  for (long i = 1; i <= count; ++i) {
    IDispatch* item = nullptr;
    workbooks.InvokeHelper(excel_dispid::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &item,
                           {plat::MakeVariantI4(i)});
    COleDispatchDriver workbook(item);
    // For example, an open "C:\W\A.XLSX" matches the path "c:\w\a.xlsx"; the first match is
    // activated and the search stops.
    if (!plat::EqualsNoCase(FullNameOf(workbook), path)) continue;
    workbook.InvokeHelper(excel_dispid::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    return true;
  }
  return false;
}

void OpenWorkbook(DocumentState& state, const std::string& path) {
  COleDispatchDriver workbooks = Workbooks(state);
  // The BSTR is freed on both the throwing path and the normal path.
  VARIANT name = plat::MakeVariantBstr(path);
  IDispatch* opened = nullptr;
  try {
    workbooks.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {name});
  } catch (...) {
    VariantClear(&name);
    throw;
  }
  VariantClear(&name);
  // The returned workbook is wrapped only so its reference gets released.
  COleDispatchDriver release(opened);
}

std::string ActiveWorkbookFullName(DocumentState& state) {
  COleDispatchDriver workbooks = Workbooks(state);
  // With no workbooks open, ActiveWorkbook is never requested.
  if (CountOf(workbooks) == 0) return {};
  COleDispatchDriver active = ObjectOf(Excel(state), excel_dispid::kActiveWorkbook);
  if (!active.m_lpDispatch) return {};
  return FullNameOf(active);
}

HRESULT TakeExcel(DocumentState& state, IUnknown* application) {
  // The previous application is released first, so a failed query leaves the state with no Excel
  // instead of the old one.
  state.excel.ReleaseDispatch();
  if (!application) return E_POINTER;
  IDispatch* queried = nullptr;
  const HRESULT hr = application->QueryInterface(IID__Application, reinterpret_cast<void**>(&queried));
  if (SUCCEEDED(hr)) state.excel.AttachDispatch(queried);
  return hr;
}
