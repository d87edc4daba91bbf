#pragma once
// The user as the host plays them: the scripted user of the platform
// (platform/dialogs/scripted_driver.h), answering what the script told ahead,
// that also prints every box and rendering and notes what was shown so a
// script can expect it. Built-in dialogs are cancelled, as the default user
// does; a modal dialog without an expectation fails a script, or is answered
// with Enter where no script runs (AnswerDialogsWithEnter).
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "host/progress_bars.h"
#include "platform/cad/transcript.h"
#include "platform/dialogs/scripted_driver.h"

namespace gridora::host {

// The id of a button by its name (ok, cancel, abort, retry, ignore, yes, no;
// case ignored) or number; false for anything else.
bool ButtonId(const std::string& name, int& id);
const char* ButtonName(int id);

class ScriptedUser : public plat::ScriptedUserDriver {
 public:
  explicit ScriptedUser(ProgressBars& bars) : bars_(bars) {}

  // Called with each transcript record (texts a script may expect).
  void Saw(const plat::cad::OutputRecord& record);
  // Every store login dialog nobody told ahead is answered with OK as this
  // user and password, the datasource as prefilled.
  void AnswerLoginsAs(std::string user, std::string password);
  bool AnswerLoginDialog(plat::pw::LoginDialog& dialog) override;

  // From now on the texts of the CAD host's message, error, prompt and status
  // fields and its message centre are printed as they are shown, "[error]
  // TEXT" and so on (a field shown again with the same text prints nothing).
  void ShowFields() { showFields_ = true; }

  // The texts shown since the last call that report a failure (boxes of any
  // process, and the CAD host's fields: shown_failures.h).
  std::vector<std::string> TakeFailures() { return std::exchange(failures_, {}); }

  // Prints a line of the host's own (a listing a script asked for) and notes
  // it as shown, so a script can expect it.
  void Print(const std::string& line);

  // From now on a modal dialog or sheet nobody told of is answered as a
  // user pressing Enter would (its default button, else Escape) and printed
  // with the button, "[dialog] CAPTION -> BUTTON", as boxes are: for the
  // commands that run without a script.
  void AnswerDialogsWithEnter() { enterAnswers_ = true; }

  // The next box gets this answer (in order with the other expectations).
  void QueueAnswer(int id, int line = 0);
  // Whether `text` was shown (as part of a text) after what the last met
  // expectation found; a met expectation moves past the text it found.
  bool Expect(const std::string& text);
  // The texts an expectation would look through now, for a message.
  std::vector<std::string> SeenSinceMark() const;

 protected:
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override;
  void SawMessageBox(const plat::MessageBoxRecord& box, int answer) override;
  void SawRendering(const std::string& text) override;

 private:
  void PrintField(const plat::cad::OutputRecord& record);

  ProgressBars& bars_;
  bool showFields_ = false;
  std::optional<std::pair<std::string, std::string>> login_;  // user, password
  std::map<plat::cad::OutputKind, std::string> fieldTexts_;  // the last printed of each field
  std::vector<std::string> seen_;
  std::vector<std::string> failures_;
  std::size_t mark_ = 0;
  bool enterAnswers_ = false;
};

}  // namespace gridora::host
