#pragma once
// A machine for tests of the spreadsheet stand-in. Excels a test leaves
// running (a visible one stays, as the user's) are quit at its end, without
// questions, so nothing of them outlives the test's machine.
#include <gtest/gtest.h>

#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/excel/excel_application.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

// Quits every running Excel without questions.
inline void QuitRunningExcels() {
  for (std::size_t left = plat::RunningExcelProcesses().size(); left > 0; --left) {
    IUnknown* running = nullptr;
    if (GetActiveObject(CLSID_ExcelApplication, nullptr, &running) != S_OK) break;
    COleDispatchDriver app(static_cast<IDispatch*>(running));
    app.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(false));
    app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  }
}

class ExcelTest : public MachineTest {
 protected:
  void TearDown() override {
    QuitRunningExcels();
    MachineTest::TearDown();
  }

  // The object a property of `parent` gives.
  static COleDispatchDriver Child(COleDispatchDriver& parent, DISPID id) {
    IDispatch* child = nullptr;
    parent.GetProperty(id, VT_DISPATCH, &child);
    return COleDispatchDriver(child);
  }
  // Item(key) of an Excel collection.
  static COleDispatchDriver Item(COleDispatchDriver& collection, const VARIANT& key,
                                 DISPID item = excel_dispid::kItem) {
    IDispatch* found = nullptr;
    collection.InvokeHelper(item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &found, {key});
    return COleDispatchDriver(found);
  }
};

}  // namespace gridora::testing
