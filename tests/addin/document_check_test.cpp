// The check of the active workbook's document before a ribbon import, with
// the component's built library bound through its exports (Excel lists the
// component but does not connect it), a real store, and the CAD library's
// receiver recording the document strings it is sent.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "addin/addin_identity.h"
#include "addin/component_binding.h"
#include "common/pw_confirm_dialog.h"
#include "platform/com/invoke.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_application.h"
#include "platform/win/processes.h"
#include "platform/pw/client_api.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/built_addin.h"

namespace {

using gridora::testing::AddinExcelTest;

constexpr char16_t kPassword[] = u"Alice-Secret-7301";

using gridora::testing::BuiltFilePath;

// Answers the store's dialogs, message boxes and the confirmation dialog.
class CheckUser : public plat::pw::ScriptedStoreUser {
 public:
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    boxes.push_back(box.text);
    return boxAnswer ? boxAnswer : UserDriver::AnswerMessageBox(box);
  }
  int boxAnswer = 0;  // 0: the default button
  std::intptr_t RunModalDialog(const char*, CDialog& dialog) override {
    std::string text;
    dialog.GetDlgItem(IDC_PW_CONFIRM_TEXT)->GetWindowText(text);
    dialogs.push_back(text);
    dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
    return button == IDCANCEL ? IDCANCEL : IDOK;
  }
  int button = IDCANCEL;
  std::vector<std::string> boxes;
  std::vector<std::string> dialogs;
};

void SetLoadBehavior(HKEY root, DWORD value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, "Software\\Microsoft\\Office\\Excel\\Addins\\GridoraPW.Connect", 0, KEY_WRITE, &key) !=
      ERROR_SUCCESS)
    return;
  RegSetValueEx(key, "LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

class DocumentCheckTest : public AddinExcelTest {
 protected:
  void SetUp() override {
    AddinExcelTest::SetUp();
    checkUser_ = std::make_shared<CheckUser>();
    plat::SetUserDriver(checkUser_);
    // Installed and registered, but not loaded by Excel.
    HMODULE library = LoadLibrary(BuiltFilePath("GridoraPW.so").c_str());
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"))(), S_OK);
    FreeLibrary(library);
    if (!ConnectedByExcel()) {
      SetLoadBehavior(HKEY_LOCAL_MACHINE, 0);
      SetLoadBehavior(HKEY_CURRENT_USER, 0);
    }
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0, KEY_WRITE, nullptr,
                   &key, nullptr);
    const std::string path = BuiltFilePath("GridoraPW.so");
    RegSetValueEx(key, "GridoraPWPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                  static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);

    StartExcel();
    StartReceiver();
    ASSERT_EQ(Connect(), S_OK);
    MakeStore();
    if (!ConnectedByExcel()) {
      ASSERT_EQ(addin_->OnStartupComplete(), S_OK);
      ASSERT_NE(addin_->ComponentModule(), nullptr);
    }
    // The component works in the process whose client it started.
    clientProcess_ = ConnectedByExcel() ? plat::RunningExcelProcesses().at(0) : plat::CurrentProcess();
    plat::ProcessScope scope(clientProcess_);
    checkUser_->QueueLogin({u"Bridges", u"alice", kPassword});
    WCHAR datasource[257] = {};
    ASSERT_EQ(aaApi_LoginDlg(0, datasource, 256, nullptr, nullptr, nullptr), 1);
  }
  // Whether Excel connects the component at its start (the object path).
  virtual bool ConnectedByExcel() const { return false; }

  // A workbook document saved by Excel itself.
  void MakeStore() {
    COleDispatchDriver book = NewBook();
    VARIANT path = plat::MakeVariantBstr("C:\\seed.xlsx");
    book.InvokeHelper(excel_dispid::kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, {path});
    VariantClear(&path);
    book.InvokeHelper(excel_dispid::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    const LONG bridges = plat::pw::AddDatasource(u"Bridges");
    plat::pw::AddUser(u"alice", kPassword);
    document_ = plat::pw::AddDocumentFromFile(plat::pw::AddFolder(bridges, 0, u"Deck"), "C:\\seed.xlsx");
    OLECHAR guid[39] = {};
    StringFromGUID2(document_, guid, 39);
    documentString_ = "Bridges*" + plat::Utf16ToUtf8(guid);
  }

  // Alice holds the document and its local copy is Excel's active workbook.
  void HoldAndOpen() {
    plat::ProcessScope scope(clientProcess_);
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&document_, nullptr, path, 260));
    local_ = plat::Utf16ToUtf8(path);
    if (!opened_) OpenBookAt(local_);
    opened_ = true;
  }
  void OpenBookAt(const std::string& path) {
    COleDispatchDriver books = Child(app_, excel_dispid::kWorkbooks);
    VARIANT name = plat::MakeVariantBstr(path);
    IDispatch* book = nullptr;
    books.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &book, {name});
    VariantClear(&name);
    COleDispatchDriver release(book);
  }
  int Check() { return CheckWith(addin_->ComponentModule()); }
  int CheckWith(HMODULE module) {
    CApplication application(app_.m_lpDispatch, FALSE);
    return CheckProjectWiseDocument(application, module, addin_->SenderWindow());
  }
  // Types `text` into A1 of the active sheet, so the save the check makes
  // changes the local copy.
  void EditActiveSheet(const std::string& text) { gridora::testing::SetActiveSheetText(app_, "A1", text); }
  // The server copy after a check: the saved local copy when it was checked
  // in, else what it was before.
  void ExpectServerCopy(bool checkedIn, const std::vector<BYTE>& before) {
    std::vector<BYTE> local;
    ASSERT_TRUE(plat::ReadWholeFile(local_.c_str(), local));
    EXPECT_NE(local, before);  // the check saved the edit
    EXPECT_EQ(plat::pw::ServerBytes(document_), checkedIn ? local : before);
  }

  std::shared_ptr<CheckUser> checkUser_;
  plat::ProcessId clientProcess_ = 0;
  GUID document_{};
  std::string documentString_;
  std::string local_;
  bool opened_ = false;
};

TEST_F(DocumentCheckTest, TheExportPathAsOneDecisionTable) {
  struct Case {
    const char* what;
    int button;
    const char* failCall;  // the store refuses this call, or null
    int result;
    bool marked;           // "?" after the string sent the second time
    bool stillHeld;
    bool checkedIn;        // the saved local copy became the server copy
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"check in", IDOK, nullptr, kDocumentCheckGoOn, true, false, true, {}},
      {"update server copy", IDC_PW_UPDATE_SERVER_COPY, nullptr, kDocumentCheckGoOn, false, false, true, {}},
      {"free", IDC_PW_FREE, nullptr, kDocumentCheckGoOn, true, false, false, {}},
      {"cancel still frees", IDCANCEL, nullptr, kDocumentCheckGoOn, false, false, false, {}},
      {"a failed check-in is not marked", IDOK, "aaApi_GUIDCheckInDocumentLeaveCopy", kDocumentCheckGoOn, false, true,
       false,
       {"Cannot check in " + documentString_ + ": " +
        plat::Utf16ToUtf8(plat::pw::ErrorTextOf(plat::pw::kErrorFile)) + "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldAndOpen();
    EditActiveSheet(c.what);
    const std::vector<BYTE> before = plat::pw::ServerBytes(document_);
    receiver_->Clear();
    checkUser_->boxes.clear();
    checkUser_->dialogs.clear();
    checkUser_->button = c.button;
    if (c.failCall) plat::pw::FailNext(c.failCall, plat::pw::kErrorFile);
    EXPECT_EQ(Check(), c.result);
    EXPECT_EQ(checkUser_->dialogs, std::vector<std::string>{"Document: seed.xlsx"});
    EXPECT_EQ(receiver_->Texts(), (std::vector<std::string>{documentString_, documentString_ + (c.marked ? "?" : "")}));
    EXPECT_EQ(checkUser_->boxes, c.boxes);
    EXPECT_EQ(plat::pw::StateOf(document_).holder != 0, c.stillHeld);
    EXPECT_TRUE(PathFileExists(local_.c_str()));  // every answer leaves the copy
    ExpectServerCopy(c.checkedIn, before);
    if (c.stillHeld) aaApi_GUIDFreeDocumentLeaveCopy(&document_, aaApi_GetCurrentUserId());
  }
}

class ObjectCheckTest : public DocumentCheckTest {
 protected:
  bool ConnectedByExcel() const override { return true; }
  // COMAddIns.Item("GridoraPW.Connect").
  static COleDispatchDriver ComponentItem(COleDispatchDriver& addIns) {
    VARIANT key = plat::MakeVariantBstr("GridoraPW.Connect");
    COleDispatchDriver item = Item(addIns, key, excel_dispid::com_addins::kItem);
    VariantClear(&key);
    return item;
  }
  // IConnect.bstrActiveWorkbookPath of the component Excel connected.
  std::string PathPut() {
    COleDispatchDriver addIns = Child(app_, excel_dispid::kCOMAddIns);
    COleDispatchDriver item = ComponentItem(addIns);
    COleDispatchDriver connect = Child(item, excel_dispid::com_addin::kObject);
    std::string path;
    connect.GetProperty(4, VT_BSTR, &path);
    return path;
  }
  void PutPath(const std::string& path) {
    COleDispatchDriver addIns = Child(app_, excel_dispid::kCOMAddIns);
    COleDispatchDriver item = ComponentItem(addIns);
    COleDispatchDriver connect = Child(item, excel_dispid::com_addin::kObject);
    VARIANT value = plat::MakeVariantBstr(path);
    connect.SetProperty(4, value);
    VariantClear(&value);
  }
};

TEST_F(ObjectCheckTest, TheObjectPathAsOneDecisionTable) {
  struct Case {
    const char* what;
    int button;
    const char* failCall;
    bool marked;
    bool checkedIn;
  };
  const Case cases[] = {
      {"check in", IDOK, nullptr, true, true},
      {"update server copy", IDC_PW_UPDATE_SERVER_COPY, nullptr, false, true},
      {"free", IDC_PW_FREE, nullptr, true, false},
      {"cancel", IDCANCEL, nullptr, false, false},
      {"a failed check-in is not marked", IDOK, "aaApi_GUIDCheckInDocumentLeaveCopy", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldAndOpen();
    EditActiveSheet(c.what);
    const std::vector<BYTE> before = plat::pw::ServerBytes(document_);
    checkUser_->dialogs.clear();
    checkUser_->boxes.clear();
    checkUser_->button = c.button;
    if (c.failCall) plat::pw::FailNext(c.failCall, plat::pw::kErrorFile);
    EXPECT_EQ(Check(), kDocumentCheckGoOn);
    EXPECT_EQ(checkUser_->dialogs, std::vector<std::string>{"Document: seed.xlsx"});
    EXPECT_EQ(PathPut(), documentString_ + (c.marked ? "?" : ""));
    EXPECT_EQ(checkUser_->boxes.size(), c.failCall ? 1u : 0u);
    EXPECT_TRUE(receiver_->Texts().empty());  // the object path tells the CAD library through the object
    ExpectServerCopy(c.checkedIn, before);
    plat::ProcessScope scope(clientProcess_);
    if (c.failCall) aaApi_GUIDFreeDocumentLeaveCopy(&document_, aaApi_GetCurrentUserId());
  }
}

// A workbook the component cannot name offers the local path: Yes puts it,
// No stops and leaves no earlier import's string. Outside the store the
// question names the workbook; any other failure quotes the component's
// message without its marks (here no datasource is active any more).
TEST_F(ObjectCheckTest, AFailureOffersTheLocalPath) {
  OpenBookAt("C:\\seed.xlsx");
  const std::string question = " Are you sure you want to use the local path of the workbook for the imported table?";
  struct Cause {
    const char* what;
    bool dropSession;
    std::string box;
  };
  const Cause causes[] = {
      {"outside the store", false, "Cannot find seed.xlsx on the active ProjectWise datasource." + question},
      {"no datasource", true, "No valid datasource." + question},
  };
  struct Answer {
    int answer;
    int result;
    std::string path;
  };
  const Answer answers[] = {{IDNO, kDocumentCheckStop, ""}, {IDYES, kDocumentCheckGoOn, "C:\\seed.xlsx"}};
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.what);
    if (cause.dropSession) {
      plat::ProcessScope scope(clientProcess_);
      ASSERT_TRUE(aaApi_Uninitialize());  // the last one: the session goes
      ASSERT_TRUE(aaApi_Initialize(1));
    }
    for (const Answer& a : answers) {
      PutPath("an earlier import's string");
      checkUser_->boxes.clear();
      checkUser_->boxAnswer = a.answer;
      EXPECT_EQ(Check(), a.result);
      EXPECT_EQ(checkUser_->boxes, std::vector<std::string>{cause.box});
      EXPECT_TRUE(plat::EqualsNoCase(PathPut(), a.path)) << PathPut();
      EXPECT_TRUE(checkUser_->dialogs.empty());
    }
  }
}

// Without the object and the library nothing is checked; a library without
// the component's export stops the import.
TEST_F(DocumentCheckTest, NeitherObjectNorLibraryOrALibraryWithoutTheExport) {
  OpenBookAt("C:\\seed.xlsx");
  EXPECT_EQ(CheckWith(nullptr), kDocumentCheckGoOn);
  EXPECT_TRUE(checkUser_->boxes.empty());
  HMODULE probe = LoadLibrary(BuiltFilePath("module_probe.so").c_str());
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(CheckWith(probe), kDocumentCheckStop);
  FreeLibrary(probe);
  EXPECT_EQ(checkUser_->boxes, std::vector<std::string>{"Cannot find GetActiveWorkbookGuidFromPWServer2 function."});
  EXPECT_TRUE(checkUser_->dialogs.empty());
  EXPECT_TRUE(receiver_->Texts().empty());
}

// The CAD library's request through the add-in's DISPID 7, late bound: S_OK
// when the component opened the workbook (message untouched), else S_FALSE
// with the component's message.
TEST_F(DocumentCheckTest, OpenRequestsThroughTheAddinsInterface) {
  struct Case {
    std::string workbook;
    long fetch;
    HRESULT hr;
    std::string message;
    LONG books;  // open in Excel afterwards
  };
  const Case cases[] = {
      {"Bridges*", 2, S_FALSE, "The workbook GUID is empty.", 0},
      {documentString_, 1, S_FALSE, "Unknown fetch flag: 1", 0},
      {documentString_, 2, S_OK, "(untouched)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workbook + " " + std::to_string(c.fetch));
    BSTR message = plat::AllocBstr(std::string("(untouched)"));
    VARIANT args[3] = {plat::MakeVariantBstr(c.workbook), plat::MakeVariantI4(c.fetch), {}};
    args[2].vt = VT_BSTR | VT_BYREF;
    args[2].pbstrVal = &message;
    EXPECT_EQ(plat::CallMember(addin_, xzq_dispid::kOpenWorkbookFromPWDatasource, DISPATCH_METHOD, args, nullptr),
              c.hr);
    VariantClear(&args[0]);
    EXPECT_EQ(plat::Utf16ToUtf8(message ? message : u""), c.message);
    SysFreeString(message);
    COleDispatchDriver books = Child(app_, excel_dispid::kWorkbooks);
    LONG count = -1;
    books.GetProperty(excel_dispid::kCount, VT_I4, &count);
    EXPECT_EQ(count, c.books);
  }
}

TEST_F(DocumentCheckTest, AWorkbookOutsideTheStoreStopsWithTheComponentsText) {
  OpenBookAt("C:\\seed.xlsx");
  EXPECT_EQ(Check(), kDocumentCheckStop);
  EXPECT_EQ(checkUser_->boxes,
            std::vector<std::string>{"*" + plat::Utf16ToUtf8(plat::pw::ErrorTextOf(plat::pw::kErrorNotADocument))});
  EXPECT_TRUE(receiver_->Texts().empty());
  EXPECT_TRUE(checkUser_->dialogs.empty());
}

TEST_F(DocumentCheckTest, UnregisteredComponentOrNoWorkbookLetsTheImportGoOn) {
  EXPECT_EQ(Check(), kDocumentCheckGoOn);  // no workbook open
  OpenBookAt("C:\\seed.xlsx");
  RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");
  EXPECT_EQ(Check(), kDocumentCheckGoOn);
  EXPECT_TRUE(checkUser_->boxes.empty());
  EXPECT_TRUE(checkUser_->dialogs.empty());
}

}  // namespace
