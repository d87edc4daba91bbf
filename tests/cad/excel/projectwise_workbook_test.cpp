// Opening a document-store workbook through the add-in objects of the
// session's Excel, and asking them for the finished workbook's document
// string. Excel, its COMAddIns and both add-in objects are stand-ins here, so
// each can answer, refuse or raise where a case needs it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/excel/projectwise_workbook.h"
#include "cad/excel/table_receiver.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/transcript.h"
#include "platform/com/com_exceptions.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

using plat::cad::OutputKind;
namespace id = excel_dispid;

// The document string each opening case passes by default; CannotOpen and the not-installed case
// build their expected messages from this same text.
constexpr char kDocument[] = "Datasource*{6F0A9C2E-1B7D-4E55-9A31-0C2D3E4F5A6B}";
constexpr char kAddinProgId[] = "Gridora.qnGridoraV8i";
// Registry key under HKEY_CLASSES_ROOT that SetUp creates so the component counts as installed;
// the not-installed cases delete it, and the next SetUp creates it again.
constexpr char kComponentKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";

// An exception no automation error describes.
struct OtherFailure {};

// Where a stand-in fails: an automation error (the server's exception) or
// something else.
enum class Raise { kNo, kAutomation, kOther };

// Never returns normally: kOther throws OtherFailure and any other value throws a DispatchError
// with E_FAIL. The HRESULT return type only lets the member lambdas write return Raised(...), so
// callers check for kNo first.
HRESULT Raised(Raise raise) {
  if (raise == Raise::kOther) throw OtherFailure{};
  throw plat::DispatchError(E_FAIL, "Refused.");
}

// The component's object: IConnect's OpenWorkbookFromPWDatasource and
// bstrActiveWorkbookPath, or no IConnect at all.
class FakeConnect final : public plat::DispatchObject {
 public:
  // Without answersConnect the object lacks IID_IConnect, which is how the cases build a component
  // object that opens nothing and shows no message.
  explicit FakeConnect(bool answersConnect) {
    if (answersConnect) AddInterface(IID_IConnect);
    AddMember(pw_dispid::kConnectOpenWorkbook, "OpenWorkbookFromPWDatasource", DISPATCH_METHOD,
              [this](plat::DispatchCall& call) {
                // Each call is logged as the text argument, a bar and the long argument, such as
                // the path followed by |2, with an empty text or -1 where either is absent. The
                // tests then compare a whole call as one string.
                calls.push_back(call.Text(0).value_or("") + "|" + std::to_string(call.Long(1).value_or(-1)));
                if (raiseInCall != Raise::kNo) return Raised(raiseInCall);
                // Out argument 2 is left untouched when text is empty, and the code then reports
                // Unknown error. in place of a reason.
                if (!text.empty()) call.SetOutText(2, text);
                // The I4 result carries opened. With 1, Open returns 1 with no message; with 0, it
                // reports CannotOpen with the out text.
                call.Return(plat::MakeVariantI4(opened));
                return opened ? S_FALSE : S_OK;  // the component's own convention
              });
    AddMember(pw_dispid::kConnectActiveWorkbookPath, "bstrActiveWorkbookPath", DISPATCH_PROPERTYGET,
              [this](plat::DispatchCall& call) {
                // The getter shares raiseInCall with the open method, so the same switch makes
                // reading the active path raise, as the PathRaises case uses.
                if (raiseInCall != Raise::kNo) return Raised(raiseInCall);
                call.Return(plat::MakeVariantBstr(activePath));
                return S_OK;
              });
  }
  // Only a request for IID_IConnect with raiseOnAsk set throws, which lets the step test fail
  // exactly at the interface query; every other request goes to the base.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IConnect && raiseOnAsk) throw OtherFailure{};
    return DispatchObject::QueryInterface(iid, object);
  }
  // Starts at 0; MakeScene sets it to 1 for the scene's component.
  LONG opened = 0;
  std::string text;
  std::string activePath;
  Raise raiseInCall = Raise::kNo;
  bool raiseOnAsk = false;
  std::vector<std::string> calls;

 private:
  ~FakeConnect() override = default;
};

// The spreadsheet add-in's object: OpenWorkbookFromPWDatasource with the
// HRESULT and text it is given.
class FakeAddinObject final : public plat::DispatchObject {
 public:
  FakeAddinObject() {
    AddMember(pw_dispid::kAddinOpenWorkbook, "OpenWorkbookFromPWDatasource", DISPATCH_METHOD,
              [this](plat::DispatchCall& call) {
                calls.push_back(call.Text(0).value_or("") + "|" + std::to_string(call.Long(1).value_or(-1)));
                if (raiseInCall != Raise::kNo) return Raised(raiseInCall);
                if (!text.empty()) call.SetOutText(2, text);
                call.Return(plat::MakeVariantI4(0));  // not what tells
                // The HRESULT alone decides. S_FALSE is a failure reported with the out text,
                // while S_OK with text set still makes Open return 0 and show that text as it is.
                return result;
              });
  }
  HRESULT result = S_OK;
  std::string text;
  Raise raiseInCall = Raise::kNo;
  std::vector<std::string> calls;

 private:
  ~FakeAddinObject() override = default;
};

// One COMAddIn: Connect and the Object it publishes (a reference it holds).
class FakeComAddin final : public plat::DispatchObject {
 public:
  FakeComAddin() {
    // Connect answers both get and put, and only a put counts in connectPuts. The open test
    // expects that count to be 1 whenever the add-in's method was called.
    AddMember(id::com_addin::kConnect, "Connect", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
              [this](plat::DispatchCall& call) {
                if (!call.IsPut()) {
                  call.Return(plat::MakeVariantBool(connected));
                  return S_OK;
                }
                // A refused put throws before connected or connectPuts change, so the add-in keeps
                // its state and the count stays 0.
                if (raiseOnConnect != Raise::kNo) return Raised(raiseOnConnect);
                connected = call.PutValue()->boolVal != VARIANT_FALSE;
                ++connectPuts;
                return S_OK;
              });
    AddMember(id::com_addin::kObject, "Object", DISPATCH_PROPERTYGET, [this](plat::DispatchCall& call) {
      if (raiseOnObject != Raise::kNo) return Raised(raiseOnObject);
      // After Publish(nullptr) a null dispatch is returned. The opening reports this as the add-in
      // or component not found, and the path lookup reports it as a null object.
      call.Return(plat::MakeVariantDispatch(object));
      return S_OK;
    });
  }
  // Takes the reference.
  void Publish(IDispatch* published) {
    // Replacing the object drops this add-in's reference to the old one; the extra references
    // MakeScene holds keep the original objects alive for the checks.
    if (object) object->Release();
    object = published;
  }
  bool connected = true;
  int connectPuts = 0;
  Raise raiseOnConnect = Raise::kNo;
  Raise raiseOnObject = Raise::kNo;

 private:
  ~FakeComAddin() override {
    if (object) object->Release();
  }
  // Owned reference, released by Publish and by the destructor.
  IDispatch* object = nullptr;
};

// Excel's COMAddIns: an add-in not listed is DISP_E_BADINDEX, as Excel answers.
class FakeAddinList final : public plat::DispatchObject {
 public:
  FakeAddinList() {
    // Lookups go by program ID string, and raiseOnLookup is checked before items, so even a listed
    // add-in can be made to raise.
    AddMember(id::com_addins::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, [this](plat::DispatchCall& call) {
      const std::string progId = call.Text(0).value_or("");
      if (const auto raise = raiseOnLookup.find(progId); raise != raiseOnLookup.end()) return Raised(raise->second);
      const auto item = items.find(progId);
      // An unlisted ID fails without raising. The opening treats this as a reason to fall back to
      // the add-in when the component is missing, and as a box with the system message for
      // DISP_E_BADINDEX when the add-in is missing.
      if (item == items.end()) return DISP_E_BADINDEX;
      call.Return(plat::MakeVariantDispatch(item->second));
      return S_OK;
    });
  }
  // A listed add-in, owned by the list.
  FakeComAddin* List(const std::string& progId) {
    // The list keeps the initial reference from new; the returned pointer is only borrowed.
    auto* addin = new FakeComAddin();
    items[progId] = addin;
    return addin;
  }
  void Unlist(const std::string& progId) {
    // std::map::at throws std::out_of_range for an ID not listed. Since the list held the only
    // reference, the caller's pointer to that add-in must not be used afterwards.
    items.at(progId)->Release();
    items.erase(progId);
  }
  std::map<std::string, FakeComAddin*> items;
  std::map<std::string, Raise> raiseOnLookup;

 private:
  ~FakeAddinList() override {
    for (auto& [progId, addin] : items) addin->Release();
  }
};

// Application with its COMAddIns.
class DatasourceExcel final : public plat::DispatchObject {
 public:
  // Takes over the reference to list and releases it in the destructor.
  explicit DatasourceExcel(FakeAddinList* list) : list_(list) {
    AddMember(id::kCOMAddIns, "COMAddIns", DISPATCH_PROPERTYGET, [this](plat::DispatchCall& call) {
      call.Return(plat::MakeVariantDispatch(list_));
      return S_OK;
    });
  }

 private:
  ~DatasourceExcel() override { list_->Release(); }
  FakeAddinList* list_;
};

// The stand-ins of one case; Excel owns them.
struct Scene {
  // All pointers are borrowed except connect and addinObject. MakeScene holds one extra reference
  // on each of those two, and LetSceneGo gives it back.
  FakeAddinList* list = nullptr;
  FakeComAddin* component = nullptr;
  FakeConnect* connect = nullptr;
  FakeComAddin* addin = nullptr;
  FakeAddinObject* addinObject = nullptr;
};

class ProjectWiseWorkbookTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::cad::StartCadHost();
    // Each case starts with the component's key present, so a case that deletes it affects only
    // itself.
    InstallComponent();
    MakeScene();
  }
  void TearDown() override {
    LetSceneGo();
    MachineTest::TearDown();
  }
  // A new Excel with both add-ins connected, the component's opening.
  void MakeScene() {
    // Drops any earlier scene first, so the step test can rebuild the scene for each of its cases.
    LetSceneGo();
    s_.list = new FakeAddinList();
    // excel_ holds the list, and through it every add-in and published object, so releasing it
    // tears the whole scene down.
    excel_.AttachDispatch(new DatasourceExcel(s_.list));
    s_.component = s_.list->List(kComponentProgId);
    s_.connect = new FakeConnect(true);
    s_.component->Publish(s_.connect);
    // With opened set to 1 the component opens the workbook, so by default the add-in is never
    // asked.
    s_.connect->opened = 1;
    s_.addin = s_.list->List(kAddinProgId);
    s_.addinObject = new FakeAddinObject();
    s_.addin->Publish(s_.addinObject);
    // The test keeps both objects alive, also once a case publishes others.
    s_.connect->AddRef();
    s_.addinObject->AddRef();
    // Output from building the scene is cleared so that Boxes returns only what the code under
    // test produced.
    plat::cad::ClearTranscript();
  }
  void LetSceneGo() {
    // Excel is released first and the extra references after it, so the two kept objects are
    // destroyed last.
    excel_.ReleaseDispatch();
    if (s_.connect) s_.connect->Release();
    if (s_.addinObject) s_.addinObject->Release();
    s_ = Scene{};
  }
  static void InstallComponent() {
    HKEY key = nullptr;
    // RegCreateKeyEx also opens a key that already exists, so this succeeds whether or not an
    // earlier case left the key in place.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, kComponentKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static std::vector<std::string> Boxes() { return plat::cad::TranscriptTexts(OutputKind::MessageBox); }
  // Defaults to the document string and a check-out fetch; the parameterized cases pass a copy-out
  // fetch instead.
  int Open(const std::string& path = kDocument, int flags = kFetchCheckOut) {
    return CAcadFunc::OpenWorkbookOnProjectWise(excel_, path, flags);
  }

  COleDispatchDriver excel_;
  Scene s_;
};

// Expected box for a failed opening of kDocument: CannotOpen("No session") gives Cannot open, the
// document string, a colon, a space and No session.
std::string CannotOpen(const std::string& reason) { return std::string("Cannot open ") + kDocument + ": " + reason; }

struct OpenCase {
  const char* name;
  std::function<void(Scene&)> arrange;
  std::string path;
  // What Open must return: 1 when a workbook was opened, else 0.
  int result;
  std::vector<std::string> boxes;
  // Whether the original component object and the original add-in object each received exactly one
  // open call.
  bool componentCalled;
  bool addinCalled;
};

class OpenWorkbookTest : public ProjectWiseWorkbookTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenWorkbookTest, OpensThroughTheComponentElseTheAddin) {
  const OpenCase& c = GetParam();
  c.arrange(s_);
  // A copy-out fetch is passed here, so each logged call is expected to end in |2.
  EXPECT_EQ(Open(c.path, kFetchCopyOut), c.result);
  EXPECT_EQ(Boxes(), c.boxes);
  const std::vector<std::string> asked = {c.path + "|2"};
  // s_.connect stays the original object even when a case published a replacement, so the
  // replacement's calls are never seen here.
  EXPECT_EQ(s_.connect->calls, c.componentCalled ? asked : std::vector<std::string>{});
  if (!s_.addin) return;  // not listed
  EXPECT_EQ(s_.addinObject->calls, c.addinCalled ? asked : std::vector<std::string>{});
  // The add-in is connected before it is asked.
  EXPECT_EQ(s_.addin->connectPuts, c.addinCalled ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWorkbookTest,
    ::testing::Values(
        OpenCase{"NotInstalled", [](Scene&) { RegDeleteTree(HKEY_CLASSES_ROOT, kComponentKey); }, kDocument, 0,
                 {std::string("You need to install the component \"Gridora for ProjectWise\" to open ") + kDocument +
                  "."},
                 false, false},
        OpenCase{"LocalPath", [](Scene&) {}, "C:\\Data\\Book.xlsx", 0, {"Invalid ProjectWise workbook path."}, false,
                 false},
        OpenCase{"ComponentOpens", [](Scene&) {}, kDocument, 1, {}, true, false},
        OpenCase{"ComponentGivesZeroWithText",
                 [](Scene& s) {
                   // With opened at 0 the component returns S_OK and 0, which counts as a refusal
                   // shown with its text; the add-in is not tried.
                   s.connect->opened = 0;
                   s.connect->text = "Held by another user";
                 },
                 kDocument, 0, {CannotOpen("Held by another user")}, true, false},
        OpenCase{"ComponentGivesZeroWithoutText", [](Scene& s) { s.connect->opened = 0; }, kDocument, 0,
                 {CannotOpen("Unknown error.")}, true, false},
        OpenCase{"ComponentPublishesNothing", [](Scene& s) { s.component->Publish(nullptr); }, kDocument, 0,
                 {"Cannot find the component \"Gridora for ProjectWise\"."}, false, false},
        OpenCase{"ComponentObjectWithoutIConnect",
                 [](Scene& s) { s.component->Publish(new FakeConnect(false)); }, kDocument, 0, {}, false, false},
        // Raising in the call is the component's answer: the add-in would only
        // reach the same component again.
        OpenCase{"ComponentRaisesInTheCall", [](Scene& s) { s.connect->raiseInCall = Raise::kAutomation; }, kDocument,
                 0, {"Unknown error raises in OpenWorkbookOnProjectWise: 2435."}, true, false},
        OpenCase{"ComponentNotConnected", [](Scene& s) { s.component->connected = false; }, kDocument, 1, {},
                 false, true},
        OpenCase{"ComponentNotListed", [](Scene& s) { s.list->Unlist(kComponentProgId); }, kDocument, 1, {},
                 false, true},
        OpenCase{"ComponentRaisesOnLookup",
                 [](Scene& s) { s.list->raiseOnLookup[kComponentProgId] = Raise::kAutomation; }, kDocument, 1, {},
                 false, true},
        OpenCase{"ComponentObjectRaises", [](Scene& s) { s.component->raiseOnObject = Raise::kOther; }, kDocument,
                 1, {}, false, true},
        OpenCase{"AddinFailsWithText",
                 [](Scene& s) {
                   s.component->connected = false;
                   // S_FALSE from the add-in is a failure, shown with the out text through
                   // CannotOpen.
                   s.addinObject->result = S_FALSE;
                   s.addinObject->text = "No session";
                 },
                 kDocument, 0, {CannotOpen("No session")}, false, true},
        OpenCase{"AddinFailsWithoutText",
                 [](Scene& s) {
                   s.component->connected = false;
                   s.addinObject->result = S_FALSE;
                 },
                 kDocument, 0, {CannotOpen("Unknown error.")}, false, true},
        OpenCase{"AddinSucceedsWithText",
                 [](Scene& s) {
                   s.component->connected = false;
                   // Text from a call that returned S_OK still makes Open return 0, and the text
                   // is shown alone, not wrapped in CannotOpen.
                   s.addinObject->text = "Cannot find OpenWorkbookFromPWDatasource2 function.";
                 },
                 kDocument, 0, {"Cannot find OpenWorkbookFromPWDatasource2 function."}, false, true},
        OpenCase{"AddinConnectRefusedPublishesNothing",
                 [](Scene& s) {
                   s.component->connected = false;
                   // The refused Connect put does not end the opening; the null object read after
                   // it does.
                   s.addin->raiseOnConnect = Raise::kAutomation;
                   s.addin->Publish(nullptr);
                 },
                 kDocument, 0, {"Cannot find GridoraV8i for Excel."}, false, false},
        OpenCase{"AddinNotListed",
                 [](Scene& s) {
                   s.component->connected = false;
                   s.list->Unlist(kAddinProgId);
                   // Unlist released the add-in, so the pointer is cleared, and the test body
                   // stops before reading it.
                   s.addin = nullptr;
                 },
                 kDocument, 0, {_com_error(DISP_E_BADINDEX).ErrorMessage()}, false, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// An unknown failure tells how far the opening got. Failures on the
// component's way there only send it on to the add-in.
TEST_F(ProjectWiseWorkbookTest, AnUnknownFailureNamesTheStepReached) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int step;
  };
  // A non-automation failure at the add-in's lookup ends each of the first four cases. Their
  // differing numbers therefore show how far the component's path got before it gave way.
  const auto addinLookupRaises = [this] { s_.list->raiseOnLookup[kAddinProgId] = Raise::kOther; };
  const Case cases[] = {
      {"component lookup, then the add-in's",
       [&] {
         s_.list->raiseOnLookup[kComponentProgId] = Raise::kOther;
         addinLookupRaises();
       },
       2403},
      {"component not connected, the add-in's lookup",
       [&] {
         s_.component->connected = false;
         addinLookupRaises();
       },
       2409},
      {"component object, then the add-in's lookup",
       [&] {
         s_.component->raiseOnObject = Raise::kOther;
         addinLookupRaises();
       },
       2409},
      {"asking for IConnect, then the add-in's lookup",
       [&] {
         // IConnect is queried only after the component's object was read, which is why this case
         // expects a later number than the object case.
         s_.connect->raiseOnAsk = true;
         addinLookupRaises();
       },
       2422},
      {"the component's call", [&] { s_.connect->raiseInCall = Raise::kOther; }, 2435},
      {"the add-in's object",
       [&] {
         s_.component->connected = false;
         s_.addin->raiseOnConnect = Raise::kOther;  // ignored
         s_.addin->raiseOnObject = Raise::kOther;
       },
       2462},
      {"the add-in's call",
       [&] {
         s_.component->connected = false;
         // Even an automation error from the add-in's call is reported as unknown, with a number
         // of its own.
         s_.addinObject->raiseInCall = Raise::kAutomation;
       },
       2483},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds the scene because the previous case left its raises and flags set.
    MakeScene();
    c.arrange();
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Unknown error raises in OpenWorkbookOnProjectWise: " +
                                                std::to_string(c.step) + "."});
  }
}

TEST_F(ProjectWiseWorkbookTest, ReadingExcelsAddinListFailingReachesTheCaller) {
  // Excel is replaced by an object with no members, so reading COMAddIns fails as a COleException.
  // Open is expected to let it through without showing a box.
  excel_.AttachDispatch(new plat::DispatchObject());  // no COMAddIns
  EXPECT_THROW(Open(), COleException);
  EXPECT_TRUE(Boxes().empty());
}

struct PathCase {
  const char* name;
  std::function<void(Scene&)> arrange;
  std::string path;
  std::vector<std::string> messages;
};

class WorkbookPathTest : public ProjectWiseWorkbookTest, public ::testing::WithParamInterface<PathCase> {};

// The component's string while its add-in is connected, else the one the
// add-in sent before the transfer; "" whenever that cannot be learnt.
TEST_P(WorkbookPathTest, AsksTheConnectedComponentElseTakesTheSentString) {
  const PathCase& c = GetParam();
  // What the connected component's getter returns; a connected component must yield exactly this
  // string.
  s_.connect->activePath = "Datasource*{6F0A}?";
  c.arrange(s_);
  CSignalDlg window;
  window.excelApp = excel_;
  // The string the add-in sent, expected back only when the component is not connected.
  window.pwDocumentPath = "Datasource*{sent}";
  EXPECT_EQ(window.GetWorkbookPathOnProjectWise(), c.path);
  // Failures here are written as plain messages, never as boxes, and some failures return "" with
  // no message at all.
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Message), c.messages);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookPathTest,
    ::testing::Values(
        PathCase{"ConnectedComponent", [](Scene&) {}, "Datasource*{6F0A}?", {}},
        PathCase{"NotConnected", [](Scene& s) { s.component->connected = false; }, "Datasource*{sent}", {}},
        PathCase{"NotInstalled", [](Scene&) { RegDeleteTree(HKEY_CLASSES_ROOT, kComponentKey); }, "", {}},
        PathCase{"NullObject", [](Scene& s) { s.component->Publish(nullptr); }, "",
                 {"The object of Gridora for ProjectWise is null."}},
        PathCase{"ObjectWithoutIConnect", [](Scene& s) { s.component->Publish(new FakeConnect(false)); }, "",
                 {}},
        PathCase{"NotListed", [](Scene& s) { s.list->Unlist(kComponentProgId); }, "",
                 {"Cannot find Gridora for ProjectWise component in Excel."}},
        PathCase{"PathRaises", [](Scene& s) { s.connect->raiseInCall = Raise::kAutomation; }, "",
                 {"Cannot load Gridora for ProjectWise component in Excel."}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
