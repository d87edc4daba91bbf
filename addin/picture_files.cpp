/*
 * Builds the folder and file names for the image files of shapes. The folder comes from the
 * registry: the PicturesFolder setting is resolved against CurDrawingFolder, and the documents
 * folder's pictures subfolder is used when there is no drawing folder or the setting fails. The
 * folder is created on each call. A file name joins a prefix taken from the workbook (or the
 * current time) with the shape's name, replaces characters a Windows file name may not hold, and
 * is cut on a UTF-8 boundary to fit the record's path length.
 */
#include "addin/picture_files.h"

#include <cstdio>

#include "addin/option_keys.h"
#include "addin/pictures_folder.h"
#include "addin/uti_func.h"
#include "common/office_shape_kinds.h"
#include "common/registry.h"
#include "platform/core/errors.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"
#include "platform/win/time.h"

namespace {

constexpr char kPicturesFolderValue[] = "PicturesFolder";
constexpr char kDrawingFolderValue[] = "CurDrawingFolder";
constexpr char kPictureWord[] = "Picture";
constexpr char kPictureShortWord[] = "pic";
constexpr char kBitmapExtension[] = ".bmp";
constexpr char kReplacement = '_';
constexpr int kClipboardPictureVersion = 12;  // charts go through the clipboard from here
constexpr std::size_t kStampSize = 32;

// The folder named by PicturesFolder, made absolute below the drawing's
// folder and created; empty when it cannot be made.
std::string FolderBelowDrawing(const std::string& drawingFolder, const std::string& setting) {
  char saved[MAX_PATH] = {};
  // The current directory is process-wide, so it is saved here and put back below; resolving the
  // relative setting leaves it unchanged.
  const DWORD savedLength = GetCurrentDirectory(MAX_PATH, saved);
  std::string absolute;
  if (SetCurrentDirectory(drawingFolder.c_str())) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathName(setting.c_str(), MAX_PATH, full, nullptr);
    if (length > 0 && length < MAX_PATH) absolute = full;
  }
  if (savedLength > 0 && savedLength < MAX_PATH) SetCurrentDirectory(saved);
  if (absolute.empty()) return {};
  // An existing folder makes CreateDirectory fail with a different error and is kept; only a
  // missing parent (ERROR_PATH_NOT_FOUND) rejects the folder.
  if (!CreateDirectory(absolute.c_str(), nullptr) && GetLastError() == ERROR_PATH_NOT_FOUND) return {};
  return absolute;
}

bool IsForbiddenInName(unsigned char c) {
  // Control characters and DEL are forbidden, besides the nine characters in the string.
  if (c < 0x20 || c == 0x7F) return true;
  for (const char forbidden : std::string_view("\\/:*?\"<>|"))
    if (c == static_cast<unsigned char>(forbidden)) return true;
  return false;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search resumes past the inserted text, so "Picture 1 Picture" becomes "pic 1 pic".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The workbook's name without folder and extension, then "_"; for a workbook
// never saved the local time as "yyyymmddhhmm".
std::string FilePrefix(const std::string& bookPath, const std::string& bookName) {
  if (bookPath.empty()) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[kStampSize];
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute);
    return stamp;
  }
  // `C:\Books\Plan.v2.xlsx` gives "Plan.v2_": only the last extension is removed.
  std::string stem = PathFindFileName(bookName.c_str());
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  return stem + "_";
}

// Cuts a UTF-8 text to at most `limit` bytes, never inside a character.
std::string CutUtf8(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string GetPicturesFolder() {
  const std::string documents = CUtiFunc::GetSpecialFolder() + kPicturesSubfolder;
  const std::string setting = CRegistry::GetString(kMainSection, kPicturesFolderValue, documents.c_str());
  const std::string drawingFolder = CRegistry::GetString(kMainSection, kDrawingFolderValue, "");
  std::string folder = documents;
  // Without a drawing folder the PicturesFolder setting is not used at all.
  if (!drawingFolder.empty()) {
    const std::string below = FolderBelowDrawing(drawingFolder, setting);
    if (!below.empty()) folder = below;
  }
  AddTrailingBackslash(folder);
  // The result is not checked; an already existing folder is the usual case.
  CreateDirectory(folder.c_str(), nullptr);
  return folder;
}

std::string MakePictureFileName(const std::string& shapeName, const std::string& bookPath,
                                const std::string& bookName, long shapeType, int excelVersion) {
  if (shapeName.empty()) return {};
  // Only these shapes keep the clipboard's own extension; every other shape gets .bmp.
  const bool byClipboard =
      shapeType == kTypePicture || (shapeType == kTypeChart && excelVersion >= kClipboardPictureVersion);
  std::string stem = FilePrefix(bookPath, bookName) +
                     (byClipboard ? ReplaceAll(shapeName, kPictureWord, kPictureShortWord) : shapeName);
  for (char& c : stem)
    if (IsForbiddenInName(static_cast<unsigned char>(c))) c = kReplacement;

  const std::string folder = GetPicturesFolder();
  // Room for the name once the folder and the longest extension are placed.
  if (folder.size() + kPictureExtensionLength >= kMaxPicturePath) return {};
  // With a 40-byte folder the name may take 259 - 4 - 40 = 215 bytes.
  stem = CutUtf8(stem, kMaxPicturePath - kPictureExtensionLength - folder.size());
  if (stem.empty()) return {};
  return folder + stem + (byClipboard ? "" : kBitmapExtension);
}
