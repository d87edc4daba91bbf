#pragma once
// The add-in's import into the CAD library's real receiver, as the
// benchmarks drive it: the add-in registered and loaded by Excel as on the
// desktop, the receiver (the CAD library's window, in the CAD process) with an
// Excel of its own, a book opened there and the CAD process's import call.
#include <string>

#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "tests/support/built_addin.h"

namespace gridora::bench {

struct AddinDesktop {
  static constexpr DISPID kImportWorksheet = 6;

  HMODULE receiver = nullptr;
  plat::ProcessId cad = 0;
  IDispatch* addin = nullptr;  // the published object, as the CAD process holds it

  bool Start() {
    if (!gridora::testing::RegisterBuiltAddin()) return false;
    cad = plat::CreateProcess("ustation.exe");
    plat::ProcessScope scope(cad);
    receiver = LoadLibrary(gridora::testing::BuiltFilePath("table_receiver_fixture.so").c_str());
    return receiver && reinterpret_cast<DWORD (*)()>(GetProcAddress(receiver, "TableReceiver_Start"))() != 0;
  }

  // Opens the book in the receiver's Excel and finds the add-in's object.
  bool Open(const char* bookPath) {
    namespace id = excel_dispid;
    plat::ProcessScope scope(cad);
    COleDispatchDriver app = gridora::testing::OpenInRunningExcel(bookPath);
    if (!app.m_lpDispatch) return false;
    IDispatch* addins = nullptr;
    app.GetProperty(id::kCOMAddIns, VT_DISPATCH, &addins);
    COleDispatchDriver addinsDriver(addins);
    VARIANT progId = plat::MakeVariantBstr(gridora::testing::kBuiltAddinProgId);
    IDispatch* item = nullptr;
    addinsDriver.InvokeHelper(id::com_addins::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &item,
                              {progId});
    VariantClear(&progId);
    COleDispatchDriver itemDriver(item);
    itemDriver.GetProperty(id::com_addin::kObject, VT_DISPATCH, &addin);
    return addin != nullptr;
  }

  // IXZQAddin::ImportWorksheet of the whole sheet (0) or the selection (1).
  void Import(long selectedRange = 0) {
    plat::ProcessScope scope(cad);
    COleDispatchDriver object(addin, FALSE);
    object.InvokeHelper(kImportWorksheet, DISPATCH_METHOD, VT_EMPTY, nullptr,
                        {plat::MakeVariantI4(selectedRange)});
  }

  ~AddinDesktop() {
    if (addin) addin->Release();
    if (!receiver) return;
    plat::ProcessScope scope(cad);
    reinterpret_cast<void (*)()>(GetProcAddress(receiver, "TableReceiver_Stop"))();
    FreeLibrary(receiver);
  }
};

}  // namespace gridora::bench
