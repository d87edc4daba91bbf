/*
 * Loads an option template once per request. It reads the switch and the file path from the
 * profile, clears the path, reads the file into a CTableOptions and saves it with
 * SaveToRegistry(1). The path is written back only after a successful read, and a status line then
 * goes out through the sender.
 */
#include "addin/auto_template.h"
#include "addin/option_keys.h"

#include <cstdio>
#include <string>

#include "addin/table_options.h"
#include "addin/table_sender.h"
#include "common/registry.h"
#include "common/transfer_protocol.h"
#include "platform/win/files.h"
#include "platform/win/format_message.h"
#include "platform/win/last_error.h"
#include "platform/win/msgbox.h"

namespace {

constexpr std::size_t kMessageSize = 1024;

void ShowWithPath(const char* format, const std::string& path, const std::string& detail = {}) {
  char message[kMessageSize];
  std::snprintf(message, sizeof message, format, path.c_str(), detail.c_str());
  AfxMessageBox(message);
}

// The template's options, or false after its box (a wrong header, an early
// end: the options stay as they were).
bool ReadTemplate(const std::string& path, CTableOptions& options) {
  try {
    // A failure to open raises CFileException and a cut-off file raises CArchiveException. A false
    // from ReadOptionsTemplate means the content was rejected.
    CArchive archive(path, CArchive::load);
    if (ReadOptionsTemplate(archive, options)) return true;
    ShowWithPath("Invalid options file %s.", path);
    return false;
  } catch (const CFileException& error) {
    error.ReportError();
  } catch (const CArchiveException&) {
    ShowWithPath("Invalid options file %s.", path);
  }
  return false;
}

}  // namespace

void LoadAutomaticTemplate(CSignalDialog* sender) {
  if (CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, 0) == 0) return;
  const std::string path = CRegistry::GetString(kMainSection, kGridoraOptFile, "");
  if (path.empty()) return;
  // Cleared before the checks, so a missing or bad file is tried only once.
  CRegistry::SetString(kMainSection, kGridoraOptFile, "");
  if (!PathFileExists(path.c_str())) {
    // GetLastError is read right after PathFileExists, so it holds that call's error.
    ShowWithPath("Cannot find %s. %s", path, plat::SystemMessage(GetLastError()));
    return;
  }
  CTableOptions options;
  if (!ReadTemplate(path, options)) return;
  options.SaveToRegistry(1);
  CRegistry::SetString(kMainSection, kGridoraOptFile, path.c_str());
  if (sender) {
    char status[kMessageSize];
    std::snprintf(status, sizeof status, "%s is loaded.", path.c_str());
    sender->SendText(kCopyDataStatusText, status);
  }
}
