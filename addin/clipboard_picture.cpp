/*
 * Saves the picture a shape's Copy left on the clipboard. SaveClipboardPicture walks the formats
 * in the order the clipboard offers them, and ExtensionOf keeps only formats registered as JFIF,
 * PNG or GIF. WriteBlock locks the fetched global block and passes its bytes to WriteImageFile.
 * The first format that can be fetched ends the walk, whether or not its file gets written, and
 * write failures are reported in a message box.
 */
#include "addin/clipboard_picture.h"

#include <cstdio>
#include <string_view>

#include "platform/com/ole_data_object.h"
#include "platform/core/textconv.h"
#include "platform/win/clipboard.h"
#include "platform/win/files.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"
#include "platform/win/msgbox.h"
#include "platform/win/sleep.h"

namespace {

constexpr char kReadFailure[] = "Failed to read the picture data.";
constexpr char kSaveFailure[] = "Failed to save the picture file: %s. Error Code: %d.";
// A format offered but not rendered yet: the time left to its owner.
constexpr DWORD kRenderWaitMs = 1000;
constexpr int kFormatNameSize = 256;
constexpr std::size_t kClipboardMessageSize = 1024;

struct PictureFormat {
  std::string_view name;
  std::string_view extension;
};
constexpr PictureFormat kPictureFormats[] = {{"JFIF", ".jpg"}, {"PNG", ".png"}, {"GIF", ".gif"}};

// The extension of a picture format by its registered name; empty for others.
std::string_view ExtensionOf(CLIPFORMAT format) {
  char name[kFormatNameSize] = {};
  // Predefined formats have no registered name, so the call returns 0 for them and they are
  // skipped.
  if (GetClipboardFormatName(format, name, kFormatNameSize) <= 0) return {};
  for (const PictureFormat& picture : kPictureFormats)
    if (plat::EqualsNoCase(name, picture.name)) return picture.extension;
  return {};
}

void ShowSaveFailure(const std::string& path, DWORD code) {
  char message[kClipboardMessageSize];
  std::snprintf(message, sizeof message, kSaveFailure, path.c_str(), static_cast<int>(code));
  AfxMessageBox(message);
}

// Writes the bytes whole; on failure no file stays behind and the box says why.
bool WriteImageFile(const std::string& path, const void* data, std::size_t size) {
  const HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowSaveFailure(path, GetLastError());
    return false;
  }
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  // The error is taken before CloseHandle, which could change the last error.
  const DWORD code = wrote ? 0 : GetLastError();
  CloseHandle(file);
  // A short write also fails; its code stays 0, so the box then shows error code 0.
  if (wrote && written == size) return true;
  DeleteFile(path.c_str());
  ShowSaveFailure(path, code);
  return false;
}

// Writes one fetched block to base + extension; the written path or empty.
std::string WriteBlock(HGLOBAL block, const std::string& basePath, std::string_view extension) {
  const std::size_t size = GlobalSize(block);
  if (size == 0) return {};
  const std::string path = basePath + std::string(extension);
  const void* bytes = GlobalLock(block);
  const bool written = bytes && WriteImageFile(path, bytes, size);
  GlobalUnlock(block);
  return written ? path : std::string();
}

}  // namespace

std::string SaveClipboardPicture(const std::string& basePath) {
  COleDataObject clipboard;
  if (!clipboard.AttachClipboard()) {
    AfxMessageBox(kReadFailure);
    return {};
  }
  clipboard.BeginEnumFormats();
  FORMATETC format;
  while (clipboard.GetNextFormat(&format)) {
    const std::string_view extension = ExtensionOf(format.cfFormat);
    if (extension.empty()) continue;
    const HGLOBAL block = clipboard.GetGlobalData(format.cfFormat);
    // The wait gives the format's owner time to render it, but the loop then moves on to the next
    // format rather than retrying this one.
    if (!block) {
      Sleep(kRenderWaitMs);
      continue;
    }
    std::string path = WriteBlock(block, basePath, extension);
    // The block GetGlobalData returned belongs to the caller and is freed whether or not the file
    // was written.
    GlobalFree(block);
    return path;
  }
  return {};
}
