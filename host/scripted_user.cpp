#include "host/scripted_user.h"

#include <strings.h>

#include "host/number_text.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/user_actions.h"
#include "platform/win/messages.h"
#include "platform/win/msgbox.h"
#include "platform/win/windows.h"

namespace gridora::host {
namespace {

struct ButtonNameEntry {
  const char* name;
  int id;
};

constexpr ButtonNameEntry kButtons[] = {
    {"ok", IDOK}, {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
    {"ignore", IDIGNORE}, {"yes", IDYES}, {"no", IDNO},
};

}  // namespace

bool ButtonId(const std::string& name, int& id) {
  for (const ButtonNameEntry& button : kButtons)
    if (strcasecmp(name.c_str(), button.name) == 0) return id = button.id, true;
  return ParseInteger(name, id) && id > 0;
}

const char* ButtonName(int id) {
  for (const ButtonNameEntry& button : kButtons)
    if (button.id == id) return button.name;
  return "?";
}

namespace {

// The button that ended a dialog, by its text (without "&"), else its name.
std::string ButtonText(HWND dialog, int id) {
  std::string text;
  if (HWND button = GetDlgItem(dialog, id)) text = plat::WindowTextOf(button);
  std::erase(text, '&');
  return text.empty() ? ButtonName(id) : text;
}

}  // namespace

std::intptr_t ScriptedUser::RunModalDialog(const char* templateName, CDialog& dialog) {
  if (!enterAnswers_ || HasPending()) return ScriptedUserDriver::RunModalDialog(templateName, dialog);
  const HWND window = dialog.GetSafeHwnd();
  const std::string caption = plat::WindowTextOf(window);
  try {
    plat::PressKey(window, VK_RETURN);
    // A default button that is disabled or refuses: the user leaves the dialog.
    if (!dialog.Ended()) plat::PressKey(window, VK_ESCAPE);
  } catch (const plat::UserActionError&) {
  }
  if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
  const std::string line = "[dialog] " + caption + " -> " + ButtonText(window, dialog.Result());
  bars_.Line(line);
  seen_.push_back(line);
  return dialog.Result();
}

void ScriptedUser::QueueAnswer(int id, int line) {
  plat::Expectation answer = plat::BoxExpectation(id);
  answer.line = line;
  ExpectModal(answer);
}

void ScriptedUser::Print(const std::string& line) {
  bars_.Line(line);
  seen_.push_back(line);
}

void ScriptedUser::SawMessageBox(const plat::MessageBoxRecord& box, int answer) {
  bars_.Line(BoxLine(box.caption, box.text, answer == IDOK ? nullptr : ButtonName(answer)));
  if (!box.caption.empty()) seen_.push_back(box.caption);
  seen_.push_back(box.text);
}

void ScriptedUser::SawRendering(const std::string& text) {
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    bars_.Line("drawn: " + line);
    seen_.push_back(line);
  }
}

void ScriptedUser::Saw(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  // Boxes were noted when they were answered.
  if (record.kind == OutputKind::MessageBox || record.kind == OutputKind::AdvisoryBox) return;
  if (!record.text.empty()) seen_.push_back(record.text);
  if (!record.detail.empty()) seen_.push_back(record.detail);
}

bool ScriptedUser::Expect(const std::string& text) {
  for (std::size_t i = mark_; i < seen_.size(); ++i) {
    if (seen_[i].find(text) == std::string::npos) continue;
    // The next expectation looks after this text, so several texts one
    // action showed can be expected in their order.
    mark_ = i + 1;
    return true;
  }
  return false;
}

std::vector<std::string> ScriptedUser::SeenSinceMark() const {
  return {seen_.begin() + static_cast<std::ptrdiff_t>(mark_), seen_.end()};
}

}  // namespace gridora::host
