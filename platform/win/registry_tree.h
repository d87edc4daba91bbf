#pragma once
// The registry's keys and values in memory, shared by the registry calls and
// the registry file reader and writer. Private to the platform.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // Each value's index by its name in lower case: a key of thousands of
  // values (the multi-table list's saved items) is set and searched in
  // constant time. Kept by SetValue and RemoveValue, the only writers.
  std::unordered_map<std::string, std::size_t> valueIndex;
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

// The desktop's limits on a key: its name has at most 255 characters, and the
// tree is at most 512 levels deep below a hive.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;

// Levels between a key and its hive's root (0 for the root).
std::size_t DepthOf(const Key* key);
// True when a key name is within kMaxKeyNameLength characters.
bool KeyNameFits(std::string_view name);

// Splits a key path at backslashes; a trailing backslash is allowed. False for
// an empty component elsewhere.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& parts);

// Writes the hives to `path` (plat::SaveWholeFile). Empty when written, else
// why not.
std::string SaveHives(const Hives& hives, const std::string& path);

struct LoadedHives {
  Hives hives;
  std::string error;  // why the file could not be read; empty when it was, or is missing
};

// Reads the hives from `path`. A missing file gives empty hives. A damaged one
// is reported on stderr, moved aside under a name no earlier copy has, and
// gives empty hives too. One that cannot be read, or not be moved aside,
// gives empty hives and the error.
LoadedHives LoadHives(const std::string& path);

}  // namespace plat::registry
