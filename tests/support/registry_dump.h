#pragma once
// The whole of a registry key as text, subkeys and values in their order,
// so a test can show that an operation left the registry exactly as it was.
#include <string>
#include <vector>

#include "platform/win/registry.h"

namespace gridora::testing {

inline void DumpKey(HKEY key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    DWORD nameLength = sizeof name;
    DWORD type = 0;
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    if (RegEnumValue(key, index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
    out += std::string(name) + "=" + std::to_string(type) + ":" +
           std::string(reinterpret_cast<const char*>(data.data()), size) + "\n";
  }
  for (DWORD index = 0;; ++index) {
    char name[256] = {};
    DWORD nameLength = sizeof name;
    if (RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY subkey = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
    DumpKey(subkey, path + "\\" + name, out);
    RegCloseKey(subkey);
  }
}

// Every subkey and value below root\path; "" when the key is missing.
inline std::string RegistryDump(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string out;
  DumpKey(key, path, out);
  RegCloseKey(key);
  return out;
}

}  // namespace gridora::testing
