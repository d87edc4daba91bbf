#include "cad/excel/projectwise_workbook.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/util/format_text.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/com/bstr.h"
#include "platform/com/invoke.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/registry.h"

namespace {

namespace id = excel_dispid;

constexpr char kComponentClsidKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";
constexpr char kNotInstalledFormat[] =
    "You need to install the component \"Gridora for ProjectWise\" to open %s.";
constexpr char kInvalidPath[] = "Invalid ProjectWise workbook path.";
constexpr char kComponentObjectMissing[] = "Cannot find the component \"Gridora for ProjectWise\".";
constexpr char kAddinObjectMissing[] = "Cannot find GridoraV8i for Excel.";
constexpr char kCannotOpenFormat[] = "Cannot open %s: %s";
constexpr char kUnknownError[] = "Unknown error.";
constexpr char kUnknownStepFormat[] = "Unknown error raises in OpenWorkbookOnProjectWise: %d.";
constexpr char kOperationName[] = "CAcadFunc::OpenWorkbookOnProjectWise";
constexpr char kDocumentMark = '*';
constexpr char kPathOperationName[] = "CSignalDlg::GetWorkbookPathOnProjectWise";
constexpr char kPathObjectNull[] = "The object of Gridora for ProjectWise is null.";
constexpr char kPathNotFound[] = "Cannot find Gridora for ProjectWise component in Excel.";
constexpr char kPathNotLoaded[] = "Cannot load Gridora for ProjectWise component in Excel.";

// Step codes: how far an opening got, for the message of an unknown failure.
enum Step : int {
  kAddinsRead = 2403,
  kComponentFound = 2409,
  kComponentObjectRead = 2413,
  kAskingConnect = 2422,
  kConnectAsked = 2424,
  kComponentObjectReleased = 2426,
  kConnectAttached = 2431,
  kConnectTextEmptied = 2435,
  kAddinFound = 2458,
  kAddinConnected = 2462,
  kAddinObjectRead = 2469,
  kAddinTextEmptied = 2483,
};

void ShowBox(const std::string& text) {
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), MSGBOX_ICON_INFORMATION);
}

// The error text the calls fill; freed when it goes.
class ErrorText {
 public:
  ErrorText() = default;
  ~ErrorText() { SysFreeString(text_); }
  ErrorText(const ErrorText&) = delete;
  ErrorText& operator=(const ErrorText&) = delete;
  BSTR* Out() { return &text_; }
  std::string Utf8() const { return text_ ? plat::BstrToUtf8(text_) : std::string(); }

 private:
  BSTR text_ = nullptr;
};

void ShowCannotOpen(const std::string& path, const std::string& reason) {
  ShowBox(FormatText(kCannotOpenFormat, path.c_str(), reason.empty() ? kUnknownError : reason.c_str()));
}

COleDispatchDriver FindAddin(COleDispatchDriver& addins, const char* progId) {
  const xl::TextArg name(progId);
  return xl::CallObject(addins, id::com_addins::kItem, {name});
}

// Runs `body` (its result is the opening's); a failure is reported as the
// opening's own and gives 0: an automation error (the COMAddIns calls) with
// its text, anything else (the dispatch driver's exceptions among them) with
// the step reached.
template <class Body>
int ReportingFailures(const int& step, Body&& body) {
  try {
    return body();
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, kOperationName);
  } catch (const _com_error& e) {
    ShowBox(e.ErrorMessage());
  } catch (...) {
    ShowBox(FormatText(kUnknownStepFormat, step));
  }
  return 0;
}

// The component object's IConnect (empty when it has none); the object is
// let go either way.
COleDispatchDriver AskConnect(COleDispatchDriver& object, int& step) {
  IDispatch* connect = nullptr;
  const HRESULT hr = object.m_lpDispatch->QueryInterface(IID_IConnect, reinterpret_cast<void**>(&connect));
  step = kConnectAsked;
  object.ReleaseDispatch();
  step = kComponentObjectReleased;
  if (FAILED(hr)) return {};
  return COleDispatchDriver(connect);
}

// The component's IConnect when its add-in is connected and publishes an
// object answering it. An empty driver with `result` set ends the opening;
// an empty one without it leaves the opening to the spreadsheet add-in.
COleDispatchDriver FindConnect(COleDispatchDriver& addins, int& step, std::optional<int>& result) {
  COleDispatchDriver addin = FindAddin(addins, kComponentProgId);
  step = kComponentFound;
  if (!xl::GetBool(addin, id::com_addin::kConnect)) return {};
  COleDispatchDriver object = xl::GetObject(addin, id::com_addin::kObject);
  step = kComponentObjectRead;
  if (!object.m_lpDispatch) {
    ShowBox(kComponentObjectMissing);
    result = 0;
    return {};
  }
  step = kAskingConnect;
  COleDispatchDriver connect = AskConnect(object, step);
  if (!connect.m_lpDispatch) {
    result = 0;
    return {};
  }
  step = kConnectAttached;
  return connect;
}

// The component's path. No value: the spreadsheet add-in's path follows (the
// component is not connected, or looking it up failed).
std::optional<int> OpenThroughComponent(COleDispatchDriver& addins, const std::string& path, int fetchFlags,
                                        int& step) {
  std::optional<int> result;
  COleDispatchDriver connect;
  try {
    connect = FindConnect(addins, step, result);
  } catch (...) {
    return std::nullopt;
  }
  if (!connect.m_lpDispatch) return result;
  // A failure of the call itself is the component's answer: the add-in would
  // only reach the same component again.
  return ReportingFailures(step, [&] {
    ErrorText error;
    step = kConnectTextEmptied;
    if (CAcadFunc::InvokePWOpenWorkbookFromPWDatasource(connect, path, fetchFlags, error.Out()) != 0) return 1;
    ShowCannotOpen(path, error.Utf8());
    return 0;
  });
}

// The spreadsheet add-in's path. Its S_FALSE is a failure even without a
// text; a text is a failure whatever the HRESULT.
int OpenThroughAddin(COleDispatchDriver& addins, const std::string& path, int fetchFlags, int& step) {
  return ReportingFailures(step, [&] {
    COleDispatchDriver addin = xl::AsComCall([&] { return FindAddin(addins, kExcelAddinSection); });
    step = kAddinFound;
    try {
      xl::SetBool(addin, id::com_addin::kConnect, true);
    } catch (...) {
      // Connected already, or refused: its object tells.
    }
    step = kAddinConnected;
    COleDispatchDriver object = xl::AsComCall([&] { return xl::GetObject(addin, id::com_addin::kObject); });
    step = kAddinObjectRead;
    if (!object.m_lpDispatch) {
      ShowBox(kAddinObjectMissing);
      return 0;
    }
    ErrorText error;
    step = kAddinTextEmptied;
    const HRESULT hr = CAcadFunc::InvokeAddinOpenWorkbookFromPWDatasource(object, path, fetchFlags, error.Out());
    if (hr == S_FALSE) {
      ShowCannotOpen(path, error.Utf8());
      return 0;
    }
    const std::string text = error.Utf8();
    if (text.empty()) return 1;
    ShowBox(text);
    return 0;
  });
}

// GetWorkbookPathOnProjectWise's steps, for the message of a failure.
enum PathStep : int { kLookingUp = 0, kLookedUp = 1 };

// The component's string; a failure raises.
std::string ComponentDocumentPath(const CSignalDlg& window, COleDispatchDriver& addins, int& step) {
  COleDispatchDriver addin = FindAddin(addins, kComponentProgId);
  step = kLookedUp;
  if (!xl::GetBool(addin, id::com_addin::kConnect)) return window.pwDocumentPath;
  COleDispatchDriver object = xl::GetObject(addin, id::com_addin::kObject);
  if (!object.m_lpDispatch) {
    mdlOutput_message(kPathObjectNull);
    return {};
  }
  int askStep = 0;
  COleDispatchDriver connect = AskConnect(object, askStep);
  return connect.m_lpDispatch ? CAcadFunc::InvokePWGetActiveWorkbookPath(connect) : std::string();
}

// A text argument and an out text by reference for an open call.
HRESULT CallOpen(COleDispatchDriver& object, DISPID member, const std::string& path, int fetchFlags,
                 BSTR* errorText, VARIANT* result) {
  const xl::TextArg workbook(path);
  const VARIANT flags = plat::MakeVariantI4(fetchFlags);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR | VT_BYREF;
  text.pbstrVal = errorText;
  const VARIANT args[] = {workbook, flags, text};
  EXCEPINFO info{};
  const HRESULT hr = plat::CallMember(object.m_lpDispatch, member, DISPATCH_METHOD, args, result, &info);
  // Failures raise what the dispatch driver raises.
  if (hr == DISP_E_EXCEPTION) {
    COleDispatchException error(plat::BstrToUtf8(info.bstrDescription), info.dwHelpContext, info.wCode);
    error.m_scError = info.scode;
    plat::ClearException(&info);
    throw error;
  }
  if (FAILED(hr)) throw COleException(hr);
  return hr;
}

}  // namespace

bool ProjectWiseComponentInstalled() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kComponentClsidKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool IsProjectWisePath(const std::string& path) { return path.find(kDocumentMark) != std::string::npos; }

int CAcadFunc::OpenWorkbookOnProjectWise(COleDispatchDriver& excel, const std::string& path, int fetchFlags) {
  if (!ProjectWiseComponentInstalled()) {
    ShowBox(FormatText(kNotInstalledFormat, path.c_str()));
    return 0;
  }
  if (!IsProjectWisePath(path)) {
    ShowBox(kInvalidPath);
    return 0;
  }
  COleDispatchDriver addins = xl::GetObject(excel, id::kCOMAddIns);
  int step = kAddinsRead;
  if (const std::optional<int> opened = OpenThroughComponent(addins, path, fetchFlags, step)) return *opened;
  return OpenThroughAddin(addins, path, fetchFlags, step);
}

HRESULT CAcadFunc::InvokeAddinOpenWorkbookFromPWDatasource(COleDispatchDriver& addin, const std::string& path,
                                                           int fetchFlags, BSTR* errorText) {
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = CallOpen(addin, pw_dispid::kAddinOpenWorkbook, path, fetchFlags, errorText, &result);
  VariantClear(&result);
  return hr;
}

LONG CAcadFunc::InvokePWOpenWorkbookFromPWDatasource(COleDispatchDriver& connect, const std::string& path,
                                                     int fetchFlags, BSTR* errorText) {
  VARIANT result;
  VariantInit(&result);
  CallOpen(connect, pw_dispid::kConnectOpenWorkbook, path, fetchFlags, errorText, &result);
  LONG opened = 0;
  if (SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4))) opened = result.lVal;
  VariantClear(&result);
  return opened;
}

std::string CAcadFunc::InvokePWGetActiveWorkbookPath(COleDispatchDriver& connect) {
  return xl::GetText(connect, pw_dispid::kConnectActiveWorkbookPath);
}

std::string CSignalDlg::GetWorkbookPathOnProjectWise() const {
  if (!ProjectWiseComponentInstalled()) return {};
  COleDispatchDriver excel = excelApp;
  COleDispatchDriver addins = xl::GetObject(excel, id::kCOMAddIns);
  int step = kLookingUp;
  try {
    return ComponentDocumentPath(*this, addins, step);
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, kPathOperationName);
  } catch (const _com_error& e) {
    ShowBox(e.ErrorMessage());
  } catch (...) {
    mdlOutput_message(step == kLookingUp ? kPathNotFound : kPathNotLoaded);
  }
  return {};
}
