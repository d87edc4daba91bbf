// The check of the active workbook's document before a ribbon import, through
// the component's add-in object or through its exports.
#include <string>

#include "addin/component_binding.h"
#include "addin/table_sender.h"
#include "common/pw_confirm_dialog.h"
#include "common/pw_document_string.h"
#include "common/transfer_protocol.h"
#include "platform/com/bstr.h"
#include "platform/com/invoke.h"
#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"

namespace {

// Without this class key under HKEY_CLASSES_ROOT, CheckProjectWiseDocument lets the import go on
// with no check at all.
constexpr char kComponentClassKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";
constexpr char kComponentProgId[] = "GridoraPW.Connect";
// {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}
constexpr IID IID_IConnect = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};
// Dispatch numbers of the component's add-in object; only CheckThroughObject and PutPath call
// them.
constexpr DISPID kGetActiveWorkbookGuid = 2;
constexpr DISPID kOperateDocument = 3;
constexpr DISPID kActiveWorkbookPath = 4;
// The component's number for a file that is no document of the active datasource.
constexpr long kNotOnActiveDatasource = 50000;
// Appended to the document string when the operation reports completion and the answer was Check
// In or Free.
constexpr char kDoneMark[] = "?";
constexpr char kUseLocalPath[] = " Are you sure you want to use the local path of the workbook for the imported table?";

using ActiveGuidFn = int (*)(BSTR*);
using OperateFn = int (*)(const WCHAR*, int);

// Only tests whether the key opens for reading; the handle is closed at once.
bool KeyOpens(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Throws the driver's exception when the property read fails; otherwise the object the property
// returned, possibly null.
IDispatch* ObjectOf(COleDispatchDriver& parent, DISPID id) {
  IDispatch* child = nullptr;
  parent.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &child, {});
  return child;
}

// The component's add-in object when Excel connected it; null otherwise.
// Throws when Excel does not list it.
IDispatch* ConnectedComponent(CApplication& application) {
  COleDispatchDriver addIns(ObjectOf(application, excel_dispid::kCOMAddIns));
  VARIANT progId = plat::MakeVariantBstr(kComponentProgId);
  IDispatch* item = nullptr;
  try {
    // Item(progId) throws when Excel lists no add-in with that ProgID, which is the throw this
    // function passes on.
    addIns.InvokeHelper(excel_dispid::com_addins::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &item,
                        {progId});
  } catch (...) {
    // The BSTR argument is freed on both the throwing and the normal path.
    VariantClear(&progId);
    throw;
  }
  VariantClear(&progId);
  COleDispatchDriver addIn(item);
  BOOL connected = FALSE;
  addIn.GetProperty(excel_dispid::com_addin::kConnect, VT_BOOL, &connected);
  // An add-in that is listed but not connected gives null, so the caller falls back to the
  // exports.
  if (!connected) return nullptr;
  COleDispatchDriver object(ObjectOf(addIn, excel_dispid::com_addin::kObject));
  IDispatch* connect = nullptr;
  // The add-in's Object must answer the component's interface; the returned pointer carries the
  // reference QueryInterface added.
  if (!object.m_lpDispatch || FAILED(object.m_lpDispatch->QueryInterface(IID_IConnect, reinterpret_cast<void**>(&connect))))
    return nullptr;
  return connect;
}

// The dialog's answer as the operation on the document: Check In and Update
// Server Copy check in leaving the copy, Free and Cancel free leaving it.
int OperationOf(int answer) {
  // For example, an answer of Free maps to kConfirmCancel, as does any answer other than Check In
  // or Update Server Copy.
  return answer == kConfirmCheckIn || answer == kConfirmUpdateServerCopy ? kConfirmUpdateServerCopy : kConfirmCancel;
}

// Saves the workbook and asks; the dialog's answer.
int AskAfterSaving(CWorkbook& workbook) {
  // The save comes before the dialog, so the workbook is saved whatever the answer.
  workbook.Save();
  CGridoraPWConfirmDialog dialog;
  dialog.m_strText = "Document: " + workbook.GetName();
  dialog.DoModal();
  return dialog.m_nResult;
}

bool MarksDone(int answer) { return answer == kConfirmCheckIn || answer == kConfirmFree; }

std::string FullNameOf(CWorkbook& workbook) {
  std::string name;
  workbook.GetProperty(excel_dispid::kFullName, VT_BSTR, &name);
  return name;
}

void PutPath(COleDispatchDriver& connect, const std::string& path) {
  VARIANT value = plat::MakeVariantBstr(path);
  connect.SetProperty(kActiveWorkbookPath, value);
  VariantClear(&value);
}

// A question about using the local path instead: the local path put on Yes.
int OfferLocalPath(COleDispatchDriver& connect, CWorkbook& workbook, const std::string& question) {
  // Any answer but Yes stops the import; Yes puts the workbook's full name as the path and lets
  // the import go on.
  if (AfxMessageBox(question.c_str(), MB_YESNO) != IDYES) return kDocumentCheckStop;
  PutPath(connect, FullNameOf(workbook));
  return kDocumentCheckGoOn;
}

int CheckThroughObject(IDispatch* object, CWorkbook& workbook) {
  COleDispatchDriver connect(object);
  PutPath(connect, {});  // no earlier import's string outlives a stopped check
  BSTR text = nullptr;
  VARIANT out;
  VariantInit(&out);
  // An out BSTR by reference, so the method can fill `text`; it is copied and then freed with
  // SysFreeString.
  out.vt = VT_BSTR | VT_BYREF;
  out.pbstrVal = &text;
  LONG number = 0;
  // The returned number picks the path below: 0 with a document string asks and operates,
  // kNotOnActiveDatasource or a failure string offers the local path, anything else stops.
  connect.InvokeHelper(kGetActiveWorkbookGuid, DISPATCH_METHOD, VT_I4, &number, {out});
  std::string document = text ? plat::Utf16ToUtf8(text) : std::string();
  SysFreeString(text);
  if (number == 0 && !document.empty()) {
    const int answer = AskAfterSaving(workbook);
    VARIANT args[2] = {plat::MakeVariantBstr(document), plat::MakeVariantI4(OperationOf(answer))};
    // CallMember returns the call's HRESULT itself; only S_FALSE, with an answer of Check In or
    // Free, marks the document done. Only the BSTR argument needs clearing, since the I4 holds no
    // resource.
    const HRESULT done = plat::CallMember(connect.m_lpDispatch, kOperateDocument, DISPATCH_METHOD, args, nullptr);
    VariantClear(&args[0]);
    if (done == S_FALSE && MarksDone(answer)) document += kDoneMark;
    // The document string, marked or not, becomes the path the component holds for the import.
    PutPath(connect, document);
    return kDocumentCheckGoOn;
  }
  if (number == kNotOnActiveDatasource)
    return OfferLocalPath(connect, workbook,
                          "Cannot find " + workbook.GetName() + " on the active ProjectWise datasource." + kUseLocalPath);
  // A nonzero number with a string beginning with "*" carries a failure text, which
  // FailureMessageOf turns into the question's first sentence.
  if (number != 0 && !document.empty() && document.front() == '*')
    return OfferLocalPath(connect, workbook, FailureMessageOf(document) + "." + kUseLocalPath);
  return kDocumentCheckStop;
}

void SendDocument(CSignalDialog* sender, const std::string& document) {
  // Nothing is sent when there is no dialog to send through or the document is empty.
  if (sender && !document.empty()) sender->SendText(kCopyDataDocumentPath, document.c_str());
}

int CheckThroughExports(HMODULE module, CWorkbook& workbook, CSignalDialog* sender) {
  const auto activeGuid = reinterpret_cast<ActiveGuidFn>(GetProcAddress(module, "GetActiveWorkbookGuidFromPWServer2"));
  if (!activeGuid) {
    AfxMessageBox("Cannot find GetActiveWorkbookGuidFromPWServer2 function.");
    return kDocumentCheckStop;
  }
  BSTR text = nullptr;
  // A zero return means no document was found, and the returned text is then shown as the message.
  const int found = activeGuid(&text);
  std::string document = text ? plat::Utf16ToUtf8(text) : std::string();
  SysFreeString(text);
  if (!found) {
    AfxMessageBox(document.c_str());
    return kDocumentCheckStop;
  }
  // The document goes out before the operation and again, possibly marked, after it.
  SendDocument(sender, document);
  const auto operate = reinterpret_cast<OperateFn>(GetProcAddress(module, "OperateDocument2"));
  if (!operate) {
    AfxMessageBox("Cannot find OperateDocument2 function.");
    return kDocumentCheckStop;
  }
  // An empty document stops here, after the export checks and before the save and dialog.
  if (document.empty()) return kDocumentCheckStop;
  const int answer = AskAfterSaving(workbook);
  const int done = operate(plat::Utf8ToUtf16(document).c_str(), OperationOf(answer));
  // For the export, a return of 1, with an answer of Check In or Free, appends the mark.
  if (done == 1 && MarksDone(answer)) document += kDoneMark;
  SendDocument(sender, document);
  return kDocumentCheckGoOn;
}

}  // namespace

int CheckProjectWiseDocument(CApplication& application, HMODULE module, CSignalDialog* sender) {
  if (!KeyOpens(HKEY_CLASSES_ROOT, kComponentClassKey)) return kDocumentCheckGoOn;
  try {
    COleDispatchDriver workbooks(ObjectOf(application, excel_dispid::kWorkbooks));
    LONG count = 0;
    workbooks.GetProperty(excel_dispid::kCount, VT_I4, &count);
    // With no workbook open there is nothing to check, so the import goes on.
    if (count < 1) return kDocumentCheckGoOn;
    CWorkbook workbook = application.GetActiveWorkbook();
    // The connected add-in object comes first; the exports of `module` are used only without it,
    // and with neither the import goes on unchecked.
    if (IDispatch* connect = ConnectedComponent(application)) return CheckThroughObject(connect, workbook);
    if (module) return CheckThroughExports(module, workbook, sender);
    return kDocumentCheckGoOn;
  } catch (...) {
    // An automation error lets the import go on, unchecked.
    return kDocumentCheckGoOn;
  }
}
