/*
 * Checks that the CAD output calls add records in call order to one shared transcript, which each
 * test reads back through Transcript() or the FieldText and completion-bar queries. Prompts,
 * messages, errors, status, commands, printf, the message centre, completion bars and message
 * boxes all write to it. Boxes and alerts go to a UserDriver, so ScriptedUser is installed to
 * answer them with a fixed button and keep every box it sees. Listener tests show that each record
 * is already in the transcript when the listener runs. They also show that ResetMachine clears the
 * transcript, the fields, the bars and the listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/completion_bar.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "platform/dialogs/user_driver.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace {

using plat::cad::OutputKind;
using plat::cad::Transcript;

// The tests count records from zero, so they rely on the base fixture starting each test with an
// empty transcript.
class CadOutputTest : public gridora::testing::MachineTest {};

// A user who notes every box and presses the given button.
class ScriptedUser : public plat::UserDriver {
 public:
  // The button to press is fixed at construction, so every box this user sees gets the same
  // answer.
  explicit ScriptedUser(int press) : press_(press) {}
  // Keeps a copy of each box before answering. The caller may still return its own result, as
  // ABoxHasOnlyOkWhateverTheUserTries shows.
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    seen.push_back(box);
    return press_;
  }
  std::vector<plat::MessageBoxRecord> seen;

 private:
  int press_;
};

// One expected transcript record. The number is 0 for plain output and for a bar's opening and
// closing, and the percent for a bar update.
struct Expected {
  OutputKind kind;
  std::string text;
  int number;
};

// The size check comes first, and ASSERT returns from this helper when it fails, so the loop never
// indexes past either vector. Each field mismatch is tagged with its index.
void ExpectTranscript(const std::vector<Expected>& expected) {
  const auto& seen = Transcript();
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
    EXPECT_EQ(seen[i].number, expected[i].number) << i;
  }
}

// The transcript keeps every call in order, while each field keeps only its latest text. There are
// two prompts, so FieldText(MSG_PROMPT) gives the second. Error text keeps its trailing newline
// unchanged.
TEST_F(CadOutputTest, RecordsFieldsInOrderAndKeepsTheLastTextOfEach) {
  mdlOutput_prompt("Starting Excel...");
  // printf to MSG_MESSAGE is recorded as a Message, the same as mdlOutput_message.
  EXPECT_EQ(mdlOutput_printf(MSG_MESSAGE, "%s is loaded.", "C:\\maps\\a.gfm"), SUCCESS);
  mdlOutput_error("Unable to update. Cannot find x[y].\n");
  mdlOutput_status("busy");
  mdlOutput_command("Create table");
  mdlOutput_prompt("Enter table origin");
  mdlOutput_message("Done!");
  ExpectTranscript({
      {OutputKind::Prompt, "Starting Excel...", 0},
      {OutputKind::Message, "C:\\maps\\a.gfm is loaded.", 0},
      {OutputKind::Error, "Unable to update. Cannot find x[y].\n", 0},
      {OutputKind::Status, "busy", 0},
      {OutputKind::Command, "Create table", 0},
      {OutputKind::Prompt, "Enter table origin", 0},
      {OutputKind::Message, "Done!", 0},
  });
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "Enter table origin");
  EXPECT_EQ(plat::cad::FieldText(MSG_MESSAGE), "Done!");
  EXPECT_EQ(plat::cad::FieldText(MSG_ERROR), "Unable to update. Cannot find x[y].\n");
}

TEST_F(CadOutputTest, PrintfWritesTheFieldItNamesAndRejectsBadFields) {
  // The format is expanded as printf does it: "%d%%" with 60 gives "60%".
  EXPECT_EQ(mdlOutput_printf(MSG_PROMPT, "%d%%", 60), SUCCESS);
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "60%");
  // A status text carrying a "%" is passed as an argument, never as the format.
  EXPECT_EQ(mdlOutput_printf(MSG_MESSAGE, "%s", "100% %s done"), SUCCESS);
  EXPECT_EQ(plat::cad::FieldText(MSG_MESSAGE), "100% %s done");
  // 5000 characters checks that the formatted text is not cut at some fixed buffer length.
  const std::string longText(5000, 'x');
  EXPECT_EQ(mdlOutput_printf(MSG_STATUS, "%s", longText.c_str()), SUCCESS);
  EXPECT_EQ(plat::cad::FieldText(MSG_STATUS), longText);
  // Field 6, field -1 and a null format all return ERROR and record nothing. Only the three
  // successful calls are left in the transcript.
  EXPECT_EQ(mdlOutput_printf(6, "%s", "lost"), ERROR);
  EXPECT_EQ(mdlOutput_printf(-1, "%s", "lost"), ERROR);
  EXPECT_EQ(mdlOutput_printf(MSG_MESSAGE, nullptr), ERROR);
  EXPECT_EQ(Transcript().size(), 3u);
}

// Both calls are recorded as MessageCenter. Only the one with the alert flag set goes to the user,
// as an OK box with the information icon.
TEST_F(CadOutputTest, MessageCenterKeepsPriorityTextsAndAlert) {
  auto user = std::make_shared<ScriptedUser>(IDOK);
  plat::SetUserDriver(user);
  mdlOutput_messageCenter(OutputMessagePriority_Info, "ERROR !", "", true);
  mdlOutput_messageCenter(OutputMessagePriority_Info, "Raster attached", nullptr, false);
  const auto& seen = Transcript();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, OutputKind::MessageCenter);
  EXPECT_EQ(seen[0].text, "ERROR !");
  EXPECT_EQ(seen[0].number, 12);
  EXPECT_TRUE(seen[0].alert);
  EXPECT_EQ(seen[1].text, "Raster attached");
  // A null detail is recorded as an empty string.
  EXPECT_EQ(seen[1].detail, "");
  EXPECT_FALSE(seen[1].alert);
  ASSERT_EQ(user->seen.size(), 1u);  // only the alert waits for the user
  EXPECT_EQ(user->seen[0].text, "ERROR !");
  EXPECT_EQ(user->seen[0].type, MB_OK | MB_ICONINFORMATION);
}

// A bar update is recorded only when the text or the clamped percent changes. Null text keeps the
// current text, and the percent is clamped to 0..100. The trace runs 60 (recorded), null at 60
// (same), the same text at 60 (same), null at 150 giving 100 (recorded), then 100 (same). The last
// update, to new text at -5, gives 0.
TEST_F(CadOutputTest, CompletionBarLifecycle) {
  MSDialogP bar = mdlDialog_openCompletionBar("Starting Excel...");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 1);
  mdlDialog_updateCompletionBar(bar, "Starting Excel...", 60);
  mdlDialog_updateCompletionBar(bar, nullptr, 60);  // changes nothing: not recorded
  mdlDialog_updateCompletionBar(bar, "Starting Excel...", 60);
  mdlDialog_updateCompletionBar(bar, nullptr, 150);  // keeps the text, clamps
  mdlDialog_updateCompletionBar(bar, nullptr, 100);
  plat::cad::CompletionBarState state;
  ASSERT_TRUE(plat::cad::GetCompletionBar(bar, state));
  EXPECT_EQ(state.text, "Starting Excel...");
  EXPECT_EQ(state.percent, 100);
  mdlDialog_updateCompletionBar(bar, "Drawing the borders:", -5);
  // Closing records the bar's last text. The bar then no longer counts as open, and
  // GetCompletionBar fails for it.
  mdlDialog_closeCompletionBar(bar);
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
  EXPECT_FALSE(plat::cad::GetCompletionBar(bar, state));
  // A closed or null bar is ignored, as callers pass 0 for "no bar".
  mdlDialog_updateCompletionBar(bar, "late", 10);
  mdlDialog_updateCompletionBar(nullptr, "none", 10);
  mdlDialog_closeCompletionBar(bar);
  mdlDialog_closeCompletionBar(nullptr);
  ExpectTranscript({
      {OutputKind::BarOpen, "Starting Excel...", 0},
      {OutputKind::BarUpdate, "Starting Excel...", 60},
      {OutputKind::BarUpdate, "Starting Excel...", 100},
      {OutputKind::BarUpdate, "Drawing the borders:", 0},
      {OutputKind::BarClose, "Drawing the borders:", 0},
  });
}

// Each open returns a distinct handle. Closing one bar leaves the other's text and percent as they
// were.
TEST_F(CadOutputTest, TwoBarsAreIndependent) {
  MSDialogP first = mdlDialog_openCompletionBar("Parsing the borders:");
  MSDialogP second = mdlDialog_openCompletionBar("Drawing the contents:");
  ASSERT_NE(first, second);
  mdlDialog_updateCompletionBar(second, nullptr, 33);
  mdlDialog_closeCompletionBar(first);
  plat::cad::CompletionBarState state;
  ASSERT_TRUE(plat::cad::GetCompletionBar(second, state));
  EXPECT_EQ(state.text, "Drawing the contents:");
  EXPECT_EQ(state.percent, 33);
}

// Critical icon maps to MB_ICONERROR and information to MB_ICONINFORMATION, always with MB_OK. The
// advisory box's first text becomes the box caption. In the transcript that caption is stored as
// text and the message as detail.
TEST_F(CadOutputTest, BoxesAreAnsweredByTheUserAndRecorded) {
  auto user = std::make_shared<ScriptedUser>(IDOK);
  plat::SetUserDriver(user);
  EXPECT_EQ(mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, "Failed to register the Gridora.",
                                     MSGBOX_ICON_CRITICAL),
            ACTIONBUTTON_OK);
  EXPECT_EQ(mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric,
                                      "Velmora Gridora for Power Products V8i",
                                      "Failed to initialize environment.", MSGBOX_ICON_INFORMATION),
            ACTIONBUTTON_OK);
  ASSERT_EQ(user->seen.size(), 2u);
  EXPECT_EQ(user->seen[0].text, "Failed to register the Gridora.");
  EXPECT_EQ(user->seen[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(user->seen[1].caption, "Velmora Gridora for Power Products V8i");
  EXPECT_EQ(user->seen[1].text, "Failed to initialize environment.");
  EXPECT_EQ(user->seen[1].type, MB_OK | MB_ICONINFORMATION);

  const auto& seen = Transcript();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, OutputKind::MessageBox);
  EXPECT_EQ(seen[0].dialogId, -97);
  EXPECT_EQ(seen[0].text, "Failed to register the Gridora.");
  // A message box records its icon argument in the number field and the returned button in answer.
  EXPECT_EQ(seen[0].number, MSGBOX_ICON_CRITICAL);
  EXPECT_EQ(seen[0].answer, ACTIONBUTTON_OK);
  EXPECT_EQ(seen[1].kind, OutputKind::AdvisoryBox);
  EXPECT_EQ(seen[1].text, "Velmora Gridora for Power Products V8i");
  EXPECT_EQ(seen[1].detail, "Failed to initialize environment.");
}

// The user presses Cancel, but the call and the recorded answer are still OK, since the box offers
// no other button.
TEST_F(CadOutputTest, ABoxHasOnlyOkWhateverTheUserTries) {
  plat::SetUserDriver(std::make_shared<ScriptedUser>(IDCANCEL));
  EXPECT_EQ(mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, "x", MSGBOX_ICON_NONE),
            ACTIONBUTTON_OK);
  EXPECT_EQ(Transcript().back().answer, ACTIONBUTTON_OK);
}

// ResetMachine clears the transcript, the field texts and every open completion bar.
TEST_F(CadOutputTest, ResetClearsTranscriptFieldsAndBars) {
  mdlOutput_prompt("x");
  mdlDialog_openCompletionBar("y");
  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_TRUE(Transcript().empty());
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "");
  EXPECT_EQ(plat::cad::OpenCompletionBarCount(), 0);
}

// The close record carries the bar's last percent, so it reads "Reading:40" rather than 0.
TEST_F(CadOutputTest, ListenerSeesEachRecordAsItIsAppended) {
  std::vector<std::string> seen;
  std::vector<std::size_t> lengthWhenSeen;
  plat::cad::SetTranscriptListener([&](const plat::cad::OutputRecord& record) {
    seen.push_back(record.text + ":" + std::to_string(record.number));
    lengthWhenSeen.push_back(Transcript().size());
  });
  MSDialogP bar = mdlDialog_openCompletionBar("Reading");
  mdlDialog_updateCompletionBar(bar, "Reading", 40);
  mdlDialog_closeCompletionBar(bar);
  EXPECT_EQ(seen, (std::vector<std::string>{"Reading:0", "Reading:40", "Reading:40"}));
  // Live: the record is in the transcript by the time the listener runs.
  EXPECT_EQ(lengthWhenSeen, (std::vector<std::size_t>{1, 2, 3}));

  // After a reset, a new message no longer reaches the listener, so the reset also drops it.
  plat::ResetMachine(plat::CurrentMachine());
  mdlOutput_message("after reset");
  EXPECT_EQ(seen.size(), 3u);
}

// The listener may add records while it runs. Its own message triggers a second call, and both
// records keep their order. Clearing the listener with nullptr stops all further calls.
TEST_F(CadOutputTest, ListenerMayAddRecordsOfItsOwn) {
  int calls = 0;
  plat::cad::SetTranscriptListener([&](const plat::cad::OutputRecord& record) {
    ++calls;
    // Appending grows the transcript under the record being reported.
    if (record.text == "first") mdlOutput_message("echo of first");
    EXPECT_FALSE(record.text.empty());
  });
  mdlOutput_message("first");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Message),
            (std::vector<std::string>{"first", "echo of first"}));
  plat::cad::SetTranscriptListener(nullptr);
  mdlOutput_message("unheard");
  EXPECT_EQ(calls, 2);
}

}  // namespace
