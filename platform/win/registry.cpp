/*
 * Implements the Reg* calls over an in-memory tree of keys held in one RegistryState, which each
 * machine reset rebuilds, optionally from the registry file. A handle is either one of the three
 * predefined keys, resolved afresh on every call (through this process's override when one is
 * set), or a number from NewHandle that maps to a shared_ptr to the key plus the access asked for
 * at open. Resolve turns either kind into a key, and ResolveFor also checks the access a call
 * needs. Each call first consults the test-injected failure for its operation. Changes only mark
 * the state unsaved, and RegFlushKey writes the whole file when the registry is persistent.
 */
#include "platform/win/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/processes.h"
#include "platform/win/registry_tree.h"

using plat::registry::Key;
using plat::registry::Value;

namespace {

// nextHandle is not reset with the machine, so a handle number is never given twice in the
// program's run, and a closed number cannot name a later key.
constexpr std::uintptr_t kFirstKeyHandle = 0x1000;
constexpr std::uintptr_t kKeyHandleStep = 4;
constexpr const char* kSoftware = "SOFTWARE";
constexpr const char* kClasses = "Classes";
constexpr const char* kUserSoftware = "Software";

struct OpenKey {
  std::shared_ptr<Key> key;
  REGSAM access = 0;
};

// The open keys by handle number. Numbers only grow, so appending keeps the
// list sorted; few keys are open at once, so closing one moves little. (A map
// spent a node on every open: the add-in opens three keys a cell.)
class OpenHandles {
 public:
  void Clear() { open_.clear(); }
  void Add(std::uintptr_t id, OpenKey key) { open_.push_back({id, std::move(key)}); }
  // A binary search through Place; gives null for a number that was closed or never issued.
  const OpenKey* Find(std::uintptr_t id) const {
    auto at = Place(id);
    return at != open_.end() && at->id == id ? &at->key : nullptr;
  }
  bool Remove(std::uintptr_t id) {
    auto at = Place(id);
    if (at == open_.end() || at->id != id) return false;
    open_.erase(at);
    return true;
  }

 private:
  struct Entry {
    std::uintptr_t id;
    OpenKey key;
  };
  // lower_bound needs open_ sorted by id. This holds because Add only ever receives increasing ids
  // from NewHandle.
  std::vector<Entry>::const_iterator Place(std::uintptr_t id) const {
    return std::lower_bound(open_.begin(), open_.end(), id,
                            [](const Entry& entry, std::uintptr_t n) { return entry.id < n; });
  }

  std::vector<Entry> open_;
};

struct RegistryState {
  plat::registry::Hives hives;
  OpenHandles handles;
  std::uintptr_t nextHandle = kFirstKeyHandle;
  // Maps an operation to the status its calls return, until the failures are cleared or the
  // machine is reset.
  std::map<plat::RegistryOp, LSTATUS> failures;
  // True only when the machine asked for a persistent registry and the file loaded without error.
  bool persistent = false;
  bool unsaved = false;         // changed since loaded or last flushed
  std::string fileError;        // why the registry file could not be read
  // RegOverridePredefKey, per process.
  std::map<plat::ProcessId, std::map<HKEY, std::shared_ptr<Key>>> overrides;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// Keys every machine has.
void AddStandardKeys(plat::registry::Hives& hives) {
  hives.localMachine->AddSubkey(kSoftware)->AddSubkey(kClasses);
  hives.currentUser->AddSubkey(kUserSoftware);
}

void ResetRegistry(const plat::MachineOptions& options) {
  RegistryState& state = State();
  state.handles.Clear();
  state.failures.clear();
  state.overrides.clear();
  plat::registry::LoadedHives loaded;
  if (options.persistentRegistry) loaded = plat::registry::LoadHives(plat::RegistryFilePath());
  // A file that cannot be read is never written over: the machine runs on an
  // empty registry in memory and the caller is told (RegistryFileError).
  state.fileError = std::move(loaded.error);
  state.persistent = options.persistentRegistry && state.fileError.empty();
  state.hives = std::move(loaded.hives);
  state.unsaved = false;
  // Added after the load, so a fresh registry or a failed load has these keys too.
  AddStandardKeys(state.hives);
}

// Registers the hook and also runs it once at load against the current machine's options, so the
// state is ready before the first reset.
const bool registered = [] {
  plat::RegisterResetHook(ResetRegistry);
  ResetRegistry(plat::CurrentMachine());
  return true;
}();

// A change is kept in memory until RegFlushKey writes the whole file.
void Persist() { State().unsaved = true; }

// The failure a test asked for, or ERROR_SUCCESS.
LSTATUS InjectedFailure(plat::RegistryOp op) {
  const auto& failures = State().failures;
  auto it = failures.find(op);
  return it == failures.end() ? ERROR_SUCCESS : it->second;
}

bool IsPredefined(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// Finds the shared_ptr that owns a key by scanning its parent's subkeys. A hive root has no parent
// and gives null.
std::shared_ptr<Key> SharedOf(Key* key) {
  if (!key->parent) return nullptr;
  for (const auto& sub : key->parent->subkeys)
    if (sub.get() == key) return sub;
  return nullptr;
}


// The key a predefined handle stands for in this process; null when none.
std::shared_ptr<Key> Overridden(HKEY handle) {
  auto& overrides = State().overrides;
  auto process = overrides.find(plat::CurrentProcess());
  if (process == overrides.end()) return nullptr;
  auto it = process->second.find(handle);
  // An override whose key has been deleted falls back to the normal hive.
  if (it == process->second.end() || it->second->deleted) return nullptr;
  return it->second;
}

std::shared_ptr<Key> MachineClasses() {
  return SharedOf(State().hives.localMachine->AddSubkey(kSoftware)->AddSubkey(kClasses));
}

// HKCU\Software\Classes; null when the user has no classes of their own.
std::shared_ptr<Key> UserClasses() {
  Key* software = State().hives.currentUser->FindSubkey(kUserSoftware);
  Key* classes = software ? software->FindSubkey(kClasses) : nullptr;
  return classes ? SharedOf(classes) : nullptr;
}

Key* Walk(Key* base, const char* path);

// HKEY_CLASSES_ROOT merges the user's classes over the machine's: a key the
// user has is the user's, any other the machine's (where new keys go).
std::shared_ptr<Key> ClassesBase(const char* subKey) {
  // The user's classes win only when the whole subkey path exists below them. With "Foo\Bar" asked
  // for and only "Foo" under the user's classes, the machine's key is used. Walk fills the shared
  // PathParts buffer, so a caller must resolve before splitting its own path into it, as
  // RegCreateKeyEx does.
  if (subKey && *subKey)
    if (auto user = UserClasses(); user && Walk(user.get(), subKey)) return user;
  return MachineClasses();
}

// The key behind a handle with the access it grants.
LSTATUS Resolve(HKEY handle, std::shared_ptr<Key>& key, REGSAM& access, const char* subKey = nullptr) {
  auto& hives = State().hives;
  // Predefined keys grant full access; a numbered handle grants only what was asked for when it
  // was opened.
  access = KEY_ALL_ACCESS;
  if (auto overridden = IsPredefined(handle) ? Overridden(handle) : nullptr) { key = overridden; return ERROR_SUCCESS; }
  if (handle == HKEY_LOCAL_MACHINE) { key = hives.localMachine; return ERROR_SUCCESS; }
  if (handle == HKEY_CURRENT_USER) { key = hives.currentUser; return ERROR_SUCCESS; }
  if (handle == HKEY_CLASSES_ROOT) {
    key = ClassesBase(subKey);
    return ERROR_SUCCESS;
  }
  // Any other value is looked up as an issued number. A key deleted while still open gives
  // ERROR_KEY_DELETED.
  const OpenKey* open = State().handles.Find(reinterpret_cast<std::uintptr_t>(handle));
  if (!open) return ERROR_INVALID_HANDLE;
  if (open->key->deleted) return ERROR_KEY_DELETED;
  key = open->key;
  access = open->access;
  return ERROR_SUCCESS;
}

LSTATUS ResolveFor(HKEY handle, REGSAM needed, std::shared_ptr<Key>& key) {
  REGSAM access = 0;
  const LSTATUS status = Resolve(handle, key, access);
  if (status != ERROR_SUCCESS) return status;
  // Every needed bit must be granted: a handle opened with only KEY_QUERY_VALUE cannot set values.
  return (access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

HKEY NewHandle(std::shared_ptr<Key> key, REGSAM access) {
  RegistryState& state = State();
  const std::uintptr_t id = state.nextHandle;
  state.nextHandle += kKeyHandleStep;
  state.handles.Add(id, OpenKey{std::move(key), access});
  return reinterpret_cast<HKEY>(id);
}

Key* WalkParts(Key* base, const std::vector<std::string_view>& parts) {
  for (auto part : parts) {
    base = base->FindSubkey(part);
    if (!base) return nullptr;
  }
  return base;
}

// The parts of a key path being opened or created, kept between calls: a key
// opened per cell costs no allocation for them.
std::vector<std::string_view>& PathParts() {
  // The vector keeps its capacity between calls. Its string_views point into the caller's path, so
  // they stay valid only while that text lives.
  static std::vector<std::string_view> parts;
  return parts;
}

// Follows `path` below `base`; null when a key is missing (or the path is bad).
Key* Walk(Key* base, const char* path) {
  std::vector<std::string_view>& parts = PathParts();
  if (!plat::registry::SplitKeyPath(path ? path : "", parts)) return nullptr;
  return WalkParts(base, parts);
}

// A key to be made below `base` keeps the desktop's limits on names and depth.
bool WithinLimits(const Key* base, const std::vector<std::string_view>& parts) {
  // The new depth is base's depth plus the parts to be made, checked against kMaxKeyDepth; each
  // name must also pass KeyNameFits.
  if (plat::registry::DepthOf(base) + parts.size() > plat::registry::kMaxKeyDepth) return false;
  return std::all_of(parts.begin(), parts.end(), plat::registry::KeyNameFits);
}

// Keys RegDeleteKey refuses: each hive root, and HKLM\SOFTWARE\Classes, with names compared
// without regard to case.
bool IsProtected(const Key* key) {
  const auto& hives = State().hives;
  if (!key->parent) return true;  // a hive's root
  return key->parent->parent == hives.localMachine.get() && plat::EqualsNoCase(key->parent->name, kSoftware) &&
         plat::EqualsNoCase(key->name, kClasses);
}

// Copies a name with its terminator when it fits in `capacity` characters.
LSTATUS CopyName(const std::string& name, char* out, DWORD* capacity) {
  // On entry the capacity counts the terminator; on success it is set to the length without it. A
  // 5-character name needs a capacity of 6 and returns 5; on failure the capacity is left
  // unchanged.
  if (name.size() >= *capacity) return ERROR_MORE_DATA;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *capacity = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The data-size protocol shared by RegQueryValueEx and RegEnumValue.
LSTATUS CopyData(const Value& value, DWORD* type, BYTE* data, DWORD* size) {
  // With no size pointer, only the type is reported. With a null data buffer, the call reports the
  // size needed. With a buffer that is too small, it reports the need and ERROR_MORE_DATA, copying
  // nothing.
  if (type) *type = value.type;
  const auto needed = static_cast<DWORD>(value.data.size());
  if (!size) return ERROR_SUCCESS;
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// A REG_SZ "ab" given with size 2 is stored as 3 bytes; given with size 3 (terminator included) it
// stays 3.
std::vector<BYTE> StoredData(DWORD type, const BYTE* data, DWORD size) {
  std::vector<BYTE> stored(data, data + size);
  // Text is always kept terminated, so no reader runs past its end.
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && (stored.empty() || stored.back() != 0)) stored.push_back(0);
  return stored;
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM sam, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // The failure is returned after *result is cleared, so the handle is null on an injected failure
  // too.
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::Open)) return failure;
  std::shared_ptr<Key> base;
  REGSAM access = 0;
  // The subkey is passed so that HKEY_CLASSES_ROOT can pick the user's or the machine's classes
  // for this path.
  if (LSTATUS status = Resolve(key, base, access, subKey)) return status;
  Key* target = Walk(base.get(), subKey);
  if (!target) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(target == base.get() ? base : SharedOf(target), sam);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM sam, void*, HKEY* result,
                       DWORD* disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::Create)) return failure;
  std::shared_ptr<Key> base;
  REGSAM access = 0;
  if (LSTATUS status = Resolve(key, base, access, subKey)) return status;
  std::vector<std::string_view>& parts = PathParts();  // not used again before the key is made
  if (!plat::registry::SplitKeyPath(subKey, parts)) return ERROR_BAD_PATHNAME;
  // The split parts are reused, so the path is not split twice.
  Key* target = WalkParts(base.get(), parts);
  const bool exists = target != nullptr;
  // Creating needs KEY_CREATE_SUB_KEY on base; opening a key that already exists does not.
  if (!exists && !(access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  if (!exists && !WithinLimits(base.get(), parts)) return ERROR_INVALID_PARAMETER;
  if (!exists) {
    target = base.get();
    for (auto part : parts) target = target->AddSubkey(part);
    // One Persist per call, however many levels were made.
    Persist();
  }
  if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(target == base.get() ? base : SharedOf(target), sam);
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::Close)) return failure;
  // Predefined handles are never in the table, so closing one always succeeds.
  if (IsPredefined(key)) return ERROR_SUCCESS;
  return State().handles.Remove(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
  // A data buffer without a size is refused. Null data with a size asks only for the size.
  if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::QueryValue)) return failure;
  std::shared_ptr<Key> target;
  if (LSTATUS status = ResolveFor(key, KEY_QUERY_VALUE, target)) return status;
  // A null name is looked up as the empty name, the same name RegSetValueEx stores a null name
  // under.
  const Value* value = target->FindValue(name ? name : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  return CopyData(*value, type, data, size);
}

LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  // Null data is accepted only with a size of 0.
  if (!data && size) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::SetValue)) return failure;
  std::shared_ptr<Key> target;
  if (LSTATUS status = ResolveFor(key, KEY_SET_VALUE, target)) return status;
  target->SetValue(name ? name : "", type, StoredData(type, data, size));
  Persist();
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY key, const char* name) {
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::DeleteValue)) return failure;
  std::shared_ptr<Key> target;
  if (LSTATUS status = ResolveFor(key, KEY_SET_VALUE, target)) return status;
  if (!target->RemoveValue(name ? name : "")) return ERROR_FILE_NOT_FOUND;
  Persist();
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteKey(HKEY key, const char* subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::DeleteKey)) return failure;
  std::shared_ptr<Key> base;
  REGSAM access = 0;
  if (LSTATUS status = Resolve(key, base, access, subKey)) return status;
  Key* target = Walk(base.get(), subKey);
  if (!target) return ERROR_FILE_NOT_FOUND;
  // Only keys without subkeys can be deleted; RegDeleteTree removes the children first. Because
  // roots are refused here, target has a parent below.
  if (IsProtected(target) || !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  target->parent->RemoveSubkey(target);
  Persist();
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* cls,
                     DWORD* classLength, FILETIME* lastWriteTime) {
  if (!name || !nameLength || reserved) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::EnumKey)) return failure;
  std::shared_ptr<Key> target;
  if (LSTATUS status = ResolveFor(key, KEY_ENUMERATE_SUB_KEYS, target)) return status;
  // The index follows the order of the subkey list; running past its end gives
  // ERROR_NO_MORE_ITEMS.
  if (index >= target->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  if (LSTATUS status = CopyName(target->subkeys[index]->name, name, nameLength)) return status;
  // No class names or write times are kept, so these report empty text, 0 and a zero FILETIME.
  if (cls && classLength && *classLength) *cls = '\0';
  if (classLength) *classLength = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                     BYTE* data, DWORD* dataSize) {
  if (!name || !nameLength || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::EnumValue)) return failure;
  std::shared_ptr<Key> target;
  if (LSTATUS status = ResolveFor(key, KEY_QUERY_VALUE, target)) return status;
  if (index >= target->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = target->values[index];
  if (LSTATUS status = CopyName(value.name, name, nameLength)) return status;
  return CopyData(value, type, data, dataSize);
}

LSTATUS RegQueryInfoKey(HKEY key, char* cls, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
                        DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values,
                        DWORD* maxValueNameLength, DWORD* maxValueLength, DWORD* securityDescriptorSize,
                        FILETIME* lastWriteTime) {
  if (reserved) return ERROR_INVALID_PARAMETER;
  if (LSTATUS failure = InjectedFailure(plat::RegistryOp::QueryInfo)) return failure;
  std::shared_ptr<Key> target;
  // Needs KEY_QUERY_VALUE, even though it counts subkeys too.
  if (LSTATUS status = ResolveFor(key, KEY_QUERY_VALUE, target)) return status;
  DWORD longestKey = 0, longestName = 0, largestData = 0;
  // Name lengths are in characters without the terminator. The largest data size includes any
  // terminator StoredData added.
  for (const auto& sub : target->subkeys) longestKey = std::max<DWORD>(longestKey, sub->name.size());
  for (const auto& value : target->values) {
    longestName = std::max<DWORD>(longestName, value.name.size());
    largestData = std::max<DWORD>(largestData, value.data.size());
  }
  if (cls && classLength && *classLength) *cls = '\0';
  if (classLength) *classLength = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(target->subkeys.size());
  if (maxSubKeyLength) *maxSubKeyLength = longestKey;
  if (maxClassLength) *maxClassLength = 0;
  if (values) *values = static_cast<DWORD>(target->values.size());
  if (maxValueNameLength) *maxValueNameLength = longestName;
  if (maxValueLength) *maxValueLength = largestData;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
  std::shared_ptr<Key> target;
  REGSAM access = 0;
  if (LSTATUS status = Resolve(key, target, access)) return status;
  RegistryState& state = State();
  // Nothing is written for a non-persistent registry, or when nothing has changed since the load
  // or the last flush. Flushing any key writes the whole file.
  if (!state.persistent || !state.unsaved) return ERROR_SUCCESS;
  const std::string error = plat::registry::SaveHives(state.hives, plat::RegistryFilePath());
  if (!error.empty()) {
    // A failed write leaves unsaved set, so a later flush tries again.
    std::fprintf(stderr, "gridora platform: %s\n", error.c_str());
    return ERROR_CANTWRITE;
  }
  state.unsaved = false;
  return ERROR_SUCCESS;
}

LSTATUS RegOverridePredefKey(HKEY key, HKEY newKey) {
  if (!IsPredefined(key)) return ERROR_INVALID_HANDLE;
  // Overrides belong to the current process, and its map is made on first use. A null newKey
  // removes the override.
  auto& mine = State().overrides[plat::CurrentProcess()];
  if (!newKey) {
    mine.erase(key);
    return ERROR_SUCCESS;
  }
  std::shared_ptr<Key> target;
  REGSAM access = 0;
  // The override holds the key itself rather than the handle, so it outlasts the handle's closing.
  // Its deletion is noticed in Overridden.
  if (LSTATUS status = Resolve(newKey, target, access)) return status;
  mine[key] = target;
  return ERROR_SUCCESS;
}

namespace plat {

void SetRegistryFailure(RegistryOp op, LSTATUS code) { State().failures[op] = code; }

void ClearRegistryFailures() { State().failures.clear(); }

std::string RegistryFilePath() { return CDriveFolder() + "/windows/gridora-registry.txt"; }

const std::string& RegistryFileError() { return State().fileError; }

}  // namespace plat

// Deletes depth first by paths relative to the original key. It lists the child names through a
// read handle, closes that handle, recurses into each child, and then deletes the key itself. An
// empty or null subKey removes the key's children but keeps the key.
LSTATUS RegDeleteTree(HKEY key, const char* subKey) {
  const std::string path = subKey ? subKey : "";
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyEx(key, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &opened);
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::string> children;
  constexpr DWORD kMaxKeyName = 256;
  char name[kMaxKeyName];
  // The names are collected before anything is deleted, so deleting does not shift the indices
  // being enumerated.
  for (DWORD i = 0;; ++i) {
    DWORD length = kMaxKeyName;
    if (RegEnumKeyEx(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(name, length);
  }
  // Closed before the recursion, which opens its own handles.
  RegCloseKey(opened);
  for (const std::string& child : children) {
    status = RegDeleteTree(key, (path.empty() ? child : path + "\\" + child).c_str());
    // Stops at the first failure; children already deleted stay deleted.
    if (status != ERROR_SUCCESS) return status;
  }
  return path.empty() ? ERROR_SUCCESS : RegDeleteKey(key, path.c_str());
}
