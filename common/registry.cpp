/*
 * Stores and reads the product's profile values in the Windows registry, below the root key and
 * product path that SetRoot sets for the whole process. Every section operation goes through
 * OpenSectionKey, which goes through OpenProductKey. Each call therefore opens, and creates when
 * missing, <root>\software\<path>\<section> anew, and KeyGuard closes those keys before the call
 * returns. Reads turn any failure into the caller's default and writes into FALSE. EnumValues and
 * IsMachineKeyWritable work on keys the caller names instead of the product path.
 */
#include "common/registry.h"

#include <cstdio>
#include <cstring>

#include "platform/win/registry.h"

namespace {

constexpr const char* kSoftwareKey = "software";
constexpr const char* kMachineKeyFormat = "SOFTWARE\\%s";
constexpr REGSAM kProductAccess = KEY_WRITE | KEY_READ;
// Names and texts that EnumValues takes: up to 259 characters and a terminator.
constexpr DWORD kEnumBufferSize = 260;
constexpr DWORD kDwordSize = sizeof(DWORD);

// Function-local statics are created on first use, so they do not depend on the order of static
// initialization across files; the root starts as HKEY_CURRENT_USER and the path stays empty until
// SetRoot.
HKEY& Root() {
  static HKEY root = HKEY_CURRENT_USER;
  return root;
}

std::string& ProductPath() {
  static std::string path;
  return path;
}

// Closes a key when it goes out of scope.
class KeyGuard {
 public:
  // Takes ownership of a key that may be null; copying is deleted so that the key is closed
  // exactly once.
  explicit KeyGuard(HKEY key) : key_(key) {}
  ~KeyGuard() {
    if (key_) RegCloseKey(key_);
  }
  KeyGuard(const KeyGuard&) = delete;
  KeyGuard& operator=(const KeyGuard&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_;
};

// Reads a value into `bytes`; false on any failure.
bool QueryBytes(HKEY key, const char* name, DWORD& type, std::vector<BYTE>& bytes) {
  DWORD size = 0;
  // This first call passes a null buffer and only asks for the value's size.
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  bytes.assign(size, 0);
  // A zero-length value counts as success with empty bytes, and the second query is skipped.
  if (size == 0) return true;
  if (RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return false;
  // The second call reports the bytes it actually wrote, which may be fewer than the first size;
  // the rest is dropped.
  bytes.resize(size);
  return true;
}

// Writes through the section key, so an empty section writes to the product key itself; a missing
// key is created first.
BOOL SetValue(const char* section, const char* name, DWORD type, const BYTE* data, DWORD size) {
  KeyGuard key(CRegistry::OpenSectionKey(section));
  if (!key) return FALSE;
  return RegSetValueEx(key.get(), name, 0, type, data, size) == ERROR_SUCCESS ? TRUE : FALSE;
}

void AppendSubkeyNames(HKEY key, std::vector<std::string>& names) {
  char name[kEnumBufferSize];
  for (DWORD index = 0;; ++index) {
    // RegEnumKeyEx overwrites the length with the name's length, so it is reset to the buffer size
    // for each index.
    DWORD length = kEnumBufferSize;
    const LSTATUS status = RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return;
    // ERROR_MORE_DATA, a name too long for the buffer, skips this index and the walk goes on; any
    // other error ends it.
    if (status == ERROR_SUCCESS) names.emplace_back(name, length);
    else if (status != ERROR_MORE_DATA) return;
  }
}

void AppendTextValues(HKEY key, std::vector<std::string>& names, std::vector<std::string>& data) {
  char name[kEnumBufferSize];
  BYTE text[kEnumBufferSize];
  for (DWORD index = 0;; ++index) {
    // Both sizes are in-out, so they are reset for every index as in AppendSubkeyNames.
    DWORD nameLength = kEnumBufferSize;
    DWORD size = kEnumBufferSize;
    DWORD type = REG_NONE;
    const LSTATUS status = RegEnumValue(key, index, name, &nameLength, nullptr, &type, text, &size);
    if (status == ERROR_NO_MORE_ITEMS) return;
    if (status == ERROR_MORE_DATA) continue;  // too long: skipped, the rest still count
    if (status != ERROR_SUCCESS) return;
    if (type != REG_SZ) continue;
    names.emplace_back(name, nameLength);
    const auto* chars = reinterpret_cast<const char*>(text);
    // strnlen keeps the text within the reported size, so a value stored without its terminator is
    // still bounded.
    data.emplace_back(chars, strnlen(chars, size));
  }
}

}  // namespace

void CRegistry::SetRoot(HKEY root, const char* path) {
  Root() = root;
  ProductPath() = path ? path : "";
}

HKEY CRegistry::OpenProductKey() {
  // With no path set, nothing is opened or created.
  if (ProductPath().empty()) return nullptr;
  HKEY software = nullptr;
  if (RegOpenKeyEx(Root(), kSoftwareKey, 0, kProductAccess, &software) != ERROR_SUCCESS) return nullptr;
  // The intermediate software key is closed on return; only the product key goes to the caller.
  KeyGuard softwareGuard(software);
  HKEY product = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(software, ProductPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kProductAccess,
                     nullptr, &product, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return product;
}

HKEY CRegistry::OpenSectionKey(const char* section) {
  HKEY product = OpenProductKey();
  // An empty or null section returns the product key itself, unguarded, for the caller to close; a
  // failed product key gives null here too.
  if (!product || !section || !*section) return product;
  // Only the section key leaves this function; the product key is closed here.
  KeyGuard productGuard(product);
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(product, section, 0, nullptr, REG_OPTION_NON_VOLATILE, kProductAccess, nullptr, &key,
                     &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

int CRegistry::GetInt(const char* section, const char* name, int defaultValue) {
  KeyGuard key(OpenSectionKey(section));
  if (!key) return defaultValue;
  DWORD value = 0;
  DWORD size = kDwordSize;
  DWORD type = REG_NONE;
  // A value longer than 4 bytes makes the query fail for this buffer, and a shorter one fails the
  // size check; the type is not checked, so any 4-byte value is taken.
  if (RegQueryValueEx(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      size != kDwordSize)
    return defaultValue;
  // A stored 4294967295 comes back as -1, matching the cast in SetInt.
  return static_cast<int>(value);
}

std::string CRegistry::GetString(const char* section, const char* name, const char* defaultValue) {
  // A null default becomes the empty text.
  const std::string fallback = defaultValue ? defaultValue : "";
  KeyGuard key(OpenSectionKey(section));
  if (!key) return fallback;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  if (!QueryBytes(key.get(), name, type, bytes) || (type != REG_SZ && type != REG_EXPAND_SZ)) return fallback;
  const auto* chars = reinterpret_cast<const char*>(bytes.data());
  // Stops at the first zero or at the end of the bytes, so the terminator is not part of the
  // result and an unterminated value still reads.
  return std::string(chars, strnlen(chars, bytes.size()));
}

BOOL CRegistry::GetBinary(const char* section, const char* name, std::unique_ptr<BYTE[]>& data, UINT& size) {
  // The outputs are cleared first, so every failure path leaves a null buffer and size 0.
  data.reset();
  size = 0;
  KeyGuard key(OpenSectionKey(section));
  if (!key) return FALSE;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  if (!QueryBytes(key.get(), name, type, bytes)) return FALSE;
  // A zero-length value still succeeds, with size 0.
  data = std::make_unique<BYTE[]>(bytes.size());
  if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
  size = static_cast<UINT>(bytes.size());
  return TRUE;
}

BOOL CRegistry::SetInt(const char* section, const char* name, int value) {
  // The int's bits are kept: -1 is stored as 4294967295, and GetInt casts it back to -1.
  const auto stored = static_cast<DWORD>(value);
  return SetValue(section, name, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), kDwordSize);
}

BOOL CRegistry::SetString(const char* section, const char* name, const char* text) {
  // Checked before the null cases, so the deletes also fail at once when no path is set.
  if (ProductPath().empty()) return FALSE;
  if (!name) return DeleteKey(section);
  if (!text) return DeleteValue(section, name);
  // The length counts the terminator: "abc" is written as 4 bytes.
  return SetValue(section, name, REG_SZ, reinterpret_cast<const BYTE*>(text),
                  static_cast<DWORD>(std::strlen(text) + 1));
}

BOOL CRegistry::SetBinary(const char* section, const char* name, const BYTE* data, UINT size) {
  return SetValue(section, name, REG_BINARY, data, size);
}

BOOL CRegistry::EnumValues(HKEY root, const char* keyPath, BOOL subkeys, std::vector<std::string>& names,
                           std::vector<std::string>& data) {
  HKEY opened = nullptr;
  // Opens any root and path read-only, without the product path. On success names and data are
  // appended to, not cleared.
  if (RegOpenKeyEx(root, keyPath, 0, KEY_READ, &opened) != ERROR_SUCCESS) return FALSE;
  KeyGuard key(opened);
  if (subkeys) AppendSubkeyNames(key.get(), names);
  else AppendTextValues(key.get(), names, data);
  return TRUE;
}

BOOL CRegistry::DeleteValue(const char* section, const char* name) {
  KeyGuard key(OpenSectionKey(section));
  if (!key) return FALSE;
  return RegDeleteValue(key.get(), name) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CRegistry::DeleteKey(const char* section) {
  // Without a section the product key itself would go: never asked for.
  if (!section || !*section) return FALSE;
  // RegDeleteKey removes only the section named directly below the product key.
  KeyGuard product(OpenProductKey());
  if (!product) return FALSE;
  return RegDeleteKey(product.get(), section) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CRegistry::IsMachineKeyWritable(const char* path) {
  char keyPath[MAX_PATH * 2];
  // A null path probes SOFTWARE itself; snprintf cuts a path that does not fit the buffer.
  std::snprintf(keyPath, sizeof keyPath, kMachineKeyFormat, path ? path : "");
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return FALSE;
  // The key only serves as a probe of the access rights and is closed at once.
  RegCloseKey(key);
  return TRUE;
}
