/*
 * Wraps the Win32 registry calls so that any failure shows as an empty list or a missing value.
 * Each read opens its key through ReadKey, which closes the handle when the scope ends. The
 * listing functions size one buffer from RegQueryInfoKey and enumerate by index until a call
 * fails. The typed readers go through ReadValue and check the type and size before decoding, and
 * the writers create the key when it is missing.
 */
#include "platform/excel/office_registry.h"

#include "platform/core/byte_order.h"

namespace plat::office {
namespace {

// Opens a key for reading; closes it at the end of the scope.
class ReadKey {
 public:
  ReadKey(HKEY root, const std::string& path) {
    // On failure key_ is null, which get() reports; the error code is not kept.
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~ReadKey() {
    if (key_) RegCloseKey(key_);
  }
  // Copying is deleted so each handle is closed exactly once.
  ReadKey(const ReadKey&) = delete;
  ReadKey& operator=(const ReadKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The first query passes no buffer and learns the size; the second fills the buffer and reports
// the bytes written. A value that grows between the two calls makes the second fail, which gives
// nothing.
std::optional<RegistryValue> ReadValue(HKEY root, const std::string& path, const char* name) {
  ReadKey key(root, path);
  if (!key.get()) return std::nullopt;
  RegistryValue value;
  DWORD size = 0;
  if (RegQueryValueEx(key.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  value.data.resize(size);
  if (RegQueryValueEx(key.get(), name, nullptr, &value.type, value.data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  value.data.resize(size);
  return value;
}

}  // namespace

// RegQueryInfoKey gives the longest name without its terminating null, hence the one extra byte.
// Any failing RegEnumKeyEx ends the list, with the names read so far.
std::vector<std::string> SubkeyNames(HKEY root, const std::string& path) {
  std::vector<std::string> names;
  ReadKey key(root, path);
  DWORD longest = 0;
  if (!key.get() || RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return names;
  std::string buffer(longest + 1, '\0');
  for (DWORD index = 0;; ++index) {
    // Reset on each pass: RegEnumKeyEx overwrites it with the name's length.
    DWORD length = static_cast<DWORD>(buffer.size());
    if (RegEnumKeyEx(key.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.emplace_back(buffer.data(), length);
  }
  return names;
}

std::vector<RegistryValue> Values(HKEY root, const std::string& path) {
  std::vector<RegistryValue> values;
  ReadKey key(root, path);
  DWORD longestName = 0, largestData = 0;
  if (!key.get() || RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    &longestName, &largestData, nullptr, nullptr) != ERROR_SUCCESS)
    return values;
  std::string name(longestName + 1, '\0');
  for (DWORD index = 0;; ++index) {
    RegistryValue value;
    // Each value gets the largest data size as its buffer, then is trimmed to what was written.
    value.data.resize(largestData);
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD size = largestData;
    if (RegEnumValue(key.get(), index, name.data(), &nameLength, nullptr, &value.type, value.data.data(), &size) !=
        ERROR_SUCCESS)
      break;
    value.name.assign(name.data(), nameLength);
    value.data.resize(size);
    values.push_back(std::move(value));
  }
  return values;
}

std::optional<DWORD> ReadDword(HKEY root, const std::string& path, const char* name) {
  const auto value = ReadValue(root, path, name);
  // Only REG_DWORD of exactly four bytes is accepted, read little-endian.
  if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD)) return std::nullopt;
  return static_cast<DWORD>(le::GetUInt(value->data, 0, sizeof(DWORD)));
}

std::optional<std::string> ReadText(HKEY root, const std::string& path, const char* name) {
  const auto value = ReadValue(root, path, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
  std::string text(value->data.begin(), value->data.end());
  // Cut at the first null, so data with or without its terminator reads the same; REG_EXPAND_SZ is
  // returned unexpanded.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

bool WriteValue(HKEY root, const std::string& path, const char* name, DWORD type, const std::vector<BYTE>& data) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const bool written =
      RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
  // The key is closed whether or not the write succeeded.
  RegCloseKey(key);
  return written;
}

bool WriteDword(HKEY root, const std::string& path, const char* name, DWORD value) {
  std::vector<BYTE> data(sizeof(DWORD));
  le::PutUInt(data, 0, value, sizeof(DWORD));
  return WriteValue(root, path, name, REG_DWORD, data);
}

}  // namespace plat::office
