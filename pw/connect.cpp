/*
 * Builds one shared dispatch table for CConnect's IConnect methods and its _IDTExtensibility2
 * tear-off, and implements both over the object's own DocumentState. The Call adapters unpack the
 * dispatch arguments and fill out-arguments only when the caller passed them. Each IConnect method
 * checks for Excel, hands the work to the document_operations functions, and maps any thrown
 * exception to an HRESULT. Connection stores Excel's application and puts this object in the COM
 * add-in's Object property. Startup starts the client calls, disconnection ends them, and shutdown
 * offers the check-in.
 */
#include "pw/connect.h"

#include <memory>

#include "common/extensibility_table.h"
#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/pw/client_api.h"
#include "platform/win/msgbox.h"
#include "pw/component_state.h"
#include "pw/document_operations.h"
#include "pw/excel_access.h"
#include "pw/pw_identity.h"
#include "pw/pw_module.h"

namespace {

using plat::DispatchCall;
using plat::DispatchObject;
using plat::DispatchTable;

// This cast holds because these handlers are registered only in ConnectTable, and only CConnect's
// constructor uses that table.
CConnect& Self(DispatchObject& object) { return static_cast<CConnect&>(object); }

// S_FALSE for done work, S_OK for work not done: both success codes.
HRESULT DoneOrNot(bool done) { return done ? S_FALSE : S_OK; }

HRESULT CallOpenWorkbook(DispatchObject& object, DispatchCall& call) {
  std::string message;
  long opened = 0;
  const HRESULT hr = Self(object).OpenWorkbookFromPWDatasource(call.Text(0).value_or(""), call.Long(1).value_or(0),
                                                               &message, &opened);
  if (FAILED(hr)) return hr;
  // The message goes to the optional third argument only when nothing opened; with two arguments
  // it is dropped.
  if (!opened && call.Count() > 2) call.SetOutText(2, message);
  call.Return(plat::MakeVariantI4(opened));
  return hr;
}

HRESULT CallActiveWorkbookGuid(DispatchObject& object, DispatchCall& call) {
  std::string text;
  long number = 0;
  const HRESULT hr = Self(object).GetActiveWorkbookGuidFromPWServer(&text, &number);
  if (FAILED(hr)) return hr;
  if (call.Count() > 0) call.SetOutText(0, text);
  call.Return(plat::MakeVariantI4(number));
  return hr;
}

HRESULT CallActiveWorkbookPath(DispatchObject& object, DispatchCall& call) {
  if (!call.IsPut()) {
    std::string value;
    Self(object).get_bstrActiveWorkbookPath(&value);
    call.Return(plat::MakeVariantBstr(value));
    return S_OK;
  }
  const VARIANT* put = call.PutValue();
  if (!put) return E_INVALIDARG;
  // An empty value, a null value or a null BSTR clears the path; any other non-string type is
  // refused.
  if (put->vt == VT_EMPTY || put->vt == VT_NULL || (put->vt == VT_BSTR && !put->bstrVal))
    return Self(object).put_bstrActiveWorkbookPath({});
  if (put->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  return Self(object).put_bstrActiveWorkbookPath(plat::Utf16ToUtf8(put->bstrVal));
}

const DispatchTable& ConnectTable() {
  namespace id = connect_dispid;
  // The lambda runs once, on first use, and every CConnect shares the resulting table.
  static const DispatchTable table = [] {
    DispatchTable t(kInterfaceName);
    t.Add(id::kOpenWorkbookFromPWDatasource, "OpenWorkbookFromPWDatasource", DISPATCH_METHOD, CallOpenWorkbook);
    t.Add(id::kGetActiveWorkbookGuidFromPWServer, "GetActiveWorkbookGuidFromPWServer", DISPATCH_METHOD,
          CallActiveWorkbookGuid);
    t.Add(id::kOperateDocument, "OperateDocument", DISPATCH_METHOD, [](DispatchObject& object, DispatchCall& call) {
      return Self(object).OperateDocument(call.Text(0).value_or(""), call.Long(1).value_or(0));
    });
    t.Add(id::kActiveWorkbookPath, "bstrActiveWorkbookPath", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
          CallActiveWorkbookPath);
    t.Answer(IID_IConnect).TearOff(IID__IDTExtensibility2, ExtensibilityTable<CConnect>());
    return t;
  }();
  return table;
}

}  // namespace

// Each live CConnect holds one PWModule lock, which its destructor gives back.
CConnect::CConnect() : DispatchObject(ConnectTable()) { PWModule().Lock(); }

CConnect::~CConnect() { PWModule().Unlock(); }

HRESULT CConnect::OpenWorkbookFromPWDatasource(const std::string& workbook, long fetchFlags,
                                               std::string* errorMessage, long* opened) {
  if (!opened) return E_POINTER;
  try {
    // Without Excel from OnConnection, this returns E_POINTER directly, the same code an
    // ExcelUnavailable exception maps to.
    if (!state_.excel.m_lpDispatch) return E_POINTER;
    std::string message;
    *opened = ::OpenWorkbookFromPWDatasource(state_, workbook, static_cast<int>(fetchFlags), message);
    if (!*opened && errorMessage) *errorMessage = message;
    return DoneOrNot(*opened != 0);
  } catch (...) {
    return HresultOfCurrentException();
  }
}

HRESULT CConnect::GetActiveWorkbookGuidFromPWServer(std::string* workbookGuid, long* number) {
  if (!workbookGuid || !number) return E_POINTER;
  try {
    if (!state_.excel.m_lpDispatch) return E_POINTER;
    *number = ::GetActiveWorkbookGuidFromPWServer(state_, *workbookGuid);
    // The sense here is the reverse of opening: a zero number means found and gives S_FALSE, and a
    // failure number gives S_OK with the starred reason in workbookGuid.
    return DoneOrNot(*number == 0);
  } catch (...) {
    return HresultOfCurrentException();
  }
}

HRESULT CConnect::OperateDocument(const std::string& workbook, long operation) {
  try {
    // Both kRefused and kFailed become S_OK; only kDone gives S_FALSE.
    return DoneOrNot(::OperateDocument(state_, workbook, static_cast<int>(operation)) == OperateResult::kDone);
  } catch (...) {
    return HresultOfCurrentException();
  }
}

HRESULT CConnect::get_bstrActiveWorkbookPath(std::string* value) const {
  if (!value) return E_POINTER;
  *value = activeWorkbookPath_;
  return S_OK;
}

HRESULT CConnect::put_bstrActiveWorkbookPath(const std::string& value) {
  activeWorkbookPath_ = value;
  return S_OK;
}

HRESULT CConnect::OnConnection(IDispatch* application, IDispatch* addInInst) {
  try {
    // Excel is taken before addInInst is checked, so a null addInInst still leaves the application
    // stored.
    TakeExcel(state_, application);
    if (!addInInst) return E_POINTER;
    IDispatch* comAddIn = nullptr;
    if (FAILED(addInInst->QueryInterface(IID_COMAddIn, reinterpret_cast<void**>(&comAddIn))) || !comAddIn)
      return E_POINTER;
    COleDispatchDriver addIn(comAddIn);
    // The argument's reference is given back however the put ends.
    VARIANT self = plat::MakeVariantDispatch(static_cast<IDispatch*>(this));
    std::unique_ptr<VARIANT, decltype(&VariantClear)> held(&self, &VariantClear);
    addIn.SetProperty(excel_dispid::com_addin::kObject, self);
    return S_OK;
  } catch (...) {
    return HresultOfCurrentException();
  }
}

HRESULT CConnect::OnDisconnection() {
  EndClient();
  return S_OK;
}

HRESULT CConnect::OnStartupComplete() {
  // A failed start is reported only by a box with the client's last error detail; Excel still gets
  // S_OK.
  if (!StartClient()) AfxMessageBox(plat::Utf16ToUtf8(aaApi_GetLastErrorDetail()).c_str());
  return S_OK;
}

HRESULT CConnect::OnBeginShutdown() {
  try {
    // Each chosen operation goes through the IConnect method, which already turns exceptions into
    // an HRESULT; that HRESULT is ignored here.
    OfferCheckInAtShutdown(state_, [this](const std::string& document, int code) { OperateDocument(document, code); });
  } catch (...) {
    // Nothing may escape into Excel.
  }
  return S_OK;
}
