// Excel's COM add-in hosting with the probe add-in: which add-ins load at
// start, the life-cycle events in order, disabled items, failures, Connect,
// Quit, and calls from another process on what an add-in published.
#include "platform/excel/addin_host.h"

#include <gtest/gtest.h>

#include "platform/com/running_objects.h"
#include "platform/excel/resiliency.h"
#include "platform/win/processes.h"
#include "tests/support/addin_probe_fixture.h"

namespace {

using gridora::testing::AddinProbeTest;
using gridora::testing::kProbeA;
using gridora::testing::kProbeB;
using gridora::testing::kProbeWhereAmI;
using gridora::testing::kWhichA;
using Lines = std::vector<std::string>;

// Excel 12 asks every connected add-in for its ribbon.
constexpr char kAskA[] = "A GetCustomUI Microsoft.Excel.Workbook";
constexpr char kAskB[] = "B GetCustomUI Microsoft.Excel.Workbook";

// Listing add-ins, starting Excel and reading the probe's event lines all come from
// AddinProbeTest.
class AddinHostTest : public AddinProbeTest {};

TEST_F(AddinHostTest, LoadBehaviorDecidesWhatConnectsAtStart) {
  struct Case {
    DWORD loadBehavior;
    bool connects;
    DWORD after;
  };
  // LoadBehavior 0 and 1 leave the add-in unconnected and unchanged. Both 2 and 3 connect it at
  // start and both end as 3, so a 2 is rewritten to 3 once the connection succeeds.
  const Case cases[] = {{0, false, 0}, {1, false, 1}, {2, true, 3}, {3, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadBehavior);
    ClearEvents();
    List(HKEY_CURRENT_USER, kProbeA, c.loadBehavior);
    COleDispatchDriver app = StartExcel();
    // The 1 after OnConnection is the start-up connect mode; a Connect made after start-up reports
    // 0 instead.
    const Lines expected =
        c.connects ? Lines{"A OnConnection 1 EXCEL.EXE", kAskA, "A OnStartupComplete"} : Lines{};
    EXPECT_EQ(Events(), expected);
    COleDispatchDriver addin = ComAddIn(app, kProbeA);
    EXPECT_EQ(Connected(addin), c.connects);
    EXPECT_EQ(LoadBehaviorOf(HKEY_CURRENT_USER, kProbeA), c.after);
    // Each case ends its Excel before the next case lists the add-in again and starts another.
    app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  }
}

TEST_F(AddinHostTest, TheUsersAddinsComeFirstAndStartupCompletesAfterAllConnected) {
  // A is listed machine-wide and B for the user, yet B connects first. Both OnStartupComplete
  // calls come only after every OnConnection, in the same order.
  List(HKEY_LOCAL_MACHINE, kProbeA, 3);
  List(HKEY_CURRENT_USER, kProbeB, 3);
  COleDispatchDriver app = StartExcel();
  EXPECT_EQ(Events(), (Lines{"B OnConnection 1 EXCEL.EXE", kAskB, "A OnConnection 1 EXCEL.EXE", kAskA, "B OnStartupComplete",
                              "A OnStartupComplete"}));
  COleDispatchDriver addins = Child(app, excel_dispid::kCOMAddIns);
  LONG count = 0;
  addins.GetProperty(excel_dispid::com_addins::kCount, VT_I4, &count);
  EXPECT_EQ(count, 2);
  std::string first;
  // Items are numbered from 1 in connection order, so item 1 is B.
  COleDispatchDriver item = ComAddIn(app, plat::MakeVariantI4(1));
  item.GetProperty(excel_dispid::com_addin::kProgId, VT_BSTR, &first);
  EXPECT_EQ(first, kProbeB);
}

TEST_F(AddinHostTest, AnItemTellsItsProgIdDescriptionAndClass) {
  List(HKEY_CURRENT_USER, kProbeA, 0, "Probe for the hosting tests");
  COleDispatchDriver app = StartExcel();
  COleDispatchDriver addin = ComAddIn(app, "probe.addina");  // ProgIDs ignore case
  std::string progId, description, guid;
  addin.GetProperty(excel_dispid::com_addin::kProgId, VT_BSTR, &progId);
  addin.GetProperty(excel_dispid::com_addin::kDescription, VT_BSTR, &description);
  addin.GetProperty(excel_dispid::com_addin::kGuid, VT_BSTR, &guid);
  EXPECT_EQ(progId, kProbeA);
  EXPECT_EQ(description, "Probe for the hosting tests");
  EXPECT_EQ(guid, "{A1B2C3D4-0001-4E6A-9D0B-2F3A61C0D7A1}");
  // Preset to a non-null pointer, so the check below proves the property wrote null rather than
  // leaving the variable untouched.
  IDispatch* object = reinterpret_cast<IDispatch*>(0x1);
  addin.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &object);
  EXPECT_EQ(object, nullptr);  // nothing published while not connected
  // With only A listed, index 0 and index 2 both fail with DISP_E_BADINDEX, because items run from
  // 1 to the count.
  for (const VARIANT& key : {plat::MakeVariantI4(0), plat::MakeVariantI4(2)}) {
    try {
      ComAddIn(app, key);
      ADD_FAILURE() << "an unknown item was found";
    } catch (const COleException& e) {
      EXPECT_EQ(e.m_sc, DISP_E_BADINDEX);
    }
  }
  EXPECT_THROW(ComAddIn(app, "Probe.Unknown"), COleException);
}

// A value naming the add-in keeps it from loading, in Excel's UTF-16 form or
// as 8-bit text, by ProgID or by library name, in any case of ASCII letters.
TEST_F(AddinHostTest, ADisabledItemKeepsTheAddinFromLoading) {
  // Written in upper case while the library file is lower case, so this case checks that the match
  // ignores ASCII case.
  const std::string library = "ADDIN_PROBE.DLL";
  std::u16string wideLibrary = u"\x01\x02" u"C:\\Some\\Folder\\addin_probe.dll";
  struct Case {
    const char* what;
    std::vector<BYTE> data;
    bool loads;
  };
  // Only the last value names neither the probe's ProgID nor its library, so only there does A
  // load.
  const Case cases[] = {
      {"8-bit library name", std::vector<BYTE>(library.begin(), library.end()), false},
      {"UTF-16 path", std::vector<BYTE>(reinterpret_cast<const BYTE*>(wideLibrary.data()),
                                        reinterpret_cast<const BYTE*>(wideLibrary.data() + wideLibrary.size())),
       false},
      {"8-bit ProgID after zero bytes", {0, 0, 'p', 'r', 'o', 'b', 'e', '.', 'a', 'd', 'd', 'i', 'n', 'a'}, false},
      {"another add-in", {'q', 'n', 'O', 't', 'h', 'e', 'r', '.', 'd', 'l', 'l'}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEvents();
    List(HKEY_CURRENT_USER, kProbeA, 3);
    HKEY key = nullptr;
    // Values under the 12.0 key take effect, as the three refused cases show.
    const std::string path = plat::DisabledItemsKey("12.0");
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "a1", 0, REG_BINARY, c.data.data(), static_cast<DWORD>(c.data.size()));
    RegCloseKey(key);
    COleDispatchDriver app = StartExcel();
    // A disabled add-in is still listed and found by ProgID. It is only left unconnected, and it
    // receives no events at all.
    COleDispatchDriver addin = ComAddIn(app, kProbeA);
    EXPECT_EQ(Connected(addin), c.loads);
    EXPECT_EQ(Events().empty(), !c.loads);
    app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  }
}

TEST_F(AddinHostTest, DisableExcelAddinWritesExcelsBinaryForm) {
  // Values are numbered from 001 in call order, so "AB" lands in 001 and the probe's B in 002.
  ASSERT_TRUE(plat::DisableExcelAddin("AB"));
  ASSERT_TRUE(plat::DisableExcelAddin(kProbeB));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, plat::DisabledItemsKey("12.0").c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  BYTE data[64];
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(RegQueryValueEx(key, "001", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  const std::vector<BYTE> expected = {1, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 'B', 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(data, data + size), expected);
  size = sizeof data;
  EXPECT_EQ(RegQueryValueEx(key, "002", nullptr, &type, data, &size), ERROR_SUCCESS);
  RegCloseKey(key);

  List(HKEY_CURRENT_USER, kProbeA, 3);
  List(HKEY_CURRENT_USER, kProbeB, 3);
  COleDispatchDriver app = StartExcel();
  // B, disabled by the second call, stays down while A starts as usual.
  EXPECT_EQ(Events(), (Lines{"A OnConnection 1 EXCEL.EXE", kAskA, "A OnStartupComplete"}));
}

TEST_F(AddinHostTest, AFailingConnectionIsRecordedAndLeavesLoadBehaviorTwo) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  List(HKEY_CURRENT_USER, kProbeB, 3);
  // Set up so that A's OnConnection fails; the recorded failure below shows the step OnConnection
  // with E_FAIL.
  Configure(kWhichA, "", true);
  COleDispatchDriver app = StartExcel();
  // A's failure does not stop the start: B still connects, and A gets neither a ribbon request nor
  // OnStartupComplete.
  EXPECT_EQ(Events(), (Lines{"A OnConnection 1 EXCEL.EXE", "B OnConnection 1 EXCEL.EXE", kAskB, "B OnStartupComplete"}));
  // A failed connection drops LoadBehavior from 3 to 2. As the first test shows, 2 still connects
  // at the next start.
  EXPECT_EQ(LoadBehaviorOf(HKEY_CURRENT_USER, kProbeA), 2u);
  EXPECT_EQ(LoadBehaviorOf(HKEY_CURRENT_USER, kProbeB), 3u);
  const auto failures = plat::ExcelAddinFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].progId, kProbeA);
  EXPECT_EQ(failures[0].step, "OnConnection");
  EXPECT_EQ(failures[0].code, E_FAIL);
  COleDispatchDriver addin = ComAddIn(app, kProbeA);
  EXPECT_FALSE(Connected(addin));
  EXPECT_EQ(LiveProbes(), 1);  // the failed one was let go
}

TEST_F(AddinHostTest, AnUnregisteredClassIsAFailureToo) {
  // The ProgID has no registered class, so the failure is recorded at the CLSIDFromProgID step,
  // before any object is made. LoadBehavior drops to 2 just as for a failed connection.
  List(HKEY_CURRENT_USER, "Probe.NotRegistered", 3);
  COleDispatchDriver app = StartExcel();
  const auto failures = plat::ExcelAddinFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].step, "CLSIDFromProgID");
  EXPECT_EQ(LoadBehaviorOf(HKEY_CURRENT_USER, "Probe.NotRegistered"), 2u);
}

TEST_F(AddinHostTest, ConnectFalseDisconnectsAndTrueConnectsAfterStartup) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  COleDispatchDriver app = StartExcel();
  COleDispatchDriver addin = ComAddIn(app, kProbeA);
  ClearEvents();
  // The 1 in OnDisconnection is the user-closed mode, unlike the 0 of a host shutdown in the Quit
  // tests.
  addin.SetProperty(excel_dispid::com_addin::kConnect, plat::MakeVariantBool(false));
  EXPECT_EQ(Events(), (Lines{"A OnDisconnection 1"}));
  EXPECT_FALSE(Connected(addin));
  IDispatch* object = reinterpret_cast<IDispatch*>(0x1);
  addin.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &object);
  EXPECT_EQ(object, nullptr);
  // Disconnecting releases the add-in's object, so no probe instance is left.
  EXPECT_EQ(LiveProbes(), 0);
  addin.SetProperty(excel_dispid::com_addin::kConnect, plat::MakeVariantBool(false));  // no second event
  ClearEvents();
  addin.SetProperty(excel_dispid::com_addin::kConnect, plat::MakeVariantBool(true));
  EXPECT_EQ(Events(), (Lines{"A OnConnection 0 EXCEL.EXE", kAskA}));  // no OnStartupComplete after start-up
  EXPECT_TRUE(Connected(addin));
  // After the round trip of disconnect and connect, LoadBehavior is 3 again.
  EXPECT_EQ(LoadBehaviorOf(HKEY_CURRENT_USER, kProbeA), 3u);
}

TEST_F(AddinHostTest, QuitShutsEveryAddinDownThenClosesTheBooksThenEnds) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  List(HKEY_CURRENT_USER, kProbeB, 3);
  COleDispatchDriver app = StartExcel();
  const plat::ProcessId excel = plat::RunningExcelProcesses().front();
  Lines seenAtClose;
  plat::ExcelBookHooks hooks;
  // The hook runs as Excel closes its books, so seenAtClose is the event list at that moment. Its
  // equality with the full list proves every add-in was shut down before any book closed.
  hooks.closeAll = [&] { seenAtClose = Events(); };
  ASSERT_TRUE(plat::SetExcelBookHooks(excel, hooks));
  ClearEvents();
  app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // Every OnBeginShutdown comes before any OnDisconnection, and each group runs in connection
  // order.
  const Lines shutdown = {"A OnBeginShutdown", "B OnBeginShutdown", "A OnDisconnection 0", "B OnDisconnection 0"};
  EXPECT_EQ(Events(), shutdown);
  EXPECT_EQ(seenAtClose, shutdown);
  EXPECT_FALSE(plat::ProcessExists(excel));
  EXPECT_EQ(LiveProbes(), 0);
  IUnknown* running = nullptr;
  // No Excel is left registered as the running application.
  EXPECT_EQ(GetActiveObject(CLSID_ExcelApplication, nullptr, &running), MK_E_UNAVAILABLE);
}

TEST_F(AddinHostTest, AnExcelNobodyHoldsShutsItsAddinsDownAsItEnds) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  { COleDispatchDriver app = StartExcel(); }
  EXPECT_EQ(Events(), (Lines{"A OnConnection 1 EXCEL.EXE", kAskA, "A OnStartupComplete", "A OnBeginShutdown",
                              "A OnDisconnection 0"}));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(LiveProbes(), 0);  // the add-in's own reference on the application did not keep it
}

TEST_F(AddinHostTest, TheUserStartsExcelWithItsAddinsAndKeepsIt) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  // LaunchExcel starts the instance the way a user would. It is visible, and it keeps running
  // after the test's reference is released until Quit is sent through the object found by
  // GetActiveObject.
  IDispatch* application = plat::LaunchExcel();
  ASSERT_NE(application, nullptr);
  COleDispatchDriver app(application);
  EXPECT_EQ(Events(), (Lines{"A OnConnection 1 EXCEL.EXE", kAskA, "A OnStartupComplete"}));
  BOOL visible = FALSE;
  app.GetProperty(excel_dispid::kVisible, VT_BOOL, &visible);
  EXPECT_TRUE(visible);
  app.ReleaseDispatch();
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);
  IUnknown* running = nullptr;
  ASSERT_EQ(GetActiveObject(CLSID_ExcelApplication, nullptr, &running), S_OK);
  COleDispatchDriver again(static_cast<IDispatch*>(running));
  again.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

// The CAD library finds the add-in through COMAddIns(...).Object; its calls
// run in Excel, and the object stays one object across fetches.
TEST_F(AddinHostTest, ACallFromTheCadProcessOnThePublishedObjectRunsInExcel) {
  List(HKEY_CURRENT_USER, kProbeA, 3);
  const plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  // While inCad lives, the test's calls are made as the CAD process, which the CurrentProcess
  // check confirms.
  plat::ProcessScope inCad(cad);
  COleDispatchDriver app = StartExcel();
  COleDispatchDriver addin = ComAddIn(app, kProbeA);
  IDispatch* first = nullptr;
  IDispatch* second = nullptr;
  addin.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &first);
  addin.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &second);
  ASSERT_NE(first, nullptr);
  // Both fetches return the same pointer, each carrying its own reference; that is why the second
  // reference is released at once.
  EXPECT_EQ(first, second);
  second->Release();
  COleDispatchDriver object(first);
  std::string where;
  object.GetProperty(kProbeWhereAmI, VT_BSTR, &where);
  EXPECT_EQ(where, "EXCEL.EXE");
  EXPECT_EQ(plat::CurrentProcess(), cad);
  app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // After Quit, the proxy still exists, but its calls fail with RPC_E_DISCONNECTED.
  try {
    object.GetProperty(kProbeWhereAmI, VT_BSTR, &where);
    ADD_FAILURE() << "a call into an ended Excel succeeded";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, RPC_E_DISCONNECTED);
  }
}

}  // namespace
