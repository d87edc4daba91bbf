#include "platform/excel/excel_application.h"

#include <gtest/gtest.h>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"

namespace {

class ExcelApplicationTest : public gridora::testing::MachineTest {
 protected:
  static std::u16string ProgId() { return u"Excel.Application"; }
};

TEST_F(ExcelApplicationTest, ProgIdNamesTheApplicationClassAsALocalServer) {
  CLSID clsid = CLSID_NULL;
  ASSERT_EQ(CLSIDFromProgID(ProgId().c_str(), &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ExcelApplication);
  IDispatch* inproc = reinterpret_cast<IDispatch*>(0xdeadbeef);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&inproc)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(inproc, nullptr);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

TEST_F(ExcelApplicationTest, CreatingStartsAnExcelProcessWithItsMainWindow) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  ASSERT_EQ(plat::RunningExcelProcesses().size(), 1u);
  const plat::ProcessId excel = plat::RunningExcelProcesses().front();
  EXPECT_EQ(plat::ProcessImageName(excel), "EXCEL.EXE");
  LONG hwnd = 0;
  app.GetProperty(excel_dispid::kHwnd, VT_I4, &hwnd);
  DWORD owner = 0;
  EXPECT_NE(GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd)), &owner), 0u);
  EXPECT_EQ(owner, excel);
  EXPECT_EQ(FindWindow("XLMAIN", nullptr), reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd)));
}

TEST_F(ExcelApplicationTest, VersionVisibleAndDisplayAlerts) {
  plat::SetExcelVersion("14.0");
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  std::string version;
  app.GetProperty(excel_dispid::kVersion, VT_BSTR, &version);
  EXPECT_EQ(version, "14.0");
  BOOL visible = TRUE, alerts = FALSE;
  app.GetProperty(excel_dispid::kVisible, VT_BOOL, &visible);
  app.GetProperty(excel_dispid::kDisplayAlerts, VT_BOOL, &alerts);
  EXPECT_FALSE(visible);  // an automation start is hidden
  EXPECT_TRUE(alerts);
  app.SetProperty(excel_dispid::kVisible, plat::MakeVariantBool(true));
  app.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(false));
  app.GetProperty(excel_dispid::kVisible, VT_BOOL, &visible);
  app.GetProperty(excel_dispid::kDisplayAlerts, VT_BOOL, &alerts);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(alerts);
}

TEST_F(ExcelApplicationTest, QuitEndsTheProcessAndLaterCallsFailDisconnected) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  const plat::ProcessId excel = plat::RunningExcelProcesses().front();
  app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_FALSE(plat::ProcessExists(excel));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(FindWindow("XLMAIN", nullptr), nullptr);
  std::string version;
  try {
    app.GetProperty(excel_dispid::kVersion, VT_BSTR, &version);
    ADD_FAILURE() << "a call after Quit succeeded";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, RPC_E_DISCONNECTED);
  }
}

TEST_F(ExcelApplicationTest, AHiddenExcelEndsWithItsLastReferenceAVisibleOneStays) {
  {
    COleDispatchDriver hidden;
    ASSERT_TRUE(hidden.CreateDispatch(kExcelApplicationProgId));
  }
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  {
    COleDispatchDriver shown;
    ASSERT_TRUE(shown.CreateDispatch(kExcelApplicationProgId));
    shown.SetProperty(excel_dispid::kVisible, plat::MakeVariantBool(true));
  }
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);  // the user has it now
}

TEST_F(ExcelApplicationTest, EachCreationIsAnExcelOfItsOwn) {
  COleDispatchDriver first, second;
  ASSERT_TRUE(first.CreateDispatch(kExcelApplicationProgId));
  ASSERT_TRUE(second.CreateDispatch(kExcelApplicationProgId));
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 2u);
}

}  // namespace
