/*
 * Reads the "Path" value of the product's machine key into a fixed buffer and accepts only string
 * types. A backslash is added to the end so that file names can be appended directly.
 */
#include "common/install_path.h"

#include <cstring>

#include "platform/win/registry.h"

namespace {

constexpr const char* kPathValue = "Path";
constexpr DWORD kPathBufferSize = 260;

}  // namespace

std::string GetInstallPath() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  // The buffer has one byte more than the size passed, so a value stored without a terminating
  // zero still ends in zero.
  char buffer[kPathBufferSize + 1] = {};
  DWORD size = kPathBufferSize;
  DWORD type = REG_NONE;
  const LSTATUS status = RegQueryValueEx(key, kPathValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  // strnlen stops at the size the query returned.
  std::string path(buffer, strnlen(buffer, size));
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}
