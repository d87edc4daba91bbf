/*
 * Exercises the Excel.Application automation server end to end through IDispatch. It checks how
 * its ProgID is registered, how creating it starts an EXCEL.EXE process with an XLMAIN window, and
 * how visibility and references decide when that process ends. It also covers Version, Visible,
 * DisplayAlerts and window Zoom, the Save As dialog and Quit prompts answered by a scripted user,
 * add-ins read from the registry's OPEN values, and the failure codes and texts members raise.
 * Book contents come from per-process hooks set with SetExcelBookHooks, while switches such as
 * SetExcelVersion and SetExcelMemberFailure act on calls made after them.
 */
#include "platform/excel/excel_application.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/user_driver.h"
#include "platform/excel/excel_addin_files.h"
#include "platform/excel/excel_errors.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/windows.h"
#include "tests/support/excel_fixture.h"

namespace {

// The ProgID is kept as UTF-16 text because CLSIDFromProgID takes a wide string.
class ExcelApplicationTest : public gridora::testing::ExcelTest {
 protected:
  static std::u16string ProgId() { return u"Excel.Application"; }
};

// A user who answers message boxes and file dialogs from a script.
class ScriptedExcelUser : public plat::UserDriver {
 public:
  // Message box answers are used front first. Once the queue is empty, the base UserDriver's
  // answer is given instead.
  std::deque<int> boxAnswers;
  std::deque<std::string> chosenFiles;  // "" cancels; none left: cancel
  // Every file dialog shown is kept so tests can check its title, name, folder and flags.
  std::vector<plat::FileDialogRecord> fileDialogs;

  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    if (boxAnswers.empty()) return UserDriver::AnswerMessageBox(box);
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  bool AnswerFileDialog(const plat::FileDialogRecord& dialog, std::string* path) override {
    // The dialog is recorded before it is answered, so cancelled dialogs are counted too.
    fileDialogs.push_back(dialog);
    if (chosenFiles.empty()) return false;
    *path = chosenFiles.front();
    chosenFiles.pop_front();
    // An empty chosen name counts as Cancel even though it was taken off the queue.
    return !path->empty();
  }
};

TEST_F(ExcelApplicationTest, ProgIdNamesTheApplicationClassAsALocalServer) {
  CLSID clsid = CLSID_NULL;
  // The ProgID resolves to the application class, but that class is registered only as a local
  // server, so an in-process creation is refused.
  ASSERT_EQ(CLSIDFromProgID(ProgId().c_str(), &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ExcelApplication);
  // A non-null pointer is planted so the test can see the failed call reset it to null.
  IDispatch* inproc = reinterpret_cast<IDispatch*>(0xdeadbeef);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&inproc)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(inproc, nullptr);
  // Resolving the ProgID and failing an in-process creation start no Excel process.
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

TEST_F(ExcelApplicationTest, CreatingStartsAnExcelProcessWithItsMainWindow) {
  COleDispatchDriver app;
  // CreateDispatch must start exactly one Excel process here.
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  ASSERT_EQ(plat::RunningExcelProcesses().size(), 1u);
  const plat::ProcessId excel = plat::RunningExcelProcesses().front();
  EXPECT_EQ(plat::ProcessImageName(excel), "EXCEL.EXE");
  LONG hwnd = 0;
  // Hwnd is a 32-bit LONG, so it is widened through intptr_t before it becomes an HWND.
  app.GetProperty(excel_dispid::kHwnd, VT_I4, &hwnd);
  DWORD owner = 0;
  // The window named by Hwnd must belong to the Excel process and be the one found by its XLMAIN
  // class.
  EXPECT_NE(GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd)), &owner), 0u);
  EXPECT_EQ(owner, excel);
  EXPECT_EQ(FindWindow("XLMAIN", nullptr), reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd)));
}

TEST_F(ExcelApplicationTest, VersionVisibleAndDisplayAlerts) {
  // The version is set before creation so that the new process reports it.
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
  // The puts of Visible and DisplayAlerts must read back as set.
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
  // Quit ends the process at once, so by the next lines no process or main window remains.
  app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_FALSE(plat::ProcessExists(excel));
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(FindWindow("XLMAIN", nullptr), nullptr);
  std::string version;
  // The driver still holds its proxy, so a later call reaches a server that is gone and must throw
  // RPC_E_DISCONNECTED.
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
  // Two creations must give two processes, not one shared application.
  ASSERT_TRUE(first.CreateDispatch(kExcelApplicationProgId));
  ASSERT_TRUE(second.CreateDispatch(kExcelApplicationProgId));
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 2u);
}

TEST_F(ExcelApplicationTest, AVisibleStuckExcelAcceptsThePutAndStaysHidden) {
  // With Visible stuck, the put raises no error but Visible reads back false. So the process still
  // ends with its last reference.
  plat::SetExcelVisibleStuck(true);
  {
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
    app.SetProperty(excel_dispid::kVisible, plat::MakeVariantBool(true));
    BOOL visible = TRUE;
    app.GetProperty(excel_dispid::kVisible, VT_BOOL, &visible);
    EXPECT_FALSE(visible);
  }
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());  // still nobody's: it ends
}

TEST_F(ExcelApplicationTest, ItIsTheRunningObjectWhileItRuns) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  IUnknown* running = nullptr;
  // While it runs, the application is registered as the active object, and that object's identity
  // must equal the proxy's IUnknown.
  ASSERT_EQ(GetActiveObject(CLSID_ExcelApplication, nullptr, &running), S_OK);
  IUnknown* identity = nullptr;
  ASSERT_EQ(app.m_lpDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(running, identity);  // one proxy for one object in one process
  // Both extra references are released before Quit, leaving only the driver's.
  identity->Release();
  running->Release();
  app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // After Quit the class is no longer registered as running.
  EXPECT_EQ(GetActiveObject(CLSID_ExcelApplication, nullptr, &running), MK_E_UNAVAILABLE);
}

TEST_F(ExcelApplicationTest, ActiveWindowZoomKeepsItsPercentAndRefusesOthers) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  COleDispatchDriver window = Child(app, excel_dispid::kActiveWindow);
  double zoom = 0;
  // A new window starts at 100%. A put of 75 must also show through a newly fetched ActiveWindow.
  window.GetProperty(excel_dispid::kZoom, VT_R8, &zoom);
  EXPECT_EQ(zoom, 100);
  window.SetProperty(excel_dispid::kZoom, plat::MakeVariantI4(75));
  Child(app, excel_dispid::kActiveWindow).GetProperty(excel_dispid::kZoom, VT_R8, &zoom);
  EXPECT_EQ(zoom, 75);
  try {
    // 401 is refused with Excel's method-failed code and the Put form of the failure text.
    window.SetProperty(excel_dispid::kZoom, plat::MakeVariantI4(401));
    ADD_FAILURE() << "a zoom of 401 was taken";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_scError, XL_E_METHOD_FAILED);
    EXPECT_EQ(e.m_strDescription, "Unable to set the Zoom property of the Window class");
  }
}

// Excel's Save As is a save file dialog offering the active book's name in
// its folder: a name without extension gets ".xlsx", an existing file is
// replaced only after a Yes, and Cancel saves nothing.
TEST_F(ExcelApplicationTest, SaveWorkbookDialogIsAFileDialogOfTheUser) {
  // The scripted user answers every dialog and message box in this test.
  auto user = std::make_shared<ScriptedExcelUser>();
  plat::SetUserDriver(user);
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  std::vector<std::string> savedAs;
  plat::ExcelBookHooks hooks;
  // The active book's full name supplies the dialog's suggested file name and starting folder.
  // saveActiveAs records each path it is asked to save.
  hooks.activeFullName = [] { return std::string("C:\\Books\\Costs.xlsx"); };
  hooks.saveActiveAs = [&](const std::string& path) {
    savedAs.push_back(path);
    return true;
  };
  // The hooks are attached to this test's only Excel process.
  ASSERT_TRUE(plat::SetExcelBookHooks(plat::RunningExcelProcesses().front(), hooks));
  std::filesystem::create_directories(DriveC() / "Books");
  // Taken.xlsx exists on disk so that choosing it brings up the replace question.
  std::ofstream(DriveC() / "Books" / "Taken.xlsx") << "x";
  COleDispatchDriver dialogs = Child(app, excel_dispid::kDialogs);
  COleDispatchDriver saveAs = Item(dialogs, plat::MakeVariantI4(xlDialogSaveWorkbook));
  struct Case {
    const char* what;
    std::deque<std::string> files;
    std::deque<int> boxes;
    bool shown;
    std::vector<std::string> saved;
    std::size_t dialogs;
  };
  // In the No case, the No answer reopens the dialog, so two dialogs show and only New.xlsx is
  // saved. A name without extension is saved with .xlsx added.
  const Case cases[] = {
      {"cancelled", {""}, {}, false, {}, 1},
      {"a name without extension", {"C:\\Books\\Table"}, {}, true, {"C:\\Books\\Table.xlsx"}, 1},
      {"an existing file, No then another name", {"C:\\Books\\Taken.xlsx", "C:\\Books\\New.xlsx"}, {IDNO}, true,
       {"C:\\Books\\New.xlsx"}, 2},
      {"an existing file, Yes", {"C:\\Books\\Taken.xlsx"}, {IDYES}, true, {"C:\\Books\\Taken.xlsx"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user->chosenFiles = c.files;
    user->boxAnswers = c.boxes;
    user->fileDialogs.clear();
    savedAs.clear();
    // shown starts as the opposite of the expected result, so a Show that never writes it fails
    // the check.
    BOOL shown = !c.shown;
    saveAs.InvokeHelper(excel_dispid::kShow, DISPATCH_METHOD, VT_BOOL, &shown);
    EXPECT_EQ(shown != FALSE, c.shown);
    EXPECT_EQ(savedAs, c.saved);
    ASSERT_EQ(user->fileDialogs.size(), c.dialogs);
    // Only the first dialog's fields are checked. They are the same in every case because the
    // active book never changes.
    const plat::FileDialogRecord& dialog = user->fileDialogs.front();
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.title, "Save As");
    EXPECT_EQ(dialog.fileName, "Costs.xlsx");
    EXPECT_EQ(dialog.initialFolder, "C:\\Books");
    EXPECT_EQ(dialog.defaultExtension, "xlsx");
    EXPECT_NE(dialog.flags & OFN_OVERWRITEPROMPT, 0u);
    // Every scripted box answer must be used up by the Show.
    EXPECT_TRUE(user->boxAnswers.empty());
  }
  BOOL shown = TRUE;
  // Show works only for the Save As dialog, and index 1 throws.
  COleDispatchDriver other = Item(dialogs, plat::MakeVariantI4(1));
  EXPECT_THROW(other.InvokeHelper(excel_dispid::kShow, DISPATCH_METHOD, VT_BOOL, &shown), COleException);
}

// Quit asks about each changed book only with DisplayAlerts; Cancel, or a
// Yes whose save fails, keeps Excel running.
TEST_F(ExcelApplicationTest, QuitAsksAboutChangedBooksWithDisplayAlerts) {
  struct Case {
    const char* what;
    bool displayAlerts;
    std::deque<int> answers;
    std::vector<std::string> saved;
    std::size_t questions;
    bool ends;
  };
  // Book1 saves and Book2 fails to save. Yes then No saves Book1 and ends. Cancel stops at the
  // first question. No then Yes tries Book2, whose failed save keeps Excel running. Without alerts
  // nothing is asked or saved and Excel ends.
  const Case cases[] = {
      {"yes then no", true, {IDYES, IDNO}, {"Book1.xlsx"}, 2, true},
      {"cancel at the first", true, {IDCANCEL}, {}, 1, false},
      {"yes to a book that does not save", true, {IDNO, IDYES}, {"Book2.xlsx"}, 2, false},
      {"no alerts", false, {}, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Message boxes recorded by earlier cases are cleared so the count starts at zero.
    plat::ClearMessageBoxes();
    auto user = std::make_shared<ScriptedExcelUser>();
    user->boxAnswers = c.answers;
    plat::SetUserDriver(user);
    COleDispatchDriver app;
    ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
    app.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(c.displayAlerts));
    // The last listed process is taken as the one this case created.
    const plat::ProcessId excel = plat::RunningExcelProcesses().back();
    std::vector<std::string> saved;
    plat::ExcelBookHooks hooks;
    // Each call returns the two changed books. Their save callbacks record the name, and only
    // Book1 reports success.
    hooks.changedBooks = [&] {
      return std::vector<plat::ExcelChangedBook>{
          {"Book1.xlsx", [&] { saved.push_back("Book1.xlsx"); return true; }},
          {"Book2.xlsx", [&] { saved.push_back("Book2.xlsx"); return false; }}};
    };
    ASSERT_TRUE(plat::SetExcelBookHooks(excel, hooks));
    app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
    EXPECT_EQ(saved, c.saved);
    ASSERT_EQ(plat::MessageBoxes().size(), c.questions);
    if (c.questions > 0) {
      // The first question always names Book1, the first changed book, and offers Yes, No and
      // Cancel.
      EXPECT_EQ(plat::MessageBoxes()[0].text, "Do you want to save the changes you made to 'Book1.xlsx'?");
      EXPECT_EQ(plat::MessageBoxes()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    }
    EXPECT_EQ(plat::ProcessExists(excel), !c.ends);
    if (!c.ends) {
      // When Excel stays running, the case clears its hooks and quits again, so this Quit has no
      // changed books to ask about before the next case.
      ASSERT_TRUE(plat::SetExcelBookHooks(excel, {}));
      app.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
    }
  }
}

TEST_F(ExcelApplicationTest, AddInsAreTheOpenValuesOfTheOptions) {
  HKEY key = nullptr;
  // The Options key of version 12.0, the version the application reports by default, is where the
  // add-in list is read from.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\12.0\\Excel\\Options", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  auto set = [&](const char* name, const std::string& value) {
    // The size includes the terminating null, as REG_SZ data requires.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
  };
  set("OPEN", "/R \"C:\\Library\\Analysis\\ANALYS32.XLL\"");
  set("OPEN1", "C:\\Addins\\Tools.xlam");
  set("OPEN3", "C:\\Addins\\AfterAGap.xla");  // OPEN2 is missing: not read
  RegCloseKey(key);
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  COleDispatchDriver addins = Child(app, excel_dispid::kAddIns);
  LONG count = 0;
  addins.GetProperty(excel_dispid::kCount, VT_I4, &count);
  // Reading stops at the first missing OPEN number, so OPEN3 is skipped and only two add-ins are
  // listed.
  EXPECT_EQ(count, 2);
  COleDispatchDriver first = Item(addins, plat::MakeVariantI4(1));
  std::string name, fullName;
  first.GetProperty(excel_dispid::kName, VT_BSTR, &name);
  first.GetProperty(excel_dispid::kFullName, VT_BSTR, &fullName);
  // The /R switch and the quotes are stripped: Name is the file part and FullName is the whole
  // path.
  EXPECT_EQ(name, "ANALYS32.XLL");
  EXPECT_EQ(fullName, "C:\\Library\\Analysis\\ANALYS32.XLL");
  VARIANT byName = plat::MakeVariantBstr("tools.xlam");
  // Items can also be found by name, ignoring case.
  COleDispatchDriver tools = Item(addins, byName);
  VariantClear(&byName);
  BOOL installed = FALSE;
  tools.GetProperty(excel_dispid::kInstalled, VT_BOOL, &installed);
  EXPECT_TRUE(installed);
  tools.SetProperty(excel_dispid::kInstalled, plat::MakeVariantBool(false));
  tools.SetProperty(excel_dispid::kInstalled, plat::MakeVariantBool(true));
  // Each Installed put is recorded with the add-in's stored name, in call order: false, then true.
  const auto puts = plat::ExcelAddinInstalledPuts();
  ASSERT_EQ(puts.size(), 2u);
  EXPECT_EQ(puts[0].name, "Tools.xlam");
  EXPECT_FALSE(puts[0].installed);
  EXPECT_TRUE(puts[1].installed);
  // Index 3 lies past the two add-ins, so the lookup throws.
  EXPECT_THROW(Item(addins, plat::MakeVariantI4(3)), COleException);
}

TEST_F(ExcelApplicationTest, ErrorsAreExcelsAndCallsAreCounted) {
  COleDispatchDriver app;
  ASSERT_TRUE(app.CreateDispatch(kExcelApplicationProgId));
  // Every IDispatch call is counted, so one property get raises the count by exactly one.
  const std::uint64_t before = plat::ExcelInvokeCount();
  BOOL interactive = FALSE;
  app.GetProperty(excel_dispid::kInteractive, VT_BOOL, &interactive);
  EXPECT_TRUE(interactive);
  EXPECT_EQ(plat::ExcelInvokeCount(), before + 1);
  try {  // a member not modelled (yet)
    // A member the server does not model answers DISP_E_MEMBERNOTFOUND.
    app.GetProperty(excel_dispid::kEditDirectlyInCell, VT_DISPATCH, nullptr);
    ADD_FAILURE() << "EditDirectlyInCell answered";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
  }
  // Failures are keyed by Class.Member and matched regardless of case, as the lower-case Version
  // key shows.
  plat::SetExcelMemberFailure("Application.Interactive", XL_E_METHOD_FAILED);
  plat::SetExcelMemberFailure("application.version", E_OUTOFMEMORY);
  try {
    app.GetProperty(excel_dispid::kInteractive, VT_BOOL, &interactive);
    ADD_FAILURE() << "the switched member answered";
  } catch (const COleDispatchException& e) {
    // Excel's method-failed code arrives as a dispatch exception carrying the Get form of the
    // text.
    EXPECT_EQ(e.m_scError, XL_E_METHOD_FAILED);
    EXPECT_EQ(e.m_strDescription, "Unable to get the Interactive property of the Application class");
  }
  std::string version;
  try {
    app.GetProperty(excel_dispid::kVersion, VT_BSTR, &version);
    ADD_FAILURE() << "the switched member answered";
  } catch (const COleException& e) {
    // Any other code arrives as a plain COleException carrying that HRESULT.
    EXPECT_EQ(e.m_sc, E_OUTOFMEMORY);
  }
  // Setting S_OK removes the failure, so Version answers its default again.
  plat::SetExcelMemberFailure("Application.Version", S_OK);
  app.GetProperty(excel_dispid::kVersion, VT_BSTR, &version);
  EXPECT_EQ(version, "12.0");
}

TEST(ExcelErrors, TextsNameTheMemberAndTheClass) {
  // The text depends on the call kind: a method says it failed, while a get or put says it was
  // unable to get or set the property.
  EXPECT_EQ(plat::ExcelFailureText("Workbooks", "Open", plat::ExcelCallKind::Method),
            "Open method of Workbooks class failed");
  EXPECT_EQ(plat::ExcelFailureText("Range", "Find", plat::ExcelCallKind::Get),
            "Unable to get the Find property of the Range class");
  EXPECT_EQ(plat::ExcelFailureText("Worksheet", "Visible", plat::ExcelCallKind::Put),
            "Unable to set the Visible property of the Worksheet class");
}

}  // namespace
