/*
 * Implements the path helpers as pure string work. Input is turned to backslashes, split into a
 * root (drive, UNC server and share, or a leading backslash, as WindowsRootLength measures it) and
 * the rest, and the rest is split into components; "." is dropped and ".." pops one.
 * CanonicalWindowsPath is the shared core. PathCanonicalize, PathCombine (after Combine joins the
 * two texts), PathAppend (through PathCombine) and PathRelativePathTo all normalise through it
 * before CopyOut writes to the caller's MAX_PATH buffer. The Find and Remove helpers instead scan
 * the caller's buffer in place and return pointers into it.
 */
#include "platform/win/paths.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/core/textconv.h"

namespace {

constexpr std::size_t kDriveRootLength = 3;  // "C:\"
using plat::detail::HasDrive;
using plat::detail::kDriveLength;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Two leading separators of either kind, so "//srv" counts as UNC just as "\\srv" does.
bool IsUnc(std::string_view path) { return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]); }

std::string WithBackslashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The `<=` lets the loop take the part after the last backslash. A ".." on an empty list is
  // dropped, so "a\..\..\b" gives just "b" and never climbs above the root.
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// Starts at index `from`, so PathRelativePathTo can join only the target's parts after the common
// prefix.
std::string Join(const std::vector<std::string>& parts, std::size_t from = 0) {
  std::string out;
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (!out.empty()) out += '\\';
    out += parts[i];
  }
  return out;
}

// Copies text into a MAX_PATH buffer; false (and an empty buffer) when it does not fit.
bool CopyOut(const std::string& text, char* out) {
  // A text of MAX_PATH characters already leaves no room for the terminator, hence `>=`.
  if (text.size() >= MAX_PATH) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

std::string Combine(const char* folder, const char* file) {
  // An empty or null file gives the folder, and an empty folder gives the file. A file with a
  // drive or a UNC start replaces the folder.
  if (!file || !*file) return folder ? folder : "";
  if (!folder || !*folder) return file;
  const std::string_view name(file);
  if (HasDrive(name) || IsUnc(name)) return file;
  const std::string_view base(folder);
  // A file starting with a separator keeps only the folder's drive: "C:\a" + "\b" gives "C:\b",
  // and a folder without a drive gives just "\b".
  if (IsSeparator(name[0])) return std::string(HasDrive(base) ? base.substr(0, kDriveLength) : "") + file;
  // The backslash is added only when the folder does not already end in a separator, so "C:\a\" +
  // "b" gives "C:\a\b".
  return std::string(base) + (IsSeparator(base.back()) ? "" : "\\") + file;
}

}  // namespace

namespace plat {

std::size_t WindowsRootLength(std::string_view path) {
  // A drive followed by a separator is a 3-character root ("C:\x" gives 3). A bare "C:", or a
  // drive-relative "C:x", gives 2.
  if (HasDrive(path)) return path.size() > kDriveLength && IsSeparator(path[2]) ? kDriveRootLength : kDriveLength;
  if (IsUnc(path)) {
    // Skips the server name and then the share name, each with the separator after it:
    // "\\srv\share\dir" gives 12, the index of "d". A path that stops early, such as "\\srv",
    // gives its full length.
    std::size_t pos = 2;
    for (int part = 0; part < 2 && pos < path.size(); ++part) {
      while (pos < path.size() && !IsSeparator(path[pos])) ++pos;
      if (pos < path.size()) ++pos;  // the separator after server and after share
    }
    return pos;
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

std::string CanonicalWindowsPath(std::string_view path) {
  const std::string text = WithBackslashes(path);
  const std::size_t rootLength = WindowsRootLength(text);
  std::string root = text.substr(0, rootLength);
  const std::string_view rest = std::string_view(text).substr(rootLength);
  const auto parts = Components(rest);
  // A bare drive whose rest collapses to nothing gets its backslash: "C:.." becomes "C:\".
  if (root.size() == kDriveLength && parts.empty()) root += '\\';
  std::string out = root + Join(parts);
  // A trailing backslash is kept while components remain ("a\b\" stays "a\b\"). An input that
  // reduces to nothing with no root, such as "" or ".", becomes "\".
  if (!parts.empty() && !rest.empty() && rest.back() == '\\') out += '\\';
  return out.empty() ? "\\" : out;
}

}  // namespace plat

BOOL PathCanonicalize(char* out, const char* path) {
  if (!out || !path) return FALSE;
  return CopyOut(plat::CanonicalWindowsPath(path), out) ? TRUE : FALSE;
}

char* PathCombine(char* out, const char* folder, const char* file) {
  if (!out) return nullptr;
  // When both are null, out is cleared and null returned. A single null is treated as empty by
  // Combine.
  if (!folder && !file) {
    out[0] = '\0';
    return nullptr;
  }
  return CopyOut(plat::CanonicalWindowsPath(Combine(folder, file)), out) ? out : nullptr;
}

BOOL PathAppend(char* path, const char* more) {
  if (!path || !more) return FALSE;
  // Stripping the leading separators of a non-UNC `more` stops Combine from treating it as
  // root-relative.
  if (!IsUnc(more))
    while (IsSeparator(*more)) ++more;
  // Copied first because PathCombine writes the result into the same buffer the folder is read
  // from.
  const std::string folder(path);
  return PathCombine(path, folder.c_str(), more) ? TRUE : FALSE;
}

BOOL PathRemoveFileSpec(char* path) {
  if (!path) return FALSE;
  const std::string_view text(path);
  const std::size_t rootLength = plat::WindowsRootLength(text);
  // The cut never goes into the root. "C:\a" has its separator at 2, below the root length 3, so
  // cut becomes 3 and leaves "C:\". For "C:\" itself, cut 3 equals the size, so the result is
  // FALSE with nothing changed.
  std::size_t cut = text.find_last_of("\\/");
  if (cut == std::string_view::npos || cut < rootLength) cut = rootLength;
  if (cut >= text.size()) return FALSE;
  path[cut] = '\0';
  return TRUE;
}

char* PathAddBackslash(char* path) {
  if (!path) return nullptr;
  std::size_t length = std::strlen(path);
  // An empty path is left as it is. `length + 1` checks room for the new backslash plus the
  // terminator.
  if (length && path[length - 1] != '\\') {
    if (length + 1 >= MAX_PATH) return nullptr;
    path[length++] = '\\';
    path[length] = '\0';
  }
  return path + length;
}

const char* PathFindFileName(const char* path) {
  if (!path) return nullptr;
  const char* last = path;
  for (const char* p = path; *p; ++p)
    if ((IsSeparator(*p) || *p == ':') && p[1] && !IsSeparator(p[1])) last = p + 1;
  return last;
}

char* PathFindFileName(char* path) { return const_cast<char*>(PathFindFileName(static_cast<const char*>(path))); }

const char* PathFindExtension(const char* path) {
  if (!path) return nullptr;
  const char* dot = nullptr;
  const char* p = path;
  for (; *p; ++p) {
    // A separator or space after a dot cancels it, so "a.b\c" and "a.b c" have no extension and
    // the terminator is returned.
    if (IsSeparator(*p) || *p == ' ') dot = nullptr;
    else if (*p == '.') dot = p;
  }
  return dot ? dot : p;
}

char* PathFindExtension(char* path) { return const_cast<char*>(PathFindExtension(static_cast<const char*>(path))); }

void PathRemoveExtension(char* path) {
  if (path) *PathFindExtension(path) = '\0';
}

BOOL PathRenameExtension(char* path, const char* extension) {
  if (!path || !extension) return FALSE;
  char* dot = PathFindExtension(path);
  // The dot's offset plus the new extension must leave room for the terminator within MAX_PATH.
  if (static_cast<std::size_t>(dot - path) + std::strlen(extension) >= MAX_PATH) return FALSE;
  std::strcpy(dot, extension);
  return TRUE;
}

BOOL PathIsRelative(const char* path) {
  if (!path || !*path) return TRUE;
  return IsSeparator(path[0]) || HasDrive(path) ? FALSE : TRUE;
}

BOOL PathRelativePathTo(char* out, const char* from, DWORD fromAttributes, const char* to, DWORD) {
  if (!out || !from || !to) return FALSE;
  out[0] = '\0';
  std::string fromFolder = plat::CanonicalWindowsPath(from);
  // For a file, the path is cut back to its folder, but never below the root.
  if (!(fromAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    const std::size_t slash = fromFolder.find_last_of('\\');
    const std::size_t root = plat::WindowsRootLength(fromFolder);
    fromFolder.resize(slash == std::string::npos || slash < root ? root : slash);
  }
  const std::string target = plat::CanonicalWindowsPath(to);
  const std::size_t fromRoot = plat::WindowsRootLength(fromFolder);
  const std::size_t toRoot = plat::WindowsRootLength(target);
  // Fails when `from` has no root or when the roots differ, compared without regard to case.
  if (fromRoot == 0 || !plat::EqualsNoCase(std::string_view(fromFolder).substr(0, fromRoot),
                                           std::string_view(target).substr(0, toRoot)))
    return FALSE;
  const auto fromParts = Components(std::string_view(fromFolder).substr(fromRoot));
  const auto toParts = Components(std::string_view(target).substr(toRoot));
  std::size_t common = 0;
  while (common < fromParts.size() && common < toParts.size() &&
         plat::EqualsNoCase(fromParts[common], toParts[common]))
    ++common;
  // When `from` is fully a prefix of the target, the result starts with "."; otherwise it starts
  // with one ".." and adds another for each further unmatched component. From "C:\a\b" to
  // "C:\a\c\d.txt": common is 1, so "..", then "\c\d.txt".
  std::string result = common == fromParts.size() ? "." : "..";
  for (std::size_t i = common + 1; i < fromParts.size(); ++i) result += "\\..";
  if (common < toParts.size()) result += "\\" + Join(toParts, common);
  // A trailing backslash on the target is kept only when some target component was appended.
  if (target.back() == '\\' && common < toParts.size()) result += '\\';
  return CopyOut(result, out) ? TRUE : FALSE;
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  std::string_view text(path ? path : "");
  std::string_view drivepart;
  // Only the drive is taken off first. The directory is everything through the last separator, and
  // the extension starts at the name's last dot: "C:\x\a.b.c" gives "C:", "\x\", "a.b", ".c".
  if (HasDrive(text)) {
    drivepart = text.substr(0, kDriveLength);
    text.remove_prefix(kDriveLength);
  }
  const std::size_t slash = text.find_last_of("\\/");
  const std::string_view dirpart = slash == std::string_view::npos ? "" : text.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? text : text.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  const std::string_view extpart = dot == std::string_view::npos ? "" : name.substr(dot);
  name = name.substr(0, dot == std::string_view::npos ? name.size() : dot);
  // Each part is cut to its buffer's capacity minus one for the terminator. A null buffer is
  // skipped.
  auto put = [](char* out, std::string_view part, std::size_t capacity) {
    if (!out) return;
    const std::size_t n = std::min(part.size(), capacity - 1);
    if (n) std::memcpy(out, part.data(), n);
    out[n] = '\0';
  };
  put(drive, drivepart, _MAX_DRIVE);
  put(dir, dirpart, _MAX_DIR);
  put(fname, name, _MAX_FNAME);
  put(ext, extpart, _MAX_EXT);
}
