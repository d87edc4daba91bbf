/*
 * Prepares the persistent machine the host runs on and installs the build's libraries into it.
 * StartMachine resolves and creates the drive-C: folder, locks it, and then resets the platform
 * machine with its registry kept in a file. InstallFolder gives the Windows form of this program's
 * own folder, and the recorded path and the CAD library load both rely on it. InstallAddin copies
 * the add-in into the add-ins folder only when its bytes differ, and SaveMachineRegistry flushes
 * registry changes to the file.
 */
#include "host/host_machine.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "host/host_error.h"
#include "host/machine_lock.h"
#include "platform/cad/cad_host.h"
#include "platform/core/machine.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace gridora::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInstalledProductKey = "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora";
constexpr const char* kPathValue = "Path";
constexpr const char* kAddinFolder = "C:\\ProgramData\\Microsoft\\AddIns";
constexpr const char* kAddinLibrary = "qnGridoraV8i.so";
// The CAD library looks for the add-in by its Windows file name.
constexpr const char* kInstalledAddinName = "qnGridoraV8i.dll";
constexpr const char* kCadLibrary = "qnlGridora.dll";
constexpr const char* kInitEntry = "InitApplicationDll";

// The folder comes from the /proc/self/exe link, so it is the running binary's folder, not the
// current directory.
fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) throw HostError("cannot find the program's own folder: " + error.message());
  return program.parent_path();
}

// Converts a Windows path to this computer's form; a path with no host form throws, naming the
// Windows path.
std::string HostPathOf(const std::string& windowsPath) {
  std::string host;
  if (!plat::HostPathFromWindows(windowsPath, host)) throw HostError("no host path for " + windowsPath);
  return host;
}

// Whether `installed` is a regular file holding exactly the bytes of `source`.
bool SameContent(const fs::path& source, const fs::path& installed) {
  std::error_code error;
  // symlink_status makes a symlink at the target count as different, so it is replaced by a
  // regular copy.
  if (!fs::is_regular_file(fs::symlink_status(installed, error))) return false;
  // Comparing sizes first skips reading both files when the lengths already differ.
  if (fs::file_size(source, error) != fs::file_size(installed, error) || error) return false;
  std::ifstream a(source, std::ios::binary);
  std::ifstream b(installed, std::ios::binary);
  // A block at a time: byte by byte through stream iterators, comparing the
  // add-in (tens of megabytes in the sanitizer build) was half of each start.
  std::vector<char> blockA(64 * 1024), blockB(64 * 1024);
  // The loop ends when either stream hits end of file; gcount limits the comparison to the bytes
  // actually read, so a short last block is compared correctly.
  while (a && b) {
    a.read(blockA.data(), static_cast<std::streamsize>(blockA.size()));
    b.read(blockB.data(), static_cast<std::streamsize>(blockB.size()));
    if (a.gcount() != b.gcount() || !std::equal(blockA.begin(), blockA.begin() + a.gcount(), blockB.begin()))
      return false;
  }
  // Both streams reaching end of file together means equal lengths and equal bytes throughout.
  return a.eof() && b.eof();
}

}  // namespace

void StartMachine(const std::string& machineDir) {
  plat::MachineOptions options;
  options.persistentRegistry = true;
  // A relative --machine folder is resolved against the current directory, so "m/../box" run from
  // /home/u becomes /home/u/box.
  if (!machineDir.empty()) options.cDriveFolder = fs::absolute(machineDir).lexically_normal().string();
  std::error_code error;
  const std::string folder = options.cDriveFolder.empty() ? plat::CDriveFolder() : options.cDriveFolder;
  if (folder.empty()) throw HostError("no folder for the machine: give --machine FOLDER or set HOME");
  // The error from create_directories is not checked here; the is_directory test decides, so an
  // existing folder passes.
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder)) throw HostError(folder + ": cannot make the machine's drive C:");
  // The lock is taken before ResetMachine, so the registry file is read only after any other
  // command on this folder has ended.
  LockMachineFolder(folder);
  plat::ResetMachine(options);
  if (const std::string& unreadable = plat::RegistryFileError(); !unreadable.empty())
    throw HostError(unreadable + " (nothing was changed)");
}

void SaveMachineRegistry() {
  // Flushing HKEY_LOCAL_MACHINE is what writes this command's registry changes to the machine's
  // registry file.
  if (RegFlushKey(HKEY_LOCAL_MACHINE) != ERROR_SUCCESS)
    throw HostError("the registry changes of this command could not be saved in " + plat::RegistryFilePath());
}

std::string InstallFolder() { return plat::WindowsPathFromHost(ProgramFolder().string()); }

void InstallAddin() {
  const fs::path source = ProgramFolder() / kAddinLibrary;
  const fs::path folder = HostPathOf(kAddinFolder);
  const fs::path target = folder / kInstalledAddinName;
  std::error_code error;
  fs::create_directories(folder, error);
  // By content, not by date: a file that differs from the build's own (a
  // newer one planted there included) is replaced, through a new name that
  // is then renamed over it.
  if (SameContent(source, target)) return;
  // The process id keeps the staging name apart from other processes' names, and a leftover from
  // an earlier run with the same id is removed first.
  const fs::path staged = target.string() + ".installing-" + std::to_string(getpid());
  fs::remove(staged, error);
  fs::copy_file(source, staged, fs::copy_options::overwrite_existing, error);
  // The rename replaces the target in one step, so a reader sees either the old add-in or the new
  // one, never a partial copy.
  if (!error) fs::rename(staged, target, error);
  // Any failure removes the staged copy before throwing, so no half-copied file stays beside the
  // add-in.
  if (error) {
    std::error_code ignored;
    fs::remove(staged, ignored);
    throw HostError("cannot install " + source.string() + " in " + kAddinFolder + ": " + error.message());
  }
}

void RecordInstallPath() {
  HKEY key = nullptr;
  const std::string folder = InstallFolder();
  LSTATUS status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, kInstalledProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    // The size counts the terminating zero, as REG_SZ data carries it.
    status = RegSetValueEx(key, kPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
  }
  if (status != ERROR_SUCCESS)
    throw HostError("cannot record the installation folder (registry error " + std::to_string(status) + ")");
}

HMODULE LoadCadLibrary() {
  // The CAD host is started before LoadApplication loads the library into it.
  plat::cad::StartCadHost();
  const std::string path = InstallFolder() + "\\" + kCadLibrary;
  HMODULE module = plat::cad::LoadApplication(path);
  if (module) return module;
  // Tell a library that does not load from one that is no application.
  HMODULE probe = LoadLibrary(path.c_str());
  if (!probe) throw HostError("cannot load " + path + ": " + plat::LastModuleLoadError());
  // The probe only chooses between the two messages, so it is freed at once.
  FreeLibrary(probe);
  throw HostError("cannot load " + path + ": it has no entry point " + kInitEntry);
}

// A relative path is made absolute and normalised first, so "a/../b.dgn" run from /home/u is
// translated as /home/u/b.dgn.
std::string WindowsPath(const std::string& hostPath) {
  return plat::WindowsPathFromHost(fs::absolute(hostPath).lexically_normal().string());
}

}  // namespace gridora::host
