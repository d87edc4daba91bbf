// The registry file of a persistent machine (format in registry.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/registry.h"
#include "platform/win/registry_tree.h"
#include "platform/win/whole_file.h"

namespace plat::registry {
namespace {

constexpr const char* kHeader = "Gridora Registry 1";
constexpr const char* kEnd = "end";
constexpr const char* kLocalMachine = "HKLM";
constexpr const char* kCurrentUser = "HKCU";
constexpr const char* kDefaultValueName = "@";
constexpr const char* kHexDigits = "0123456789abcdef";

bool NeedsEscape(unsigned char c) { return c <= ' ' || c == '%' || c == '@' || c == 0x7F; }

std::string Escape(std::string_view text) {
  if (text.empty()) return kDefaultValueName;
  std::string out;
  for (unsigned char c : text) {
    if (NeedsEscape(c)) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  if (text == kDefaultValueName) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (NeedsEscape(static_cast<unsigned char>(text[i]))) return false;
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseHex(std::string_view text, std::vector<BYTE>& out) {
  out.clear();
  if (text == "-") return true;  // no data
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return true;
}

std::string Hex(const std::vector<BYTE>& data) {
  if (data.empty()) return "-";
  std::string out;
  for (BYTE b : data) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  return out;
}

void WriteKey(std::ostream& out, const char* hive, const std::string& path, const Key& key) {
  out << "key " << hive;
  if (!path.empty()) out << ' ' << path;
  out << '\n';
  for (const auto& value : key.values)
    out << "value " << Escape(value.name) << ' ' << value.type << ' ' << Hex(value.data) << '\n';
  for (const auto& sub : key.subkeys)
    WriteKey(out, hive, path.empty() ? Escape(sub->name) : path + '\\' + Escape(sub->name), *sub);
}

// Splits a line at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = line.find(' ', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

Key* ParseKeyLine(const std::vector<std::string_view>& fields, Hives& hives) {
  if (fields.size() < 2 || fields.size() > 3) return nullptr;
  Key* key = nullptr;
  if (fields[1] == kLocalMachine) key = hives.localMachine.get();
  else if (fields[1] == kCurrentUser) key = hives.currentUser.get();
  if (!key || fields.size() == 2) return key;
  std::vector<std::string_view> parts;
  if (!SplitKeyPath(fields[2], parts) || parts.empty()) return nullptr;
  std::string name;
  for (auto part : parts) {
    if (!Unescape(part, name) || name.empty()) return nullptr;
    key = key->AddSubkey(name);
  }
  return key;
}

bool ParseValueLine(const std::vector<std::string_view>& fields, Key* key) {
  if (!key || fields.size() != 4) return false;
  std::string name;
  std::vector<BYTE> data;
  if (!Unescape(fields[1], name) || !ParseHex(fields[3], data)) return false;
  if (fields[2].empty() || fields[2].find_first_not_of("0123456789") != std::string_view::npos ||
      fields[2].size() > 10)
    return false;
  const unsigned long type = std::stoul(std::string(fields[2]));
  if (type > 0xFFFFFFFFul) return false;
  key->SetValue(name, static_cast<DWORD>(type), std::move(data));
  return true;
}

bool Parse(std::istream& in, Hives& hives) {
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (line == kEnd) return !std::getline(in, line);  // nothing may follow
    const auto fields = Fields(line);
    if (fields[0] == "key") {
      current = ParseKeyLine(fields, hives);
      if (!current) return false;
    } else if (fields[0] != "value" || !ParseValueLine(fields, current)) {
      return false;
    }
  }
  return false;  // ended without the end line: cut short
}

}  // namespace

bool SaveHives(const Hives& hives, const std::string& path) {
  std::ostringstream text;
  text << kHeader << '\n';
  WriteKey(text, kLocalMachine, "", *hives.localMachine);
  WriteKey(text, kCurrentUser, "", *hives.currentUser);
  text << kEnd << '\n';
  const std::string temporary = path + ".tmp";
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  const std::string bytes = text.str();
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Written whole under another name, then renamed over the old file: a
  // reader sees the old registry or the new one, never half of it. Not
  // forced to the disk per change (a change costs a disk flush, some twenty
  // per import): like the desktop's registry, a crash of the machine may lose
  // the last changes, never the file.
  written = file && std::fflush(file) == 0 && written;
  if (file) written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "gridora platform: cannot write the registry file %s\n", path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

Hives LoadHives(const std::string& path) {
  std::vector<BYTE> bytes;
  const WholeFileStatus status = ReadRegularFile(path, bytes);
  if (status == WholeFileStatus::CannotOpen) return Hives{};
  if (status == WholeFileStatus::NotRegular) {
    // Not ours to move aside: the next save puts a file in its place.
    std::fprintf(stderr, "gridora platform: the registry file %s is %s; the registry starts empty\n", path.c_str(),
                 RefusalText(status).c_str());
    return Hives{};
  }
  Hives hives;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  if (status == WholeFileStatus::Ok && Parse(in, hives)) return hives;
  const std::string aside = path + ".damaged";
  std::fprintf(stderr, "gridora platform: the registry file %s is damaged; it is kept as %s and the registry "
               "starts empty\n", path.c_str(), aside.c_str());
  std::rename(path.c_str(), aside.c_str());
  return Hives{};
}

}  // namespace plat::registry
