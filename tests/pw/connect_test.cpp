// The add-in object: IConnect's HRESULTs and out parameters as late-bound
// callers see them, the life cycle with Excel, and its own document state.
#include "pw/connect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/pw/pw_errors.h"
#include "pw/pw_exports.h"
#include "pw/pw_identity.h"
#include "pw/pw_module.h"
#include "tests/pw/component_fixture.h"

namespace {

using gridora::testing::ComponentTest;

// Excel's COMAddIn as the add-in object sees it: Object is recorded, or its
// put is refused.
class FakeComAddIn final : public plat::DispatchObject {
 public:
  // Registers Object for get and put. While refusePut is set, a put is refused with
  // E_ACCESSDENIED. Otherwise the put releases the pointer held before, keeps the new one and adds
  // a reference, so published always holds its own reference to the last value put, or null.
  FakeComAddIn() {
    AddMember(excel_dispid::com_addin::kObject, "Object", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
              [this](plat::DispatchCall& call) {
                if (refusePut) return E_ACCESSDENIED;
                if (published) published->Release();
                published = call.PutValue()->pdispVal;
                if (published) published->AddRef();
                return S_OK;
              });
  }
  // Only IID_COMAddIn is answered here, with this object as its IDispatch and an added reference.
  // Every other interface goes to DispatchObject, so the add-in object's query for COMAddIn on
  // what it is handed succeeds.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!(iid == IID_COMAddIn)) return DispatchObject::QueryInterface(iid, object);
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  // After a successful OnConnection this is the add-in object itself, which the tests compare by
  // identity; it keeps that object alive until the next put or the destructor.
  IDispatch* published = nullptr;
  bool refusePut = false;

 private:
  // Private, so the object ends only through Release, as ConnectTest::TearDown does; the reference
  // held in published is dropped here.
  ~FakeComAddIn() override {
    if (published) published->Release();
  }
};

// One late-bound call: the HRESULT, with the arguments in the caller's order.
HRESULT Call(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  // IDispatch::Invoke takes its arguments last first, so {workbook, flag, out} goes in as {out,
  // flag, workbook}; the copies share the caller's BSTRs, which is why only args is cleared
  // afterwards.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  // A property put names its one argument DISPID_PROPERTYPUT, so puts get one named argument and
  // other calls none.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), (flags & DISPATCH_PROPERTYPUT) ? &named : nullptr,
                    static_cast<UINT>(reversed.size()), (flags & DISPATCH_PROPERTYPUT) ? 1u : 0u};
  // No exception info or argument-error slot is asked for; result may be null when the caller
  // ignores it.
  const HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  // The caller's own values are the call's to free; out slots stay the caller's.
  for (VARIANT& arg : args)
    if (!(arg.vt & VT_BYREF)) VariantClear(&arg);
  return hr;
}

// A BSTR value that Call frees after the call.
VARIANT Text(const std::string& text) { return plat::MakeVariantBstr(text); }

// A by-reference BSTR pointing at the caller's slot; Call leaves it alone, so whatever the callee
// writes there is the caller's to free with SysFreeString.
VARIANT OutText(BSTR* slot) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR | VT_BYREF;
  v.pbstrVal = slot;
  return v;
}

class ConnectTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    connect_ = new CConnect;
    comAddIn_ = new FakeComAddIn;
  }
  void TearDown() override {
    // The fake keeps a reference to connect_ once OnConnection has published it, so the add-in
    // object goes away only once the fake is released too.
    connect_->Release();
    comAddIn_->Release();
    // No reference to the object is left behind, whatever failed.
    EXPECT_EQ(PWModule().GetLockCount(), 0);
    ComponentTest::TearDown();
  }
  CConnect* connect_ = nullptr;
  FakeComAddIn* comAddIn_ = nullptr;
};

TEST_F(ConnectTest, OpenWorkbookAnswersSFalseWhenOpenAndSOkWithTheMessageWhenNot) {
  // OnConnection must put the object itself into COMAddIn.Object; the identity check shows it was
  // published as its IDispatch.
  ASSERT_EQ(connect_->OnConnection(excel_.m_lpDispatch, comAddIn_), S_OK);
  EXPECT_EQ(comAddIn_->published, static_cast<IDispatch*>(connect_));
  LoginAlice();
  struct Case {
    std::string workbook;
    HRESULT hr;
    LONG opened;
    std::string message;  // "(untouched)" when the out parameter keeps its text
  };
  // A malformed GUID is answered with S_OK, nothing opened and the message written; the valid
  // string is answered with S_FALSE and a count of one, leaving the message as it was.
  const Case cases[] = {
      {"Bridges*x", S_OK, 0, "Invalid workbook GUID: x."},
      {bookString_, S_FALSE, 1, "(untouched)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workbook);
    // Seeded with a sentinel so the case can tell whether the call wrote the out parameter at all.
    BSTR message = plat::AllocBstr(std::string("(untouched)"));
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Call(connect_, connect_dispid::kOpenWorkbookFromPWDatasource, DISPATCH_METHOD,
                   {Text(c.workbook), plat::MakeVariantI4(kFetchCheckOut), OutText(&message)}, &result),
              c.hr);
    // In both cases the result is a VT_I4 holding the opened count, whatever the HRESULT.
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, c.opened);
    EXPECT_EQ(plat::Utf16ToUtf8(message), c.message);
    SysFreeString(message);
  }
  // The check-out is remembered in the object's own state.
  EXPECT_EQ(connect_->State().rememberedDocument, bookString_);
  // The exports' state knows nothing of it.
  EXPECT_EQ(ThisProcess().exports.rememberedDocument, "");
}

// The steps run in order and keep their effects: the third step is still logged in from the
// second. A failure comes back as S_OK with kActiveWorkbookFailure and a text starting with '*';
// only a workbook of the store gives S_FALSE, number 0 and its document string.
TEST_F(ConnectTest, ActiveWorkbookStringAnswersSFalseOnlyWithTheDocument) {
  ASSERT_EQ(connect_->OnConnection(excel_.m_lpDispatch, comAddIn_), S_OK);
  struct Step {
    bool login;
    bool open;
    HRESULT hr;
    LONG number;
    std::string text;
  };
  const Step steps[] = {
      {false, false, S_OK, kActiveWorkbookFailure, "*No valid datasource."},
      {true, false, S_OK, kActiveWorkbookFailure, "*No workbook opened."},
      {false, true, S_FALSE, 0, bookString_},
  };
  for (const Step& step : steps) {
    if (step.login) LoginAlice();
    if (step.open) {
      long opened = 0;
      // A copy-out is opened here, and the message pointer may be null; the string is still
      // answered below, so the answer follows the active workbook.
      ASSERT_EQ(connect_->OpenWorkbookFromPWDatasource(bookString_, kFetchCopyOut, nullptr, &opened), S_FALSE);
    }
    // Null going in; the callee allocates the text and the step frees it.
    BSTR text = nullptr;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(Call(connect_, connect_dispid::kGetActiveWorkbookGuidFromPWServer, DISPATCH_METHOD, {OutText(&text)}, &result),
              step.hr);
    EXPECT_EQ(result.lVal, step.number);
    EXPECT_EQ(plat::Utf16ToUtf8(text ? text : u""), step.text);
    SysFreeString(text);
  }
}

// No OnConnection is needed here. Alice checks the book out straight through the client so the
// first check-in has something to do, and since the cases run in order, the last check-in finds it
// no longer held. Only completed work is S_FALSE; a refused string and a failed check-in each show
// one box, an unknown operation none.
TEST_F(ConnectTest, OperateDocumentAnswersSFalseOnlyForDoneWork) {
  LoginAlice();
  WCHAR path[260] = {};
  ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&book_, nullptr, path, 260));
  struct Case {
    std::string workbook;
    LONG operation;
    HRESULT hr;
    size_t boxes;
  };
  const Case cases[] = {
      {"*No workbook opened.", kOperateCheckIn, S_OK, 1},  // refused string
      {bookString_, 1011, S_OK, 0},                       // no such operation
      {bookString_, kOperateCheckIn, S_FALSE, 0},         // done
      {bookString_, kOperateCheckIn, S_OK, 1},            // no longer held: failed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workbook + " " + std::to_string(c.operation));
    // No result slot: only the HRESULT is checked.
    EXPECT_EQ(Call(connect_, connect_dispid::kOperateDocument, DISPATCH_METHOD,
                   {Text(c.workbook), plat::MakeVariantI4(c.operation)}, nullptr),
              c.hr);
    // Taking the boxes empties the list, so each count is the case's own.
    EXPECT_EQ(TakeBoxes().size(), c.boxes);
  }
}

// The property is a plain holder: it starts empty and reads back exactly what was put, unchecked
// text included.
TEST_F(ConnectTest, ActiveWorkbookPathKeepsWhatWasPut) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Call(connect_, connect_dispid::kActiveWorkbookPath, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(plat::Utf16ToUtf8(value.bstrVal ? value.bstrVal : u""), "");
  VariantClear(&value);
  for (const char* put : {"Bridges*{X}?", ""}) {
    EXPECT_EQ(Call(connect_, connect_dispid::kActiveWorkbookPath, DISPATCH_PROPERTYPUT, {Text(put)}, nullptr), S_OK);
    EXPECT_EQ(Call(connect_, connect_dispid::kActiveWorkbookPath, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(plat::Utf16ToUtf8(value.bstrVal ? value.bstrVal : u""), put);
    VariantClear(&value);
  }
  // A VT_BSTR whose pointer is null, which COM treats as an empty string.
  VARIANT null;
  VariantInit(&null);
  null.vt = VT_BSTR;
  null.bstrVal = nullptr;
  // Something is put first, so the read below tells a null put stored as empty apart from a null
  // put that left the old value.
  connect_->put_bstrActiveWorkbookPath("kept");
  EXPECT_EQ(Call(connect_, connect_dispid::kActiveWorkbookPath, DISPATCH_PROPERTYPUT, {null}, nullptr), S_OK);
  std::string read = "x";
  connect_->get_bstrActiveWorkbookPath(&read);
  EXPECT_EQ(read, "");
}

TEST_F(ConnectTest, LifeCycleFailuresAndExcelMissing) {
  long opened = 7;
  std::string text;
  long number = 0;
  // Before OnConnection both calls answer E_POINTER although their required out pointers are set;
  // a null message pointer is accepted once connected, as the active-workbook test shows.
  EXPECT_EQ(connect_->OpenWorkbookFromPWDatasource(bookString_, 0, nullptr, &opened), E_POINTER);
  EXPECT_EQ(connect_->GetActiveWorkbookGuidFromPWServer(&text, &number), E_POINTER);

  // A null COMAddIn is refused outright; a COMAddIn whose Object put fails makes OnConnection fail
  // too.
  EXPECT_EQ(connect_->OnConnection(excel_.m_lpDispatch, nullptr), E_POINTER);
  comAddIn_->refusePut = true;
  EXPECT_TRUE(FAILED(connect_->OnConnection(excel_.m_lpDispatch, comAddIn_)));

  // _IDTExtensibility2 through its tear-off.
  IDispatch* lifeCycle = nullptr;
  // The life-cycle interface comes from QueryInterface on the same object; OnAddInsUpdate is left
  // unimplemented.
  ASSERT_EQ(connect_->QueryInterface(IID__IDTExtensibility2, reinterpret_cast<void**>(&lifeCycle)), S_OK);
  EXPECT_EQ(Call(lifeCycle, excel_dispid::extensibility::kOnAddInsUpdate, DISPATCH_METHOD, {}, nullptr), E_NOTIMPL);
  // Start-up: the client calls start; a failure is shown once and the object stays.
  plat::pw::FailNext("aaApi_Initialize", plat::pw::kErrorNotInitialized);
  EXPECT_EQ(Call(lifeCycle, excel_dispid::extensibility::kOnStartupComplete, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{plat::Utf16ToUtf8(plat::pw::ErrorTextOf(plat::pw::kErrorNotInitialized))});
  EXPECT_EQ(Call(lifeCycle, excel_dispid::extensibility::kOnStartupComplete, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_TRUE(ThisProcess().clientStarted);
  // OnDisconnection stops the client calls again.
  EXPECT_EQ(Call(lifeCycle, excel_dispid::extensibility::kOnDisconnection, DISPATCH_METHOD, {}, nullptr), S_OK);
  EXPECT_FALSE(ThisProcess().clientStarted);
  lifeCycle->Release();
  IDispatch* asConnect = nullptr;
  // The object still answers IConnect after disconnection; the reference is released so the lock
  // count check in TearDown holds.
  EXPECT_EQ(connect_->QueryInterface(IID_IConnect, reinterpret_cast<void**>(&asConnect)), S_OK);
  asConnect->Release();
}

// Each state offers its own check-out at shutdown: the object's at
// OnBeginShutdown, the exports' at OnShutdown.
TEST_F(ConnectTest, ShutdownOffersOnlyTheStatesOwnDocument) {
  // The object checks the book out and remembers it.
  ASSERT_EQ(connect_->OnConnection(excel_.m_lpDispatch, comAddIn_), S_OK);
  LoginAlice();
  long opened = 0;
  ASSERT_EQ(connect_->OpenWorkbookFromPWDatasource(bookString_, kFetchCheckOut, nullptr, &opened), S_FALSE);
  OnShutdown();  // the exports' state has nothing
  EXPECT_TRUE(componentUser_->dialogsSeen.empty());

  // The next dialog is answered with the update-server-copy button; the recorded text is the
  // dialog's template name followed by its text.
  componentUser_->buttons = {IDC_PW_UPDATE_SERVER_COPY};
  EXPECT_EQ(connect_->OnBeginShutdown(), S_OK);
  EXPECT_EQ(componentUser_->dialogsSeen, std::vector<std::string>{"#215: Document: book.xlsx"});
  // That button frees the hold, keeps the local file and clears the remembered document, so a
  // second shutdown finds nothing to offer.
  EXPECT_EQ(plat::pw::StateOf(book_).holder, 0);
  EXPECT_TRUE(PathFileExists(BookPathOf("alice").c_str()));  // left as a copy
  EXPECT_EQ(connect_->State().rememberedDocument, "");
  EXPECT_EQ(connect_->OnBeginShutdown(), S_OK);  // nothing left to offer
  EXPECT_EQ(componentUser_->dialogsSeen.size(), 1u);
}

}  // namespace
