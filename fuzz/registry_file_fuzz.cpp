// fuzz-links:
// Reads arbitrary registry files. Whatever the reader accepts must be written
// back in a form it accepts again; nothing may crash or be half loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "platform/win/registry.h"

namespace {

// The registry file is read when the machine starts.
void Start() { gridora::fuzz::ResetMachine(/*persistentRegistry=*/true); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::string path = plat::RegistryFilePath();
  const std::string damaged = path + ".damaged";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::remove(damaged.c_str());
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  Start();
  if (std::filesystem::exists(damaged)) return 0;  // rejected as a whole: fine
  // Accepted: force a rewrite and read it again; it must not be damaged now.
  const DWORD one = 1;
  RegSetValueEx(HKEY_CURRENT_USER, "fuzz", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  if (RegFlushKey(HKEY_CURRENT_USER) != ERROR_SUCCESS) std::abort();
  Start();
  if (std::filesystem::exists(damaged)) std::abort();
  return 0;
}
