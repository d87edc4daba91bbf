#pragma once
// The user as the host plays them: answers the next box as a script said
// (else presses its default button), prints every box, and notes what was
// shown so a script can expect it. Modal dialogs and built-in dialogs are
// cancelled, as the default user does.
#include <deque>
#include <string>
#include <vector>

#include "host/progress_bars.h"
#include "platform/cad/transcript.h"
#include "platform/dialogs/user_driver.h"

namespace gridora::host {

// The id of a button by its name (ok, cancel, abort, retry, ignore, yes, no;
// case ignored) or number; false for anything else.
bool ButtonId(const std::string& name, int& id);
const char* ButtonName(int id);

class ScriptedUser : public plat::UserDriver {
 public:
  explicit ScriptedUser(ProgressBars& bars) : bars_(bars) {}

  int AnswerMessageBox(const plat::MessageBoxRecord& box) override;
  // Called with each transcript record (texts a script may expect).
  void Saw(const plat::cad::OutputRecord& record);

  // The next box gets this answer.
  void QueueAnswer(int id) { answers_.push_back(id); }
  // Whether `text` was shown (as part of a text) after what the last met
  // expectation found; a met expectation moves past the text it found.
  bool Expect(const std::string& text);
  // The texts an expectation would look through now, for a message.
  std::vector<std::string> SeenSinceMark() const;

 private:
  ProgressBars& bars_;
  std::deque<int> answers_;
  std::vector<std::string> seen_;
  std::size_t mark_ = 0;
};

}  // namespace gridora::host
