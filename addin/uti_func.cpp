/*
 * Static helpers of CUtiFunc. Cell and column names forward to the shared gridora address code,
 * and the documents folder comes from the shell through a local helper that returns its item list
 * through FreeItemList. The rest are small text and message helpers.
 */
#include "addin/uti_func.h"

#include <cstdio>

#include "common/cell_address.h"
#include "common/column_letters.h"
#include "platform/core/textconv.h"
#include "platform/win/msgbox.h"
#include "platform/win/shell_folders.h"

namespace {

constexpr char kBackslash = '\\';
constexpr const char* kCurrentFolder = ".\\";
constexpr const char* kTempExtension = ".tmp";
constexpr const char* kBlanks = " \t\r\n";

// The documents folder's path, or empty when a shell step fails. The item list
// is freed and the allocator released on every way out.
std::string DocumentsFolderPath() {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &list)) || !list) return {};
  char path[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDList(list, path);
  CUtiFunc::FreeItemList(list);
  // Forces a terminator in case the shell filled the whole buffer.
  path[MAX_PATH - 1] = '\0';
  return found ? std::string(path) : std::string();
}

}  // namespace

std::string CUtiFunc::GetColumnName(int column) { return gridora::ColumnName(column); }

std::string CUtiFunc::GetCellName(int row, int column) { return gridora::AbsoluteCellAddress(row, column); }

int CUtiFunc::ParseRangeLastCell(const std::string& text, int& row, int& column) {
  return gridora::ParseRangeLastCell(text, row, column);
}

std::string CUtiFunc::GetSpecialFolder() {
  std::string path = DocumentsFolderPath();
  // A failed lookup yields the relative current folder, so callers still get a prefix to build
  // paths on.
  if (path.empty()) return kCurrentFolder;
  AddTrailingBackslash(path);
  return path;
}

std::string CUtiFunc::IntToString(int value) { return std::to_string(value); }

void CUtiFunc::ShowNumber(long value) {
  char text[32];
  // 32 bytes hold any long in decimal with its sign.
  std::snprintf(text, sizeof text, "%ld", value);
  AfxMessageBox(text);
}

bool CUtiFunc::IsTempFileName(const std::string& name) {
  const std::string extension = kTempExtension;
  // The size check keeps substr in range. "a.TMP" (5 chars) takes offset 1, giving ".TMP", which
  // matches. "tmp" (3 chars) is shorter than ".tmp" and fails.
  return name.size() >= extension.size() &&
         plat::EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension);
}

void AddTrailingBackslash(std::string& path) {
  if (path.empty() || path.back() != kBackslash) path += kBackslash;
}

std::string CUtiFunc::Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // An empty or all-blank text returns here, which also keeps npos out of the length sum below.
  if (first == std::string::npos) return {};
  // For two spaces, "ab", a space and a newline, first is 2 and the last non-blank is 3, so the
  // length is 2 and "ab" results.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

void CUtiFunc::FreeItemList(ITEMIDLIST* list) {
  if (!list) return;
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) return;
  allocator->Free(list);
  // Release balances the reference that SHGetMalloc added.
  allocator->Release();
}
