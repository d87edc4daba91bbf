#pragma once
// Path helpers with the real platform's semantics: backslash separators
// ('/' accepted on input), drive letters "X:", UNC roots "\\server\share",
// names compared without regard to case. They only handle text; none of them
// touches the disk. Buffers are MAX_PATH characters unless a size is given.
#include <cctype>
#include <string>
#include <string_view>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Sizes of the parts of _splitpath, terminator included.
inline constexpr int _MAX_PATH = 260;
inline constexpr int _MAX_DRIVE = 3;
inline constexpr int _MAX_DIR = 256;
inline constexpr int _MAX_FNAME = 256;
inline constexpr int _MAX_EXT = 256;

// Removes "." and ".." components ("C:\a\..\b" -> "C:\b"; ".." never climbs
// above the root). TRUE on success.
PLATFORM_API BOOL PathCanonicalize(char* out, const char* path);
// Joins a folder and a file ("C:\a" + "b" -> "C:\a\b"); an absolute file wins,
// a file starting with "\" goes below the folder's root. Returns out, or null
// (and an empty out) when the result would not fit in MAX_PATH.
PLATFORM_API char* PathCombine(char* out, const char* folder, const char* file);
// Appends `more` to `path` as PathCombine does (leading backslashes of `more`
// are dropped unless it is a UNC path).
PLATFORM_API BOOL PathAppend(char* path, const char* more);
// Cuts the last component and its backslash; a root stays. TRUE when
// something was removed.
PLATFORM_API BOOL PathRemoveFileSpec(char* path);
// Adds a trailing backslash unless there is one (an empty path stays empty).
// Returns the position of the terminator, or null when it would not fit.
PLATFORM_API char* PathAddBackslash(char* path);
// The last component ("C:\a\b.txt" -> "b.txt", "C:\a\b\" -> "b\").
PLATFORM_API const char* PathFindFileName(const char* path);
PLATFORM_API char* PathFindFileName(char* path);
// The last component's extension with its dot, or the terminator when none.
PLATFORM_API const char* PathFindExtension(const char* path);
PLATFORM_API char* PathFindExtension(char* path);
PLATFORM_API void PathRemoveExtension(char* path);
PLATFORM_API BOOL PathRenameExtension(char* path, const char* extension);
// TRUE unless the path has a drive ("X:") or starts with a backslash.
PLATFORM_API BOOL PathIsRelative(const char* path);
// The relative path from `from` (a folder when its attributes say so, else a
// file whose folder counts) to `to`: ".\b.txt", "..\c\d.txt". FALSE (and an
// empty out) when the two have different roots.
PLATFORM_API BOOL PathRelativePathTo(char* out, const char* from, DWORD fromAttributes, const char* to,
                                     DWORD toAttributes);
// Splits into "C:", "\folder\", "name", ".ext"; any part may be null.
PLATFORM_API void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

namespace plat {

// The canonical form of a path as PathCanonicalize makes it (separators turned
// into backslashes), for callers that hold std::string.
PLATFORM_API std::string CanonicalWindowsPath(std::string_view path);
// Length of the root ("C:\" 3, "C:" 2, "\" 1, "\\server\share\" its length),
// 0 for a relative path.
PLATFORM_API std::size_t WindowsRootLength(std::string_view path);

namespace detail {

inline constexpr std::size_t kDriveLength = 2;  // "C:"

// True when `path` starts with a drive letter and its colon.
inline bool HasDrive(std::string_view path) {
  return path.size() >= kDriveLength && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace detail
}  // namespace plat
