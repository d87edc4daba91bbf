#pragma once
// The persistent machine the host runs on, and the installation of the
// libraries into it as their installer would leave them: the add-in library in
// the common add-ins folder, the installation folder in the registry, the CAD
// library loaded by the CAD host from the installation folder.
#include <string>

#include "platform/core/wintypes.h"

namespace gridora::host {

// Starts the machine with drive C: in `machineDir` (a host folder, made when
// missing; empty: the default below the user's data folder) and the registry
// kept in a file on C:, so drawings, options and links outlive one run. The
// folder is locked for the rest of the process (machine_lock.h). Throws
// HostError, having changed nothing, when the registry file cannot be read.
void StartMachine(const std::string& machineDir);

// Writes the registry's changes to its file (nothing when there are none).
// The host calls it when a command ends, and after each command of a script.
// Throws HostError when the file cannot be written.
void SaveMachineRegistry();

// The installation folder: the folder of this program, where the build puts
// the libraries (Windows form, no trailing backslash).
std::string InstallFolder();

// Copies qnGridoraV8i into C:\ProgramData\Microsoft\AddIns\ when it is missing
// there or older than the built one; the CAD library registers it from there.
void InstallAddin();

// Records the installation folder as "Path" of the machine's product key.
void RecordInstallPath();

// Starts the CAD host and loads qnlGridora from the installation folder by
// path. Throws HostError when it cannot be loaded.
HMODULE LoadCadLibrary();

// The Windows form of a host path (relative to the current folder of this
// program when relative).
std::string WindowsPath(const std::string& hostPath);

}  // namespace gridora::host
