#pragma once
// Reading and writing the Office keys Excel consults (add-in keys, the
// disabled items, the options), over the registry calls. Failures read as
// missing values: Excel goes on without what it cannot read.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/win/registry.h"

namespace plat::office {

struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Subkey names of a key, in the registry's order; empty when it is missing.
std::vector<std::string> SubkeyNames(HKEY root, const std::string& path);
// All values of a key, in the registry's order; empty when it is missing.
std::vector<RegistryValue> Values(HKEY root, const std::string& path);
std::optional<DWORD> ReadDword(HKEY root, const std::string& path, const char* name);
std::optional<std::string> ReadText(HKEY root, const std::string& path, const char* name);
// Creates the key when missing. False when the registry refused.
bool WriteValue(HKEY root, const std::string& path, const char* name, DWORD type, const std::vector<BYTE>& data);
bool WriteDword(HKEY root, const std::string& path, const char* name, DWORD value);

}  // namespace plat::office
