#pragma once
// The registry's keys and values in memory, shared by the registry calls and
// the registry file reader and writer. Private to the platform.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"

namespace plat::registry {

struct Value {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::string name;
  Key* parent = nullptr;
  bool deleted = false;
  std::vector<Value> values;                  // in the order first set
  std::vector<std::shared_ptr<Key>> subkeys;  // by name, case-insensitively

  Key* FindSubkey(std::string_view subkeyName) const;
  // The subkey of that name, made when missing; `created` tells which.
  Key* AddSubkey(std::string_view subkeyName, bool* created = nullptr);
  Value* FindValue(std::string_view valueName);
  void SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data);
  bool RemoveValue(std::string_view valueName);
  // Detaches the subkey and marks it, and everything below, deleted.
  void RemoveSubkey(Key* subkey);
};

// The two stored hives.
struct Hives {
  std::shared_ptr<Key> localMachine = std::make_shared<Key>();
  std::shared_ptr<Key> currentUser = std::make_shared<Key>();
};

// Splits a key path at backslashes; a trailing backslash is allowed. False for
// an empty component elsewhere.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& parts);

// Writes the hives to `path` through a temporary file; false (and a line on
// stderr) when it cannot.
bool SaveHives(const Hives& hives, const std::string& path);

// Reads the hives from `path`. A missing file gives empty hives; a damaged one
// is reported on stderr, moved aside, and gives empty hives too.
Hives LoadHives(const std::string& path);

}  // namespace plat::registry
