#pragma once
// A machine for tests of the spreadsheet stand-in. Excels a test leaves
// running (a visible one stays, as the user's) are quit at its end, without
// questions, so nothing of them outlives the test's machine.
#include <gtest/gtest.h>

#include <string>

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

// Types `text` into one cell of the active sheet of a running Excel, as the
// user would: Range(address).Value on the sheet Excel shows.
inline void SetActiveSheetText(COleDispatchDriver& app, const char* address, const std::string& text) {
  IDispatch* sheet = nullptr;
  app.GetProperty(excel_dispid::kActiveSheet, VT_DISPATCH, &sheet);
  COleDispatchDriver activeSheet(sheet);
  VARIANT where = plat::MakeVariantBstr(address);
  IDispatch* range = nullptr;
  activeSheet.InvokeHelper(excel_dispid::kRange, DISPATCH_PROPERTYGET, VT_DISPATCH, &range, {where});
  VariantClear(&where);
  COleDispatchDriver cell(range);
  VARIANT value = plat::MakeVariantBstr(text);
  cell.SetProperty(excel_dispid::kValue, value);
  VariantClear(&value);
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
