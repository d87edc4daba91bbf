#include "platform/excel/excel_application.h"

#include <algorithm>
#include <cstdint>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/core/machine.h"
#include "platform/win/windows.h"

namespace plat {
namespace {

constexpr char kDefaultExcelVersion[] = "12.0";
constexpr char kExcelDescription[] = "Microsoft Excel Application";
constexpr char kExcelLocalServer[] = "C:\\Program Files\\Microsoft Office\\Office12\\EXCEL.EXE /automation";
constexpr char kExcelMainCaption[] = "Microsoft Excel";

struct ExcelState {
  std::string version = kDefaultExcelVersion;
  std::vector<ProcessId> processes;
};

ExcelState& State() {
  static ExcelState state;
  return state;
}

void ForgetProcess(ProcessId process) {
  auto& list = State().processes;
  list.erase(std::remove(list.begin(), list.end(), process), list.end());
}

class ExcelApplication final : public DispatchObject {
 public:
  ExcelApplication() {
    process_ = CreateProcess(kExcelImageName);
    State().processes.push_back(process_);
    {
      ProcessScope scope(process_);
      mainWindow_ = CreateProcWindow(kExcelMainWindowClass, kExcelMainCaption, nullptr,
                                     [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
    }
    AddMember(excel_dispid::kVersion, "Version", DISPATCH_PROPERTYGET, [this](DispatchCall& call) {
      return Running([&] { call.Return(MakeVariantBstr(State().version)); });
    });
    AddFlag(excel_dispid::kVisible, "Visible", visible_);
    AddFlag(excel_dispid::kDisplayAlerts, "DisplayAlerts", displayAlerts_);
    AddMember(excel_dispid::kHwnd, "Hwnd", DISPATCH_PROPERTYGET, [this](DispatchCall& call) {
      return Running([&] {
        call.Return(MakeVariantI4(static_cast<LONG>(reinterpret_cast<std::intptr_t>(mainWindow_))));
      });
    });
    AddMember(excel_dispid::kQuit, "Quit", DISPATCH_METHOD, [this](DispatchCall&) {
      return Running([&] { End(); });
    });
  }

 protected:
  ~ExcelApplication() override {
    // Nobody holds it and the user never saw it: it goes away by itself.
    if (!visible_) End();
  }

 private:
  bool IsRunning() const { return ProcessExists(process_) && ended_ == false; }

  template <class F>
  HRESULT Running(F&& action) {
    if (!IsRunning()) return RPC_E_DISCONNECTED;
    action();
    return S_OK;
  }

  void AddFlag(DISPID id, const char* name, bool& flag) {
    AddMember(id, name, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, [this, &flag](DispatchCall& call) {
      if (!IsRunning()) return RPC_E_DISCONNECTED;
      if (!call.IsPut()) {
        call.Return(MakeVariantBool(flag));
        return S_OK;
      }
      VARIANT value;
      VariantInit(&value);
      const HRESULT hr = VariantChangeType(&value, call.PutValue(), 0, VT_BOOL);
      if (SUCCEEDED(hr)) flag = value.boolVal != VARIANT_FALSE;
      VariantClear(&value);
      return hr;
    });
  }

  void End() {
    if (ended_) return;
    ended_ = true;
    ForgetProcess(process_);
    EndProcess(process_);
  }

  ProcessId process_ = 0;
  HWND mainWindow_ = nullptr;
  bool ended_ = false;
  bool visible_ = false;
  bool displayAlerts_ = true;
};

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
  IClassFactory* factory = MakeClassFactory([](REFIID wanted, void** made) {
    auto* application = new ExcelApplication;
    const HRESULT hr = application->QueryInterface(wanted, made);
    application->Release();
    return hr;
  });
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

const bool kRegistered = [] {
  RegisterBuiltinComClass(ExcelRegistration(), ProvideClassObject);
  RegisterResetHook([](const MachineOptions&) { State() = ExcelState{}; });
  return true;
}();

}  // namespace

void SetExcelVersion(const std::string& version) { State().version = version; }

std::string ExcelVersion() { return State().version; }

std::vector<ProcessId> RunningExcelProcesses() {
  auto& list = State().processes;
  list.erase(std::remove_if(list.begin(), list.end(), [](ProcessId p) { return !ProcessExists(p); }),
             list.end());
  return list;
}

}  // namespace plat
