/*
 * Provides the Application automation object over an ExcelSession and registers it as a built-in
 * COM class whose factory starts a new session for each creation. Members read or write session
 * fields, or return new child objects that share the session. StartApplication builds the session
 * and its Application, then marshals the object into the calling process. SessionOfApplication
 * goes the other way: from any interface, proxied or not, it finds the object through a private
 * IID and returns its session.
 */
#include "platform/excel/excel_application.h"

#include <cstdint>

#include "platform/com/class_registry.h"
#include "platform/com/variant.h"
#include "platform/excel/com_addins.h"
#include "platform/excel/excel_books.h"
#include "platform/excel/excel_dialogs.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_range.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_window.h"
#include "platform/excel/formula_dispatch.h"
#include "platform/win/windows.h"

namespace plat {
namespace {

// This text and the local server command line below only fill the class registration.
constexpr char kExcelDescription[] = "Microsoft Excel Application";
constexpr char kExcelLocalServer[] = "C:\\Program Files\\Microsoft Office\\Office12\\EXCEL.EXE /automation";
// {7D1C2E4A-5B3F-4A60-9C8D-1E2F3A4B5C6D}: asked only within the platform, to
// find the Application object behind an interface.
constexpr IID kIidApplicationObject = {0x7D1C2E4A, 0x5B3F, 0x4A60, {0x9C, 0x8D, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x6D}};

// Each instance holds the session through ExcelObject. The session also refers back to its
// Application, set when the session is opened.
class ExcelApplication final : public ExcelObject {
 public:
  explicit ExcelApplication(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  // The field is cleared only while it still points to this object, so another Application
  // registered later is left in place.
  ~ExcelApplication() override {
    if (Session().application == static_cast<IDispatch*>(this)) Session().application = nullptr;
  }

  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Application");
      // Answering the private IID is what lets SessionOfApplication's QueryInterface succeed.
      t.Answer(IID__Application).Answer(kIidApplicationObject);
      t.Add(excel_dispid::kVersion, "Version", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Version));
      t.Add(excel_dispid::kVisible, "Visible", kGetPut, Method(&ExcelApplication::Visible));
      t.Add(excel_dispid::kDisplayAlerts, "DisplayAlerts", kGetPut, Method(&ExcelApplication::DisplayAlerts));
      t.Add(excel_dispid::kInteractive, "Interactive", kGetPut, Method(&ExcelApplication::Interactive));
      t.Add(excel_dispid::kHwnd, "Hwnd", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Hwnd));
      t.Add(excel_dispid::kQuit, "Quit", DISPATCH_METHOD, Method(&ExcelApplication::Quit));
      t.Add(excel_dispid::kCOMAddIns, "COMAddIns", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Child<NewComAddIns>));
      t.Add(excel_dispid::kAddIns, "AddIns", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Child<NewAddIns>));
      t.Add(excel_dispid::kActiveWindow, "ActiveWindow", DISPATCH_PROPERTYGET,
            Method(&ExcelApplication::Child<NewWindow>));
      t.Add(excel_dispid::kDialogs, "Dialogs", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Child<NewDialogs>));
      t.Add(excel_dispid::kWorkbooks, "Workbooks", DISPATCH_PROPERTYGET,
            Method(&ExcelApplication::Child<NewWorkbooks>));
      t.Add(excel_dispid::kActiveWorkbook, "ActiveWorkbook", DISPATCH_PROPERTYGET,
            Method(&ExcelApplication::ActiveWorkbook));
      t.Add(excel_dispid::kActiveSheet, "ActiveSheet", DISPATCH_PROPERTYGET, Method(&ExcelApplication::ActiveSheet));
      t.Add(excel_dispid::kActiveCell, "ActiveCell", DISPATCH_PROPERTYGET, Method(&ExcelApplication::ActiveCell));
      t.Add(excel_dispid::kSelection, "Selection", DISPATCH_PROPERTYGET, Method(&ExcelApplication::Selection));
      t.Add(excel_dispid::kEvaluate, "Evaluate", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&ExcelApplication::Evaluate));
      return t;
    }();
    return table;
  }

  HRESULT Version(DispatchCall& call) {
    call.Return(MakeVariantBstr(Session().version));
    return S_OK;
  }

  // A put with a value that is not a bool fails with a type mismatch. When ExcelVisibleStuck
  // holds, the put succeeds but changes nothing, so a later get returns the old value. Setting
  // true also sets userControl, and setting false does not clear it.
  HRESULT Visible(DispatchCall& call) {
    ExcelSession& session = Session();
    if (!call.IsPut()) return ReturnBool(call, session.visible);
    const auto visible = PutBool(call);
    if (!visible) return DISP_E_TYPEMISMATCH;
    if (ExcelVisibleStuck()) return S_OK;  // accepted, and nothing shows
    session.visible = *visible;
    if (*visible) session.userControl = true;
    ShowWindow(session.mainWindow, *visible ? SW_SHOWNORMAL : SW_HIDE);
    return S_OK;
  }

  HRESULT DisplayAlerts(DispatchCall& call) { return BoolProperty(call, Session().displayAlerts); }
  HRESULT Interactive(DispatchCall& call) { return BoolProperty(call, Session().interactive); }

  HRESULT Hwnd(DispatchCall& call) {
    // The window handle is returned as a four-byte integer.
    call.Return(MakeVariantI4(static_cast<LONG>(reinterpret_cast<std::intptr_t>(Session().mainWindow))));
    return S_OK;
  }

  // Nothing when no book is open.
  HRESULT ActiveWorkbook(DispatchCall& call) {
    const auto& active = BooksOf(Session()).active;
    ReturnObject(call, active ? NewWorkbookView(SharedSession(), active) : nullptr);
    return S_OK;
  }

  HRESULT ActiveSheet(DispatchCall& call) {
    const auto& active = BooksOf(Session()).active;
    // This gives a view of the active sheet's index whatever its kind, so a chart sheet is
    // returned too.
    ReturnObject(call, active ? NewSheetView(SharedSession(), active, active->model->activeSheet) : nullptr);
    return S_OK;
  }

  HRESULT ActiveCell(DispatchCall& call) {
    // ActiveCell and Selection both come from NewSelectionView and differ only in this flag.
    ReturnObject(call, NewSelectionView(SharedSession(), true));
    return S_OK;
  }

  HRESULT Selection(DispatchCall& call) {
    ReturnObject(call, NewSelectionView(SharedSession(), false));
    return S_OK;
  }

  // On the active sheet; with no book or a chart sheet active, on no sheet.
  HRESULT Evaluate(DispatchCall& call) {
    const auto& active = BooksOf(Session()).active;
    // By default the place holds no sheet, so evaluation runs on no sheet unless a worksheet is
    // active.
    SheetPlace place;
    if (active && active->model->sheets[active->model->activeSheet].kind == xl::SheetKind::Worksheet)
      place = SheetPlace{active, active->model->activeSheet};
    return EvaluateMember(call, SharedSession(), place);
  }

  HRESULT Quit(DispatchCall&) {
    QuitExcelSession(Session());
    return S_OK;
  }

  // A member giving a new object of this Excel.
  template <IDispatch* (*Make)(std::shared_ptr<ExcelSession>)>
  HRESULT Child(DispatchCall& call) {
    ReturnObject(call, Make(SharedSession()));
    return S_OK;
  }
};

// Starts an Excel and hands its Application to the calling process.
HRESULT StartApplication(bool byUser, REFIID iid, void** object) {
  const ProcessId caller = CurrentProcess();
  auto session = StartExcelSession(byUser);
  // The Application is built before the session is opened, because OpenExcelSession is handed it.
  auto* application = new ExcelApplication(session);
  OpenExcelSession(*session, application);
  IDispatch* client = nullptr;
  HRESULT hr = MarshalToProcess(application, session->process, caller, &client);
  // The reference from new is released once marshalling returns, whether it succeeded or failed.
  application->Release();
  if (FAILED(hr)) return hr;
  // Once the client is released, the caller holds only the interface it asked for.
  hr = client->QueryInterface(iid, object);
  client->Release();
  return hr;
}

ComClassRegistration ExcelRegistration() {
  ComClassRegistration registration;
  registration.clsid = CLSID_ExcelApplication;
  registration.progId = kExcelApplicationProgId;
  registration.versionedProgId = std::string(kExcelApplicationProgId) + ".12";
  registration.description = kExcelDescription;
  registration.localServer = kExcelLocalServer;
  return registration;
}

HRESULT ProvideClassObject(REFIID iid, void** object) {
  // Creation through the class factory passes false for byUser. LaunchExcel passes true.
  return ProvideClassFactory([](REFIID wanted, void** made) { return StartApplication(false, wanted, made); }, iid,
                             object);
}

// The class is registered during static initialization, through this initializer.
const bool kExcelApplicationRegistered = [] {
  RegisterBuiltinComClass(ExcelRegistration(), ProvideClassObject);
  return true;
}();

}  // namespace

std::shared_ptr<ExcelSession> SessionOfApplication(IUnknown* application) {
  // A proxy is unwrapped to its object; anything else is queried as given.
  IUnknown* target = ProxiedObject(application);
  if (!target) target = application;
  void* found = nullptr;
  // A null pointer, or an object that does not answer the private IID, gives no session.
  if (!target || FAILED(target->QueryInterface(kIidApplicationObject, &found))) return nullptr;
  // The casts follow how the object was handed out, as an IDispatch of a DispatchObject.
  auto* object = static_cast<ExcelApplication*>(static_cast<DispatchObject*>(static_cast<IDispatch*>(found)));
  std::shared_ptr<ExcelSession> session = object->SharedSession();
  // This drops the reference that QueryInterface added, after the session has been taken.
  object->Release();
  return session;
}

IDispatch* LaunchExcel() {
  IDispatch* application = nullptr;
  // The result code is ignored. When starting fails, application stays null and null is returned.
  StartApplication(true, IID_IDispatch, reinterpret_cast<void**>(&application));
  return application;
}

}  // namespace plat
