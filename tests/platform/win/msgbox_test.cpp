/*
 * Tests the simulated MessageBox: with no user driver, each box is answered as if Enter pressed
 * its default button, and every box shown is recorded with its owner, caption, text, type and
 * answer. ScriptedBoxUser stands in for a user, answering boxes from a queue of button ids in
 * order and keeping each box's text. An answer the box has no button for falls back to the default
 * button and prints "not a button" to stderr. ResetMachine removes an installed driver.
 */
#include "platform/win/msgbox.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/support/machine_fixture.h"

namespace {

using MessageBoxTest = gridora::testing::MachineTest;

// Presses the scripted buttons in turn.
class ScriptedBoxUser : public plat::UserDriver {
 public:
  explicit ScriptedBoxUser(std::deque<int> answers) : answers_(std::move(answers)) {}
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    seen.push_back(box.text);
    // Each box takes one scripted answer, so a test must script at least as many answers as the
    // boxes it shows.
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::vector<std::string> seen;

 private:
  std::deque<int> answers_;
};

TEST_F(MessageBoxTest, EnterPressesTheDefaultButton) {
  struct Case { UINT type; int answer; };
  // MB_DEFBUTTONn counts from the first button of the set, so YESNOCANCEL with DEFBUTTON3 gives
  // IDCANCEL. MB_HELP adds Help after OK, so DEFBUTTON2 then gives IDHELP.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON4, IDYES},  // no fourth button: the first
      {MB_OK | MB_HELP | MB_DEFBUTTON2, IDHELP},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBox(nullptr, "t", "c", c.type), c.answer) << std::hex << c.type;
}

TEST_F(MessageBoxTest, RecordsEveryBox) {
  // An arbitrary value; it is only stored and compared.
  HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x40));
  MessageBox(owner, "Auto-Update is enabled.", "Velmora Gridora", MB_OK | MB_ICONINFORMATION);
  // A null caption is recorded as "Error".
  MessageBox(nullptr, "Failed", nullptr, MB_ICONERROR);
  // AfxMessageBox takes its caption from the name set here and shows no owner.
  plat::SetAfxAppName("qnGridoraV8i");
  AfxMessageBox("From the class library", MB_YESNO);

  const auto& boxes = plat::MessageBoxes();
  // The boxes are recorded in the order they were shown, and the AfxMessageBox call counts too.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].caption, "Velmora Gridora");
  EXPECT_EQ(boxes[0].text, "Auto-Update is enabled.");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(boxes[0].answer, IDOK);
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_EQ(boxes[2].caption, "qnGridoraV8i");
  EXPECT_EQ(boxes[2].owner, nullptr);
  EXPECT_EQ(boxes[2].answer, IDYES);

  plat::ClearMessageBoxes();
  EXPECT_TRUE(plat::MessageBoxes().empty());
}

TEST_F(MessageBoxTest, AnInstalledDriverAnswersUntilReset) {
  auto user = std::make_shared<ScriptedBoxUser>(std::deque<int>{IDNO, IDRETRY});
  // Shared so the test can still read the driver's seen texts after installing it.
  plat::SetUserDriver(user);
  EXPECT_EQ(MessageBox(nullptr, "Save?", "c", MB_YESNO), IDNO);
  // A button the box does not have: the default button instead, never a bogus answer.
  testing::internal::CaptureStderr();
  // IDRETRY is not a button of OK/Cancel, so the default second button, Cancel, is both returned
  // and recorded.
  EXPECT_EQ(MessageBox(nullptr, "Sure?", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a button"), std::string::npos);
  EXPECT_EQ(user->seen, (std::vector<std::string>{"Save?", "Sure?"}));
  EXPECT_EQ(plat::MessageBoxes().back().answer, IDCANCEL);

  // The reset drops the driver, so the next box gets its default answer and the driver sees no
  // more texts.
  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_EQ(MessageBox(nullptr, "again", "c", MB_YESNO), IDYES);
  EXPECT_EQ(user->seen.size(), 2u);
}

}  // namespace
