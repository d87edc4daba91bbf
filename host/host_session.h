#pragma once
// One run of the host: the machine, the user it plays, what it prints, and
// once the desktop is started, the CAD host with the CAD library loaded and
// its key-ins defined.
#include <memory>
#include <string>

#include "host/keyins.h"
#include "host/progress_bars.h"
#include "host/scripted_user.h"

namespace gridora::host {

class HostSession {
 public:
  // Starts the machine (see StartMachine); nothing is loaded yet.
  explicit HostSession(const std::string& machineDir);
  // Unloads the CAD library (its Excel session ends with it).
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Installs the add-in and the document-management component, records the
  // installation folder, starts the CAD host, loads the CAD library and
  // defines its key-ins.
  void StartDesktop();

  const KeyinTable& Keyins() const { return keyins_; }
  ScriptedUser& User() { return *user_; }

 private:
  ProgressBars bars_;
  std::shared_ptr<ScriptedUser> user_;
  KeyinTable keyins_;
  HMODULE cadLibrary_ = nullptr;
};

// Delivers the posted messages (what the desktop does between two user actions).
void Pump();

}  // namespace gridora::host
