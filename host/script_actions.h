#pragma once
// What each script command does, as the user at the desktop would. Paths in a
// script are host paths, relative ones taken from the script's folder.
#include <string>

#include "host/excel_user.h"
#include "host/host_session.h"
#include "host/script_reader.h"

namespace gridora::host {

class ScriptActions {
 public:
  ScriptActions(HostSession& session, std::string scriptFolder)
      : session_(session), folder_(std::move(scriptFolder)) {}
  // Runs one command; throws HostError saying what failed.
  void Run(const ScriptCommand& command);

 private:
  // A script's path as a host path.
  std::string PathOf(const std::string& scriptPath) const;
  void RunExcel(const ScriptCommand& command);
  void RunSelect(const ScriptCommand& command);
  void Answer(const std::string& button);
  void Expect(const std::string& text);

  HostSession& session_;
  std::string folder_;
  ExcelUser excel_;
};

}  // namespace gridora::host
