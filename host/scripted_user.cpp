/*
 * Plays the user for the host on top of the platform's scripted driver. The overridden hooks for
 * modal dialogs, login dialogs, message boxes and renderings either leave the work to the base
 * driver while expectations are pending, or answer on their own. Every text printed or answered is
 * also appended to seen_. Expect searches seen_ forward from mark_ and moves mark_ past each
 * match, so a script's expectations are met in the order the texts appeared. Transcript records
 * reach Saw, which prints changed field texts once ShowFields was called and collects failure
 * texts until TakeFailures takes them.
 */
#include "host/scripted_user.h"

#include <strings.h>

#include "host/number_text.h"
#include "host/shown_failures.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/user_actions.h"
#include "platform/pw/store_dialogs.h"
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

// Names are matched first, ignoring case, so "OK" gives IDOK; any other word must read as a
// positive integer, so "0" or "-1" is refused.
bool ButtonId(const std::string& name, int& id) {
  for (const ButtonNameEntry& button : kButtons)
    if (strcasecmp(name.c_str(), button.name) == 0) return id = button.id, true;
  return ParseInteger(name, id) && id > 0;
}

// Reverse lookup of the same table; an id outside it, such as a number a script gave, reads as
// "?".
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
  // Dropping '&' turns a mnemonic caption such as "&Save" into "Save"; a missing or empty button
  // falls back to the table name, then "?".
  std::erase(text, '&');
  return text.empty() ? ButtonName(id) : text;
}

}  // namespace

std::intptr_t ScriptedUser::RunModalDialog(const char* templateName, CDialog& dialog) {
  // Without AnswerDialogsWithEnter, or while the script still has expectations queued, the base
  // driver handles the dialog, so answers told ahead win over Enter.
  if (!enterAnswers_ || HasPending()) return ScriptedUserDriver::RunModalDialog(templateName, dialog);
  const HWND window = dialog.GetSafeHwnd();
  const std::string caption = plat::WindowTextOf(window);
  try {
    // A UserActionError from either key press is swallowed, so a dialog that refuses keys still
    // reaches the forced cancel below.
    plat::PressKey(window, VK_RETURN);
    // A default button that is disabled or refuses: the user leaves the dialog.
    if (!dialog.Ended()) plat::PressKey(window, VK_ESCAPE);
  } catch (const plat::UserActionError&) {
  }
  // Closing with IDCANCEL here guarantees that Result is set before it is printed and returned.
  if (!dialog.Ended()) dialog.EndDialog(IDCANCEL);
  const std::string line = "[dialog] " + caption + " -> " + ButtonText(window, dialog.Result());
  bars_.Line(line);
  seen_.push_back(line);
  return dialog.Result();
}

// The answer joins the same queue as the other expectations, so boxes take answers in the order
// they were queued; line ties it to its script line.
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
  // An OK answer prints without a button name and any other answer names its button; the caption
  // is noted only when non-empty, and box text that says a failure is also kept as one.
  bars_.Line(BoxLine(box.caption, box.text, answer == IDOK ? nullptr : ButtonName(answer)));
  if (!box.caption.empty()) seen_.push_back(box.caption);
  seen_.push_back(box.text);
  if (SaysFailure(box.text)) {
    plat::cad::OutputRecord shown;
    shown.text = box.text;
    failures_.push_back(ShownText(shown));
  }
}

void ScriptedUser::AnswerLoginsAs(std::string user, std::string password) {
  login_.emplace(std::move(user), std::move(password));
}

bool ScriptedUser::AnswerLoginDialog(plat::pw::LoginDialog& dialog) {
  // A pending expectation, such as a login told ahead in the script, takes precedence over the
  // standing answer from AnswerLoginsAs.
  if (!login_ || HasPending()) return ScriptedUserDriver::AnswerLoginDialog(dialog);
  dialog.user = plat::Utf8ToUtf16(login_->first);
  dialog.password = plat::Utf8ToUtf16(login_->second);
  return true;
}

void ScriptedUser::SawRendering(const std::string& text) {
  std::size_t start = 0;
  // Walks the text one '\n'-terminated line at a time; each line is printed with a "drawn: "
  // prefix and noted as seen.
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    const std::string line = text.substr(start, end - start);
    bars_.Line("drawn: " + line);
    seen_.push_back(line);
  }
}

namespace {

struct FieldName {
  plat::cad::OutputKind kind;
  const char* tag;
};

// Only these five kinds are printed; PrintField does nothing for a record of any other kind.
constexpr FieldName kFields[] = {
    {plat::cad::OutputKind::Message, "[message] "},
    {plat::cad::OutputKind::Error, "[error] "},
    {plat::cad::OutputKind::Prompt, "[prompt] "},
    {plat::cad::OutputKind::Status, "[status] "},
    {plat::cad::OutputKind::MessageCenter, "[message centre] "},
};

}  // namespace

void ScriptedUser::PrintField(const plat::cad::OutputRecord& record) {
  for (const FieldName& field : kFields) {
    if (field.kind != record.kind) continue;
    std::string text = ShownText(record);
    // fieldTexts_ holds the last text of each kind, so a repeat prints nothing; an empty text is
    // still stored, so the same text shown again after a clear prints anew.
    if (text == fieldTexts_[field.kind]) return;
    fieldTexts_[field.kind] = text;
    if (text.empty()) return;  // the field was cleared
    for (char& c : text)
      if (c == '\n') c = ' ';
    bars_.Line(field.tag + text);
    return;
  }
}

void ScriptedUser::Saw(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  // Boxes were noted when they were answered.
  if (record.kind == OutputKind::MessageBox || record.kind == OutputKind::AdvisoryBox) return;
  // Field printing is opt-in, but failures and seen texts are recorded either way; text and detail
  // enter seen_ separately, so one expectation matches within one of them, not across both.
  if (showFields_) PrintField(record);
  if (ReportsFailure(record)) failures_.push_back(ShownText(record));
  if (!record.text.empty()) seen_.push_back(record.text);
  if (!record.detail.empty()) seen_.push_back(record.detail);
}

bool ScriptedUser::Expect(const std::string& text) {
  // Starting at mark_ skips texts an earlier expectation already found; a miss leaves mark_ where
  // it was.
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
