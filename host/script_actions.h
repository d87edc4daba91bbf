#pragma once
// What each script command does, as the user at the desktop would. Paths in a
// script are host paths, relative ones taken from the script's folder.
#include <map>
#include <string>
#include <vector>

#include "host/drawing_lock.h"
#include "host/excel_user.h"
#include "host/host_session.h"
#include "host/script_reader.h"
#include "platform/dialogs/scripted_driver.h"

namespace gridora::host {

class ScriptActions {
 public:
  ScriptActions(HostSession& session, std::string scriptFolder)
      : session_(session), folder_(std::move(scriptFolder)) {}
  // Runs one command; throws HostError saying what failed.
  void Run(const ScriptCommand& command);
  // Runs one command as a script line: then delivers the posted messages;
  // a failure of the user's (also one the program caught and went past)
  // throws HostError.
  void Perform(const ScriptCommand& command);
  // At the script's end: throws HostError for what was told ahead and never
  // came, and for a command left waiting for the user's input.
  void Finish();

  // A failure the system reported while a line ran.
  struct ReportedFailure {
    int line = 0;
    std::string text;
  };
  // The failures reported so far that no `expect` of the script named: each
  // ended a command, so the script did not do its work.
  const std::vector<ReportedFailure>& Failures() const { return failures_; }

 private:
  // A script's path as a host path.
  std::string PathOf(const std::string& scriptPath) const;
  void RunExcel(const ScriptCommand& command);
  void RunSelect(const ScriptCommand& command);
  void DefineCfgVar(const std::string& name, const std::string& value);
  void Answer(const std::string& button, int line);
  void Expect(const std::string& text);
  // The drawing a line opens or makes is held until another is (drawing_lock.h).
  void HoldDrawing(const std::string& hostPath);
  void SaveDrawing(const std::string& hostPath);
  // Notes the failures shown since the last call, at the line that runs.
  void CollectFailures();
  // Prints the shell requests made since the last call, as "[shell] VERB
  // FILE [PARAMETERS]" (with "-> not found" when the shell would fail).
  void ReportShellRequests();
  // The store password of `user`, asked for once a run (password_prompt.h).
  std::string PasswordOf(const std::string& user);
  // What the user will meet (dialog, file, folder, menu, answer), as the
  // platform's scripted user takes it.
  plat::Expectation ExpectationOf(const ScriptCommand& command);
  // One line of a dialog block.
  plat::UserAction ActionOf(const ScriptCommand& command);

  HostSession& session_;
  std::string folder_;
  ExcelUser excel_;
  DrawingLock drawingLock_;
  std::map<std::string, std::string> passwords_;  // by user name in lower case
  std::size_t shellRequestsShown_ = 0;
  int line_ = 0;  // the line that runs
  std::vector<ReportedFailure> failures_;
};

}  // namespace gridora::host
