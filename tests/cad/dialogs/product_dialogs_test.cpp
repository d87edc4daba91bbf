// The about box and the update check, worked as the user works them; the
// update server is a loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/entry_points.h"
#include "cad/dialogs/about_dlg.h"
#include "cad/dialogs/live_update_dlg.h"
#include "cad/dialogs/product_resources.h"
#include "platform/cad/cfgvar.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/internet.h"
#include "platform/win/shell_execute.h"
#include "platform/win/time.h"
#include "tests/support/loopback_server.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::LoopbackServer;
using plat::Call;
using plat::Click;
using plat::DialogExpectation;

constexpr char kDownloadPage[] = "http://downloads.example/gridora";

class ProductDialogsTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    driver_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(driver_);
    // The link's URL comes from this variable, and `TheLinkOpensTheDownloadPage` expects exactly
    // `kDownloadPage`.
    mdlSystem_defineCfgVar("VELMORA_ZQ_DOWNLOAD_PAGE", kDownloadPage);
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    MachineTest::TearDown();
  }
  // Runs the update check once in the dialog and calls `look` with it.
  void CheckUp(const std::string& server, std::function<void(CLiveUpdateDlg&)> look) {
    // Points the check at `server`, then scripts Check Up, then `look` while the dialog is still
    // open, then Close. `Product_CheckUpdate` must return 1 whether the check itself found a
    // version or failed.
    mdlSystem_defineCfgVar("VELMORA_ZQ_UPDATE_SERVER", server.c_str());
    driver_->ExpectModal(DialogExpectation(
        kLiveUpdateDialogTemplate, {Click(kUpdateCheckUpId), Call([&](CDialog& dialog) {
                                      look(static_cast<CLiveUpdateDlg&>(dialog));
                                    }),
                                    Click(kUpdateCloseId)}));
    EXPECT_EQ(Product_CheckUpdate(), 1);
    driver_->Verify();
  }
  static std::string Text(CDialog& dialog, int id) {
    std::string text;
    dialog.GetDlgItemText(id, text);
    return text;
  }
  // Tests visibility, not the enabled state; the enabled state is checked with `IsWindowEnabled`
  // elsewhere.
  static bool Shown(CDialog& dialog, int id) { return IsWindowVisible(dialog.GetDlgItem(id)->GetSafeHwnd()); }

  std::shared_ptr<plat::ScriptedUserDriver> driver_;
};

TEST_F(ProductDialogsTest, TheUpdateListDecidesStatusAndLink) {
  const char* kNew = "The new version 5.70 is available.\nPlease download the new version by visiting";
  const char* kCurrent = "Gridora version is current and up-to-date.";
  const char* kNoVersion = "The update list has no version information.";
  struct Case {
    int status;
    const char* body;
    int result;
    const char* text;
    bool link;
  };
  // The key is matched without regard to letter case, and the version is trimmed. "5.70" is newer,
  // "5.69.0" is current, "qn-gridora" or an empty value gives no version. A 404 is reported with
  // its code even though the body names a version. `result` is what `CheckForUpdate` returns: 1
  // when a version was read, 0 otherwise.
  const Case cases[] = {
      {200, "title\r\n  QN*gridora:   5.70  \r\n", 1, kNew, true},
      {200, "Newest qn*Gridora: 5.70\n", 1, kNew, true},
      {200, "qn*gridora: 5.69.0\n", 1, kCurrent, false},
      {200, "qn-gridora: 6\n", 0, kNoVersion, false},
      {200, "qn*gridora:\r\n", 0, kNoVersion, false},
      {404, "qn*gridora: 6\n", 0, "Network connection failed: 404.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoopbackServer server({c.status, c.body});
    CheckUp(server.HostAndPort(), [&](CLiveUpdateDlg& dialog) {
      EXPECT_EQ(Text(dialog, kUpdateStatusId), c.text);
      EXPECT_EQ(Shown(dialog, kUpdateLinkId), c.link);
      EXPECT_FALSE(Shown(dialog, kUpdateLinkNoteId));
      EXPECT_EQ(dialog.CheckForUpdate(), c.result);
    });
    ASSERT_FALSE(server.Requests().empty());
    // Only the request line is compared (method, path and HTTP/1.1); everything after the first CR
    // LF is ignored.
    EXPECT_EQ(server.Requests()[0].substr(0, server.Requests()[0].find("\r\n")),
              "GET /updatelist/checkforupdate.txt HTTP/1.1");
  }
}

TEST_F(ProductDialogsTest, NetworkFailuresLeaveTheDialogUsable) {
  LoopbackServer stalled({200, "", true});
  // Short, so the stalled server costs half a second. Only here: a request
  // that is answered may take longer than that on a busy machine.
  plat::SetInternetTimeouts(2000, 500);
  // Three ways to fail: a port with nothing listening, a server that never answers, and a name
  // that does not resolve. Each gives the same status with no code, a hidden link, and both
  // buttons enabled again.
  const std::string servers[] = {
      "127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()),
      stalled.HostAndPort(),
      "updates.gridora.example",  // the default name: this machine cannot resolve it
  };
  for (const std::string& server : servers) {
    SCOPED_TRACE(server);
    CheckUp(server, [&](CLiveUpdateDlg& dialog) {
      EXPECT_EQ(Text(dialog, kUpdateStatusId), "Network connection failed.");
      EXPECT_FALSE(Shown(dialog, kUpdateLinkId));
      EXPECT_TRUE(dialog.GetDlgItem(kUpdateCheckUpId)->IsWindowEnabled());
      EXPECT_TRUE(dialog.GetDlgItem(kUpdateCloseId)->IsWindowEnabled());
    });
  }
}

// A server that floods, trickles or sends one endless line ends the check as
// a failed connection, and the dialog stays usable.
TEST_F(ProductDialogsTest, HostileAnswersEndAsAFailedConnection) {
  std::string flood;
  while (flood.size() <= plat::kMaxAnswerBytes) flood += "padding padding padding padding\n";
  // One line of more than five million characters, with its only LF at the end.
  const std::string line = "qn*gridora: 9" + std::string(5 * 1024 * 1024, '9') + "\n";
  // A whole answer too slow for the low-speed limit set below (the old
  // check waited for it and found the version current).
  LoopbackServer::Reply trickled{200, "qn*gridora: 5.69\n"};
  trickled.trickle = std::chrono::milliseconds(250);
  plat::SetInternetLowSpeed(1000, 1);
  // The trickled reply names a version that would read as current. Showing "Network connection
  // failed." instead proves the slow answer was dropped rather than waited for.
  LoopbackServer::Reply replies[] = {{200, flood + "qn*gridora: 9.0\n"}, {200, line}, trickled};
  for (const LoopbackServer::Reply& reply : replies) {
    SCOPED_TRACE(reply.body.substr(0, 40));
    LoopbackServer server(reply);
    CheckUp(server.HostAndPort(), [&](CLiveUpdateDlg& dialog) {
      EXPECT_EQ(Text(dialog, kUpdateStatusId), "Network connection failed.");
      EXPECT_FALSE(Shown(dialog, kUpdateLinkId));
      EXPECT_TRUE(dialog.GetDlgItem(kUpdateCheckUpId)->IsWindowEnabled());
    });
  }
}

TEST_F(ProductDialogsTest, ButtonsAreDisabledWhileTheRequestRuns) {
  std::atomic<HWND> checkUp{nullptr}, close{nullptr};
  std::atomic<int> enabledDuring{-1};
  // The server's callback runs while the request is being served, so it sees the buttons during
  // the check. The handles and the result are atomics because the callback reads them from another
  // thread.
  LoopbackServer server({200, "qn*gridora: 5.69\n", false, [&] {
                           enabledDuring = IsWindowEnabled(checkUp) + IsWindowEnabled(close);
                         }});
  mdlSystem_defineCfgVar("VELMORA_ZQ_UPDATE_SERVER", server.HostAndPort().c_str());
  driver_->ExpectModal(DialogExpectation(kLiveUpdateDialogTemplate,
                                         {Call([&](CDialog& dialog) {
                                            checkUp = dialog.GetDlgItem(kUpdateCheckUpId)->GetSafeHwnd();
                                            close = dialog.GetDlgItem(kUpdateCloseId)->GetSafeHwnd();
                                          }),
                                          Click(kUpdateCheckUpId), Click(kUpdateCloseId)}));
  RunUpdateCheckDialog();
  driver_->Verify();
  // A sum of 0 means both buttons were disabled at that moment. The initial -1 would fail the test
  // if the callback never ran.
  EXPECT_EQ(enabledDuring, 0);
}

TEST_F(ProductDialogsTest, TheLinkOpensTheDownloadPage) {
  LoopbackServer server({200, "qn*gridora: 6.0\n"});
  CheckUp(server.HostAndPort(), [&](CLiveUpdateDlg& dialog) {
    const CHyperlink& link = dialog.Hyperlink();
    EXPECT_EQ(link.GetURL(), kDownloadPage);
    EXPECT_EQ(link.TextColour(), 0x0000FFu);
    EXPECT_EQ(link.BackgroundColour(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(plat::IconResourceName(link.GetLinkCursor()), kLinkCursorResource);
    // A button-down and button-up pair sent straight to the link control acts as one click. After
    // it the link counts as visited and its text colour changes.
    SendMessage(dialog.GetDlgItem(kUpdateLinkId)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessage(dialog.GetDlgItem(kUpdateLinkId)->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(link.Visited());
    EXPECT_EQ(link.TextColour(), 0xFF0000u);
  });
  // The click must issue exactly one shell request, the "open" verb on the download page.
  ASSERT_EQ(plat::ShellRequests().size(), 1u);
  EXPECT_EQ(plat::ShellRequests()[0].verb, "open");
  EXPECT_EQ(plat::ShellRequests()[0].file, kDownloadPage);
}

TEST_F(ProductDialogsTest, TheAboutBoxNamesProductVersionAndYear) {
  SYSTEMTIME now{};
  now.wYear = 2031;
  now.wMonth = 3;
  now.wDay = 4;
  plat::SetFixedTime(now);
  driver_->ExpectModal(DialogExpectation(kAboutDialogTemplate, {Call([&](CDialog& dialog) {
                                           std::string caption;
                                           dialog.GetWindowText(caption);
                                           EXPECT_EQ(caption, "About Gridora 5.69 for Power Products V8i");
                                           EXPECT_EQ(Text(dialog, kAboutVersionId),
                                                     "Gridora version 5.69\n"
                                                     "Copyright (C) 2031 Velmora. All rights reserved.");
                                           EXPECT_NE(Text(dialog, kAboutNoticeId), "");
                                           // Both the small and the big dialog icon must come from
                                           // the same icon resource.
                                           for (BOOL big : {FALSE, TRUE})
                                             EXPECT_EQ(plat::IconResourceName(dialog.GetIcon(big)),
                                                       kAboutIconResource);
                                         }),
                                                                 Click(IDOK)}));
  EXPECT_EQ(Product_About(), 1);
  driver_->Verify();
}

}  // namespace
