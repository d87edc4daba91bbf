// Modeless dialogs: templates, message maps, default processing, destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/drives.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "tests/support/machine_fixture.h"

namespace {

// Tests modeless dialogs built from registered templates: creation and its failures, per-window
// message maps, default processing, destruction from within a handler or by deleting the object,
// and modal runs answered by a user driver. Receiver records every message reaching WindowProc and
// every handler it runs, so tests compare the order of events. Other answers the same message
// number with 42, showing that dispatch goes by window. The last test loads a library carrying a
// template of the same name and checks that each side finds its own.
constexpr UINT WM_TABLE_BEGIN = WM_USER + 101;
// Same value as WM_TABLE_BEGIN; Other's map gives it a different handler.
constexpr UINT WM_OTHER_MEANING = WM_USER + 101;  // same number, another window
constexpr const char* kReceiverTemplate = "IDD_RECEIVER_TEST";
// Used as the caption so that FindWindow can locate this dialog.
constexpr const char* kReceiverCaption = "2815DA81-AD05-4739-A2AA-3929B1E3CF56";
constexpr UINT kNumberedTemplate = 217;

class DialogTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::RegisterDialogTemplate({kReceiverTemplate, kReceiverCaption, false});
    // Registered under the name NumberedTemplateName gives for 217, so Create(217) finds it; true
    // makes dialogs from it visible.
    plat::RegisterDialogTemplate({plat::NumberedTemplateName(kNumberedTemplate), "Font Size Map", true});
  }
};

// A dialog that logs its messages and handlers.
class Receiver : public CDialog {
 public:
  std::vector<std::string> log;
  std::vector<UINT> messages;
  bool destroyInBegin = false;

  // rows and columns are the message's parameters, logged as "begin RxC".
  LRESULT OnBeginTable(WPARAM rows, LPARAM columns) {
    log.push_back("begin " + std::to_string(rows) + "x" + std::to_string(columns));
    // Destroying here, inside the dispatch of this very message, is what the destroy test
    // exercises.
    if (destroyInBegin) DestroyWindow();
    return 0;
  }
  LRESULT OnCopyData(WPARAM, LPARAM) {
    log.push_back("copydata");
    // Hands the message to the dialog's default processing and returns its answer.
    return Default();
  }

 protected:
  // The static array outlives every call, so the returned span stays valid.
  std::span<const MessageMapEntry> GetMessageMap() const override {
    static const MessageMapEntry map[] = {
        OnMessage(WM_TABLE_BEGIN, &Receiver::OnBeginTable),
        OnMessage(WM_COPYDATA, &Receiver::OnCopyData),
    };
    return map;
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Logged before dispatch, so messages holds every message in arrival order, whether or not a
    // map entry handles it.
    messages.push_back(msg);
    return CDialog::WindowProc(msg, wParam, lParam);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    log.push_back("init");
    return TRUE;
  }
  void OnDestroy() override { log.push_back("destroy"); }
};

class Other : public CDialog {
 public:
  LRESULT OnOther(WPARAM, LPARAM) { return 42; }

 protected:
  std::span<const MessageMapEntry> GetMessageMap() const override {
    static const MessageMapEntry map[] = {OnMessage(WM_OTHER_MEANING, &Other::OnOther)};
    return map;
  }
};

TEST_F(DialogTest, CreateFromAnUnknownTemplateFails) {
  Receiver dialog;
  // Cleared first so the check sees the code that Create set.
  SetLastError(0);
  EXPECT_FALSE(dialog.Create("IDD_NOT_THERE"));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, CreateRunsInitAndTheTemplateGivesCaptionAndVisibility) {
  Receiver hidden;
  ASSERT_TRUE(hidden.Create(kReceiverTemplate));
  // Only creation and initialisation pass through WindowProc while Create runs.
  EXPECT_EQ(hidden.messages, (std::vector<UINT>{WM_CREATE, WM_INITDIALOG}));
  EXPECT_EQ(hidden.log, (std::vector<std::string>{"init"}));
  EXPECT_EQ(FindWindow(kDialogClassName, kReceiverCaption), hidden.GetSafeHwnd());
  EXPECT_FALSE(hidden.IsWindowVisible());

  CDialog shown;
  ASSERT_TRUE(shown.Create(kNumberedTemplate, &hidden));
  EXPECT_TRUE(shown.IsWindowVisible());
  EXPECT_EQ(plat::WindowOwner(shown.GetSafeHwnd()), hidden.GetSafeHwnd());
  // The object already has a window, so a second Create is refused.
  EXPECT_FALSE(shown.Create(kNumberedTemplate));  // one window per object
}

TEST_F(DialogTest, MessageMapsDispatchByWindow) {
  Receiver receiver;
  Other other;
  ASSERT_TRUE(receiver.Create(kReceiverTemplate));
  ASSERT_TRUE(other.Create(kReceiverTemplate));
  EXPECT_EQ(SendMessage(receiver.GetSafeHwnd(), WM_TABLE_BEGIN, 3, 4), 0);
  EXPECT_EQ(SendMessage(other.GetSafeHwnd(), WM_OTHER_MEANING, 0, 0), 42);
  COPYDATASTRUCT data{0, 0, nullptr};
  // A dialog's default answer to WM_COPYDATA is FALSE.
  EXPECT_EQ(SendMessage(receiver.GetSafeHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
  EXPECT_EQ(receiver.log, (std::vector<std::string>{"init", "begin 3x4", "copydata"}));
  // For a window made by the object, FromHandle returns that object.
  EXPECT_EQ(CWnd::FromHandle(receiver.GetSafeHwnd()), &receiver);
}

TEST_F(DialogTest, DestroyInsideItsOwnHandlerCallsOnDestroyAndDetaches) {
  Receiver dialog;
  dialog.destroyInBegin = true;
  ASSERT_TRUE(dialog.Create(kReceiverTemplate));
  HWND hwnd = dialog.GetSafeHwnd();
  // The posted begin is still queued when the sent one destroys the window.
  PostMessage(hwnd, WM_TABLE_BEGIN, 1, 1);
  SendMessage(hwnd, WM_TABLE_BEGIN, 2, 2);
  // Only the sent 2x2 ran, and OnDestroy followed from the DestroyWindow call inside it.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "begin 2x2", "destroy"}));
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(plat::PumpMessages(), 0);  // the posted begin went with the window
}

TEST_F(DialogTest, DeletingTheObjectDestroysItsWindow) {
  auto* dialog = new Receiver;
  ASSERT_TRUE(dialog->Create(kReceiverTemplate));
  HWND hwnd = dialog->GetSafeHwnd();
  delete dialog;
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DialogTest, DialogMayDeleteItselfAfterItsLastMessage) {
  class SelfDeleting : public CDialog {
   public:
    explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
    ~SelfDeleting() override { *deleted_ = true; }

   protected:
    // Runs after the window is gone, so the object may delete itself here.
    void PostNcDestroy() override { delete this; }

   private:
    bool* deleted_;
  };
  bool deleted = false;
  auto* dialog = new SelfDeleting(&deleted);
  ASSERT_TRUE(dialog->Create(kReceiverTemplate));
  SendMessage(dialog->GetSafeHwnd(), WM_CLOSE, 0, 0);  // Cancel: hidden, not destroyed
  EXPECT_FALSE(deleted);
  EXPECT_EQ(dialog->Result(), IDCANCEL);
  // dialog is not touched after this line, since destruction deleted it.
  ASSERT_TRUE(dialog->DestroyWindow());
  EXPECT_TRUE(deleted);
}

TEST_F(DialogTest, RejectedDataExchangeKeepsTheDialogOpen) {
  class Validating : public CDialog {
   public:
    bool accept = false;

   protected:
    void DoDataExchange(CDataExchange* dx) override {
      // Fails only in the reading direction, which pressing OK runs before closing.
      if (dx->m_bSaveAndValidate && !accept) dx->Fail();
    }
  };
  Validating dialog;
  ASSERT_TRUE(dialog.Create(kNumberedTemplate));
  SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  // The failed exchange kept OK from hiding the dialog.
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  dialog.accept = true;
  SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.Result(), IDOK);
}

TEST_F(DialogTest, FromHandleWrapsWindowsOfOthers) {
  HWND foreign = plat::CreateProcWindow(nullptr, "main", nullptr, nullptr);
  CWnd* wrapper = CWnd::FromHandle(foreign);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->GetSafeHwnd(), foreign);
  // Asking again for the same handle returns the same wrapper.
  EXPECT_EQ(CWnd::FromHandle(foreign), wrapper);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  Receiver owned;
  ASSERT_TRUE(owned.Create(kReceiverTemplate, wrapper));
  EXPECT_EQ(plat::WindowOwner(owned.GetSafeHwnd()), foreign);
}

}  // namespace

namespace {

// A user who presses OK in every modal dialog.
class PressesOk : public plat::UserDriver {
 public:
  std::string seenTemplate;
  bool wasVisible = false;
  // Acts as the user: notes the template and whether the dialog was shown, then presses OK and
  // returns the result that gave.
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    seenTemplate = templateName;
    wasVisible = dialog.IsWindowVisible();
    SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    return dialog.Result();
  }
};

TEST_F(DialogTest, DoModalLetsTheUserDriverAnswerAndDestroysTheDialog) {
  auto user = std::make_shared<PressesOk>();
  plat::SetUserDriver(user);
  CDialog modal(kReceiverTemplate);
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(user->seenTemplate, kReceiverTemplate);
  EXPECT_TRUE(user->wasVisible);
  // After the modal run the object has no window, and its caption is no longer found.
  EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
  EXPECT_EQ(FindWindow(nullptr, kReceiverCaption), nullptr);

  CDialog missing("IDD_NOT_THERE");
  // A template that cannot be found makes DoModal return -1.
  EXPECT_EQ(missing.DoModal(), -1);
  // Clears the driver installed above.
  plat::SetUserDriver(nullptr);
}

}  // namespace

namespace {

// Two libraries carry a template of one name: each dialog class gets its own
// library's template, whichever registered last.
using DialogTemplatesPerLibrary = gridora::testing::MachineTest;

TEST_F(DialogTemplatesPerLibrary, EachLibraryFindsItsOwnTemplate) {
  DialogTemplate mine{"IDD_SHARED_BY_TWO_LIBRARIES", "program's dialog", false};
  plat::RegisterDialogTemplate(mine);
  // The probe library is loaded from the build's binary directory; its own template has this name
  // with the caption "probe library's dialog".
  HMODULE probe = LoadLibrary((plat::WindowsPathFromHost(GRIDORA_BIN_DIR) + "\\dialog_template_probe.so").c_str());
  ASSERT_NE(probe, nullptr) << plat::LastModuleLoadError();
  auto probeDialog = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(probe, "ProbeDialogControls"));
  ASSERT_NE(probeDialog, nullptr);

  char caption[64] = {};
  // ProbeDialogControls returns 1 and copies its dialog's caption into the buffer.
  EXPECT_EQ(probeDialog(caption, sizeof caption), 1);
  EXPECT_STREQ(caption, "probe library's dialog");

  class ProgramDialog : public CDialog {};
  ProgramDialog dialog;
  // Given in lower case, the name still finds the program's template.
  ASSERT_TRUE(dialog.Create("idd_shared_by_two_libraries"));
  GetWindowText(dialog.GetSafeHwnd(), caption, sizeof caption);
  EXPECT_STREQ(caption, "program's dialog");
  // The program's template declares no controls, so the dialog has no child windows.
  EXPECT_TRUE(plat::ChildWindows(dialog.GetSafeHwnd()).empty());
  dialog.DestroyWindow();
  EXPECT_TRUE(FreeLibrary(probe));
}

}  // namespace
