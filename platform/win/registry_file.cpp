// The registry file of a persistent machine (format in registry.h).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/file_save.h"

#include "platform/win/registry.h"
#include "platform/win/registry_tree.h"
#include "platform/win/whole_file.h"
#include "platform/win/whole_file.h"

namespace plat::registry {
namespace {

constexpr const char* kHeader = "Gridora Registry 1";
constexpr const char* kEnd = "end";
constexpr const char* kLocalMachine = "HKLM";
constexpr const char* kCurrentUser = "HKCU";
constexpr const char* kDefaultValueName = "@";
constexpr const char* kHexDigits = "0123456789abcdef";

// Every byte from 0x00 to space, plus '%', '@' and 0x7F, must be escaped, so a written name never
// holds a space that Fields would split at, and never equals the bare "@" that stands for the
// empty name.
bool NeedsEscape(unsigned char c) { return c <= ' ' || c == '%' || c == '@' || c == 0x7F; }

std::string Escape(std::string_view text) {
  // The empty name becomes "@"; a real name "@" is written "%40", so the two never collide on
  // reading.
  if (text.empty()) return kDefaultValueName;
  std::string out;
  for (unsigned char c : text) {
    if (NeedsEscape(c)) {
      out += '%';
      // A byte is written as two lowercase hex digits: a tab (0x09) becomes "%09", a space becomes
      // "%20".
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

// Returns false for a '%' without two hex digits after it, or for a raw byte that Escape would
// have escaped; on success `out` holds the decoded name, and "@" decodes to the empty name.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  if (text == kDefaultValueName) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (NeedsEscape(static_cast<unsigned char>(text[i]))) return false;
      out += text[i];
      continue;
    }
    // '%' needs two more characters: in "%4" (size 2) i + 2 is 2, not below the size, so the name
    // is refused.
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
  // "-" is the token Hex writes for empty data; every other token must be pairs of hex digits, in
  // either case.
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

// Parents first, subkeys in their order; a stack rather than recursion, so
// no depth of keys can exhaust the program's stack.
void WriteHive(std::ostream& out, const char* hive, const Key& root) {
  // Each entry pairs a key with its escaped path from the hive root; the root's path is empty, so
  // its line is just "key <hive>".
  std::vector<std::pair<const Key*, std::string>> pending{{&root, std::string()}};
  while (!pending.empty()) {
    auto [key, path] = std::move(pending.back());
    pending.pop_back();
    out << "key " << hive;
    if (!path.empty()) out << ' ' << path;
    out << '\n';
    for (const auto& value : key->values)
      out << "value " << Escape(value.name) << ' ' << value.type << ' ' << Hex(value.data) << '\n';
    // Subkeys are pushed last to first, so popping takes them in their stored order, and each
    // parent's line comes before its children's.
    for (auto sub = key->subkeys.rbegin(); sub != key->subkeys.rend(); ++sub)
      pending.emplace_back(sub->get(), path.empty() ? Escape((*sub)->name) : path + '\\' + Escape((*sub)->name));
  }
}

// Splits a line at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // An empty line still yields one empty field, so callers may always read fields[0]; two spaces
  // in a row yield an empty field between them.
  while (start <= line.size()) {
    const std::size_t end = line.find(' ', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

Key* ParseKeyLine(const std::vector<std::string_view>& fields, Hives& hives) {
  // "key HKLM" (two fields) names the hive root itself; an unknown hive name leaves key null and
  // the line is refused.
  if (fields.size() < 2 || fields.size() > 3) return nullptr;
  Key* key = nullptr;
  if (fields[1] == kLocalMachine) key = hives.localMachine.get();
  else if (fields[1] == kCurrentUser) key = hives.currentUser.get();
  if (!key || fields.size() == 2) return key;
  std::vector<std::string_view> parts;
  // Depth and each component's length are checked before anything is added, so a file deeper or
  // longer than the desktop allows fails as damaged.
  if (!SplitKeyPath(fields[2], parts) || parts.empty() || parts.size() > kMaxKeyDepth) return nullptr;
  std::string name;
  for (auto part : parts) {
    if (!Unescape(part, name) || name.empty() || !KeyNameFits(name)) return nullptr;
    key = key->AddSubkey(name);
  }
  return key;
}

bool ParseValueLine(const std::vector<std::string_view>& fields, Key* key) {
  // A null key means no key line came first; a value line must have exactly name, type and data.
  if (!key || fields.size() != 4) return false;
  std::string name;
  std::vector<BYTE> data;
  if (!Unescape(fields[1], name) || !ParseHex(fields[3], data)) return false;
  // Only 1 to 10 plain digits reach stoul, so a sign, a space or a letter is refused; "4294967296"
  // passes this check but is above 0xFFFFFFFF and fails below.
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
    // The end line must be the last line: any further line, even an empty one, makes the file
    // damaged.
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

constexpr const char* kDamagedSuffix = ".damaged";

// Renames the file to the first of "<file>.damaged", "<file>.damaged.2", ...
// that does not exist: an earlier damaged copy is never replaced.
bool MoveAside(const std::string& path, std::string& aside) {
  for (unsigned n = 1;; ++n) {
    aside = path + kDamagedSuffix + (n == 1 ? std::string() : "." + std::to_string(n));
    // RENAME_NOREPLACE makes the rename fail with EEXIST rather than overwrite an earlier damaged
    // copy.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    // Any other failure leaves errno set for the caller's message.
    if (errno != EINVAL) return false;
    // A file system without that rename: the machine lock keeps others out.
    struct stat info;
    if (lstat(aside.c_str(), &info) == 0) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0;
  }
}

}  // namespace

std::string SaveHives(const Hives& hives, const std::string& path) {
  std::ostringstream text;
  text << kHeader << '\n';
  WriteHive(text, kLocalMachine, *hives.localMachine);
  WriteHive(text, kCurrentUser, *hives.currentUser);
  text << kEnd << '\n';
  std::error_code ignored;
  // A failure here is left for SaveWholeFile to report.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const std::string bytes = text.str();
  const SaveResult saved = SaveWholeFile(path, bytes.data(), bytes.size());
  // An empty string means success; otherwise the text says why the file was not written.
  return saved.Ok() ? std::string() : "cannot write the registry file " + path + ": " + SaveFailureText(saved);
}

LoadedHives LoadHives(const std::string& path) {
  LoadedHives loaded;
  std::vector<BYTE> bytes;
  int error = 0;
  const WholeFileStatus status = ReadRegularFile(path, bytes, kMaxWholeFileBytes, &error);
  // A missing file is not an error: the machine starts on empty hives.
  if (status == WholeFileStatus::CannotOpen && error == ENOENT) return loaded;
  if (status != WholeFileStatus::Ok) {
    const std::string refusal = RefusalText(status);
    // RefusalText explains refusals such as a file that is too large; when it has nothing to say,
    // the errno text from the failed read is used.
    loaded.error = "cannot read the registry file " + path + ": " + (refusal.empty() ? std::strerror(error) : refusal);
    return loaded;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  if (Parse(in, loaded.hives)) return loaded;
  // Parse may have added keys before it failed, so the hives are reset to keep the load all or
  // nothing.
  loaded.hives = Hives{};
  std::string aside;
  if (!MoveAside(path, aside)) {
    loaded.error = "the registry file " + path + " is damaged and cannot be kept aside: " + std::strerror(errno);
    return loaded;
  }
  std::fprintf(stderr, "gridora platform: the registry file %s is damaged; it is kept as %s and the registry "
               "starts empty\n", path.c_str(), aside.c_str());
  return loaded;
}

}  // namespace plat::registry
