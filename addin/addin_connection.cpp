// The add-in life cycle: connection, start-up complete, shutdown and
// disconnection.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/addin_steps.h"
#include "addin/component_binding.h"
#include "addin/xzq_addin.h"
#include "common/transfer_protocol.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/windows.h"

namespace {

// Name of the optional function that OnBeginShutdown looks up in the loaded component and calls
// only if the component exports it.
constexpr char kShutdownExport[] = "OnShutdown";

// The format must take a string and then an int, in that order. A message longer than the
// 1024-byte buffer is cut, since snprintf stops at the size.
void ShowError(const char* format, const std::string& text, int number) {
  char message[1024];
  std::snprintf(message, sizeof message, format, text.c_str(), number);
  AfxMessageBox(message);
}

// Excel's _Application of the argument (one reference, the caller's).
IDispatch* QueryApplication(IDispatch* application) {
  if (!application) throw COleException(E_POINTER);
  IDispatch* queried = nullptr;
  const HRESULT hr = application->QueryInterface(IID__Application, reinterpret_cast<void**>(&queried));
  if (FAILED(hr)) throw COleException(hr);
  return queried;
}

}  // namespace

// step_ is set before each group of Excel calls, so an error box reports how far connection got.
// For example, a null addInInst fails with step_ at 102 (kConnectPublish). Any exception ends in a
// box and S_FALSE.
HRESULT CXZQAddin::OnConnection(IDispatch* application, IDispatch* addInInst) {
  try {
    // Cleared first, because OnBeginShutdown returns at once while it is null.
    pwModule_ = nullptr;
    step_ = addin_step::kConnectApplication;
    application_.AttachDispatch(QueryApplication(application));
    step_ = addin_step::kConnectPublish;
    if (!addInInst) throw COleException(E_POINTER);
    // FALSE means the driver does not release addInInst when it goes, since that reference stays
    // the caller's.
    COleDispatchDriver comAddIn(addInInst, FALSE);
    CVariantHolder self(plat::MakeVariantDispatch(static_cast<IDispatch*>(this)));
    comAddIn.SetProperty(excel_dispid::com_addin::kObject, self.value);
    step_ = addin_step::kConnectVersion;
    // strtod reads the leading number of the version text, and the cast keeps its integer part.
    // For example, "16.0" gives 16, and text with no number gives 0.
    excelVersion_ = static_cast<int>(std::strtod(application_.GetVersion().c_str(), nullptr));
    step_ = addin_step::kConnectSender;
    // A repeated connection keeps the existing hidden window instead of making a second one.
    if (!sender_) {
      sender_ = std::make_unique<CSignalDialog>(this, nullptr);
      sender_->Create(kSignalDialogTemplate, nullptr);
      sender_->ShowWindow(SW_HIDE);
    }
    return S_OK;
  } catch (...) {
    // An automation failure puts its message in the box. Any other exception shows only the step.
    if (const auto failure = AutomationFailureInFlight()) {
      ShowError("Failed to add the toolbar: %s: %d", failure->message, step_);
    } else {
      char message[128];
      std::snprintf(message, sizeof message, "Unknown fatal error raised: %d.", step_);
      AfxMessageBox(message);
    }
  }
  return S_FALSE;
}

HRESULT CXZQAddin::OnDisconnection() {
  try {
    if (sender_) {
      // The end code is sent while the window still exists, because destroying it first would
      // leave nothing to send through.
      sender_->SendAreaEnd(kTableEndDisconnecting);
      sender_->DestroyWindow();
      sender_.reset();
    }
    return S_OK;
  } catch (...) {
    if (const auto failure = AutomationFailureInFlight())
      ShowError("Failed to disconnect from Excel: %s", failure->message, 0);
    else
      AfxMessageBox("Unknown fatal error in ondisconnect.");
  }
  return S_FALSE;
}

HRESULT CXZQAddin::OnStartupComplete() {
  try {
    // Every failure is swallowed and S_OK is still returned, so a missing component never stops
    // Excel's start-up.
    LoadGridoraPW(application_, pwModule_);
  } catch (...) {
    // The component is optional: without it the commands run as they are.
  }
  return S_OK;
}

HRESULT CXZQAddin::OnBeginShutdown() {
  if (!pwModule_) return S_OK;
  // A component without the export is left alone.
  if (auto shutdown = reinterpret_cast<void (*)()>(GetProcAddress(pwModule_, kShutdownExport))) {
    try {
      shutdown();
    } catch (...) {
      // Nothing may escape into Excel.
    }
  }
  return S_OK;
}
