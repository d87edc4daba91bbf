// The document-management component as the desktop runs it: registered by its
// own DllRegisterServer, connected by Excel at start beside the add-in, its
// IConnect reached through Excel's COMAddIns, with the client calls started in
// Excel's process only; and its exports loaded by path in the CAD process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_dispid.h"
#include "platform/pw/client_api.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "tests/support/built_addin.h"
#include "tests/support/excel_fixture.h"

namespace {

using namespace gridora::testing;

constexpr DISPID kGetActiveWorkbookGuid = 2;
constexpr DISPID kActiveWorkbookPath = 4;

using ComponentEndToEndTest = ExcelTest;

TEST_F(ComponentEndToEndTest, ExcelConnectsTheComponentAndItsIConnectAnswers) {
  ASSERT_TRUE(RegisterBuiltAddin());
  ASSERT_TRUE(RegisterBuiltComponent());
  COleDispatchDriver excel;
  ASSERT_TRUE(excel.CreateDispatch(kExcelApplicationProgId));
  EXPECT_TRUE(plat::ExcelAddinFailures().empty());

  IDispatch* addIns = nullptr;
  excel.GetProperty(excel_dispid::kCOMAddIns, VT_DISPATCH, &addIns);
  COleDispatchDriver list(addIns);
  IDispatch* item = nullptr;
  VARIANT progId = plat::MakeVariantBstr("GridoraPW.Connect");
  list.InvokeHelper(excel_dispid::com_addins::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH, &item, {progId});
  VariantClear(&progId);
  COleDispatchDriver addIn(item);
  IDispatch* object = nullptr;
  addIn.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &object);
  ASSERT_NE(object, nullptr);
  COleDispatchDriver connect(object);

  // Excel's process has no session yet: the fixed failure, not an error.
  BSTR text = nullptr;
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_BSTR | VT_BYREF;
  out.pbstrVal = &text;
  LONG number = 0;
  connect.InvokeHelper(kGetActiveWorkbookGuid, DISPATCH_METHOD, VT_I4, &number, {out});
  EXPECT_EQ(number, 1627);
  EXPECT_EQ(plat::Utf16ToUtf8(text ? text : u""), "*No valid datasource.");
  SysFreeString(text);
  std::string path = "x";
  connect.GetProperty(kActiveWorkbookPath, VT_BSTR, &path);
  EXPECT_EQ(path, "");

  // The component is loaded in Excel's process only; the CAD process loads
  // its own, by path, and starts with no state of Excel's.
  const plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  {
    plat::ProcessScope scope(cad);
    EXPECT_EQ(GetModuleHandle("GridoraPW.dll"), nullptr);
    HMODULE library = LoadLibrary(BuiltFilePath("GridoraPW.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto activeGuid = reinterpret_cast<int (*)(BSTR*)>(GetProcAddress(library, "GetActiveWorkbookGuidFromPWServer2"));
    ASSERT_NE(activeGuid, nullptr);
    BSTR exported = nullptr;
    EXPECT_EQ(activeGuid(&exported), 0);
    EXPECT_EQ(plat::Utf16ToUtf8(exported ? exported : u""), "*Excel is not available.");
    SysFreeString(exported);
    EXPECT_TRUE(FreeLibrary(library));
  }
  connect.ReleaseDispatch();
  excel.ReleaseDispatch();
}

}  // namespace
