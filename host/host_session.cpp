#include "host/host_session.h"

#include <unistd.h>

#include "host/addin_registration.h"
#include "host/host_component.h"
#include "host/host_machine.h"
#include "platform/cad/cad_host.h"
#include "platform/cad/transcript.h"
#include "platform/excel/excel_application.h"
#include "platform/win/messages.h"

namespace gridora::host {

HostSession::HostSession(const std::string& machineDir)
    : bars_(stdout, isatty(STDOUT_FILENO) != 0), user_(std::make_shared<ScriptedUser>(bars_)) {
  StartMachine(machineDir);
  // A machine start forgets the driver and the listener: set them after it.
  plat::SetUserDriver(user_);
  plat::cad::SetTranscriptListener([this](const plat::cad::OutputRecord& record) {
    bars_.OnRecord(record);
    user_->Saw(record);
  });
}

HostSession::~HostSession() {
  // The desktop ends with the command; so does an Excel the user left open.
  plat::EndRunningExcels();
  if (cadLibrary_) plat::cad::UnloadApplication(cadLibrary_);
  plat::cad::SetTranscriptListener(nullptr);
  plat::SetUserDriver(nullptr);
}

void HostSession::StartDesktop() {
  InstallAddin();
  InstallComponent();
  RecordInstallPath();
  cadLibrary_ = LoadCadLibrary();
  CompleteAddinRegistration();
  keyins_.Define(cadLibrary_);
}

void Pump() { plat::PumpMessages(); }

}  // namespace gridora::host
