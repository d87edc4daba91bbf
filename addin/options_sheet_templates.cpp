// The options sheet's option templates: saved from and loaded into the
// pages, by hand, from the document store's component, and automatically.
#include <cstdio>
#include <string>
#include <vector>

#include "addin/gridora_message.h"
#include "addin/option_keys.h"
#include "addin/options_sheet.h"
#include "common/registry.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/win/files.h"
#include "platform/win/format_message.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/paths.h"

namespace {

constexpr char kOptionsTitle[] = "Options";
// The %s is filled with the template's file name, without its folder.
constexpr char kAutoTitle[] = "Options - %s";
constexpr char kNotATemplate[] = "This is not a valid options file.";
constexpr char kDamagedTemplate[] = "%s is damaged: %s.";
constexpr char kCannotFindWithReason[] = "Cannot find %s. %s";
constexpr char kCannotFind[] = "Cannot find %s.";
constexpr char kConfirmOverAutomatic[] =
    "You are using the option template specified by VELMORA_ZQ_OPT. Are you sure you want to load %s?";
constexpr char kFilter[] = "Gridora Options Files (*.opt)|*.opt|All Files (*.*)|*.*||";
constexpr char kExtension[] = "opt";
constexpr char kUntitled[] = "Untitled";
constexpr char kOptionFileFolder[] = "OptionFileFolder";
constexpr char kComponentLibrary[] = "GridoraPW.dll";
constexpr char kComponentExport[] = "OpenDocumentFromProjectWiseServer";
constexpr int kComponentOpenMode = 2;
// The component gets a buffer of 260 UTF-16 units plus one more, so a path that fills it still
// ends with a zero.
constexpr std::size_t kComponentPathUnits = 260;
// Three paths long, so a path plus an error text fits; snprintf cuts anything longer.
constexpr std::size_t kTemplateMessageSize = 3 * MAX_PATH;

using OpenFromServer = int (*)(HWND owner, int mode, char16_t* buffer, int size);

// Formats with a single %s simply ignore the second argument, which is empty by default.
std::string Formatted(const char* format, const std::string& first, const std::string& second = {}) {
  char text[kTemplateMessageSize];
  std::snprintf(text, sizeof text, format, first.c_str(), second.c_str());
  return text;
}

// The folder part of a path, without the name.
std::string FolderOf(const std::string& path) {
  // Only backslashes count as separators: C:\opt\a.opt gives C:\opt, and a bare name gives an
  // empty string.
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A direction for the pages' exchanges when no file stream is at hand.
class DirectionArchive {
 public:
  // bytes_ is declared before archive_, so the vector already exists when the archive is built
  // over it.
  explicit DirectionArchive(UINT mode) : archive_(bytes_, mode) {}
  CArchive& Get() { return archive_; }

 private:
  std::vector<BYTE> bytes_;
  CArchive archive_;
};

}  // namespace

bool COptionsSheet::CollectOptions(CTableOptions& options) {
  DirectionArchive storing(CArchive::store);
  for (int page = 0; page < GetPageCount(); ++page)
    if (!OptionPage(page)->ExchangeTableOptions(storing.Get(), options)) return false;
  return true;
}

void COptionsSheet::ShowOptions(CTableOptions& options) {
  DirectionArchive loading(CArchive::load);
  // By the pages' contract loading always returns 1, so the results are not checked.
  for (int page = 0; page < GetPageCount(); ++page) OptionPage(page)->ExchangeTableOptions(loading.Get(), options);
}

int COptionsSheet::SerializeOptions(CArchive& archive, int version) {
  if (archive.IsLoading()) {
    // Loading builds the object for the caller's version before reading the body.
    CTableOptions options(version);
    options.Serialize(archive);
    ShowOptions(options);
    return 1;
  }
  CTableOptions options;
  if (!CollectOptions(options)) return 0;
  options.Serialize(archive);
  return 1;
}

// Every item is read before a page changes, so a template that cannot be
// read changes nothing; its error is shown and the sheet goes on.
bool COptionsSheet::LoadOptionsFile(const std::string& path, const int* autoFlag) {
  // Every page window is made first, so ShowOptions reaches all five pages.
  ActivatePages();
  CTableOptions options;
  try {
    CArchive archive(path, CArchive::load);
    // A false result from ReadOptionsTemplate is reported as "not an options file", and the pages
    // stay as they were.
    if (!ReadOptionsTemplate(archive, options)) {
      AfxMessageBox(kNotATemplate);
      return false;
    }
  } catch (const CFileException& error) {
    // File errors use the exception's own report, while archive errors name the path and the
    // exception's text.
    error.ReportError();
    return false;
  } catch (const CArchiveException& error) {
    AfxMessageBox(Formatted(kDamagedTemplate, path, error.what()).c_str());
    return false;
  }
  // This is set only after a successful read. Loads made by hand pass 0, which clears the box; the
  // automatic load passes null and leaves the box alone.
  if (autoFlag) other_.SetAutoLoadTemplate(*autoFlag);
  ShowOptions(options);
  return true;
}

// Collected before the file is touched; written through a temporary file,
// so a refusal or a failed write leaves an existing file as it was.
void COptionsSheet::OnSaveToFile() {
  // FALSE makes a Save dialog: it asks before replacing a file and adds .opt when no extension is
  // typed.
  CFileDialog dialog(FALSE, kExtension, kUntitled, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  if (dialog.DoModal() != IDOK) return;
  ActivatePages();
  CTableOptions options;
  if (!CollectOptions(options)) return;
  try {
    CArchive archive(dialog.GetPathName(), CArchive::store);
    WriteOptionsTemplate(archive, options);
    // Close flushes the archive inside the try, so a failed write there still reaches the handler.
    archive.Close();
  } catch (const CFileException& error) {
    error.ReportError();
  }
}

void COptionsSheet::OnLoadFromFile() {
  // The document store's component is tried first; the file dialog opens only when it gives no
  // template.
  if (LoadTemplateFromProjectWise()) return;
  const bool automatic = CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, 0) != 0;
  const std::string templateFile = CRegistry::GetString(kMainSection, kGridoraOptFile, "");
  // With an automatic template named, the dialog starts in that template's folder and asks before
  // loading; otherwise it starts in the last folder loaded from.
  const bool overAutomatic = automatic && !templateFile.empty();
  std::string startFolder = overAutomatic ? FolderOf(templateFile)
                                          : CRegistry::GetString(kMainSection, kOptionFileFolder, "");
  // A folder that does not fit the system's path length is no start folder.
  if (startFolder.size() >= MAX_PATH) startFolder.clear();
  CFileDialog dialog(TRUE, kExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  if (!startFolder.empty()) dialog.m_ofn.lpstrInitialDir = startFolder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  if (overAutomatic &&
      GridoraMessage(this, Formatted(kConfirmOverAutomatic, dialog.GetFileName()), MB_YESNO | MB_ICONINFORMATION) !=
          IDYES)
    return;
  // The folder is stored with a trailing backslash, so C:\opt\a.opt stores C:\opt\. This happens
  // before the load, whether or not the load succeeds.
  CRegistry::SetString(kMainSection, kOptionFileFolder, (FolderOf(path) + "\\").c_str());
  const int manual = 0;
  // A load made by hand clears the Other page's automatic-template box.
  LoadOptionsFile(path, &manual);
  // The title is reset so that it no longer shows the automatic template's name.
  SetTitle(kOptionsTitle);
}

int COptionsSheet::LoadTemplateFromProjectWise() {
  // The component is found only if it is already loaded in the process; it is never loaded here.
  HMODULE component = GetModuleHandle(kComponentLibrary);
  if (!component) return 0;
  auto open = reinterpret_cast<OpenFromServer>(GetProcAddress(component, kComponentExport));
  if (!open) return 0;
  std::u16string buffer(kComponentPathUnits + 1, u'\0');
  // The size passed is one unit less than the buffer, so a zero always ends the text. A zero
  // return means nothing was chosen.
  if (!open(GetSafeHwnd(), kComponentOpenMode, buffer.data(), static_cast<int>(kComponentPathUnits))) return 0;
  // The buffer is cut at the first zero unit before conversion.
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  const std::string path = plat::Utf16ToUtf8(buffer);
  // An empty or missing path is reported and 0 is returned, so OnLoadFromFile falls back to the
  // file dialog.
  if (path.empty() || !PathFileExists(path.c_str())) {
    GridoraMessage(this, Formatted(kCannotFind, path));
    return 0;
  }
  const int manual = 0;
  LoadOptionsFile(path, &manual);
  DeleteFile(path.c_str());  // the component's local copy, loaded or not
  return 1;
}

void COptionsSheet::AutoLoadTemplate() {
  if (mode != kFuncStateCreate) return;
  if (CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, 0) == 0) return;
  const std::string path = CRegistry::GetString(kMainSection, kGridoraOptFile, "");
  if (path.empty()) return;
  // GetLastError holds the reason PathFileExists failed, and that reason's system text is placed
  // after the path.
  if (!PathFileExists(path.c_str())) {
    GridoraMessage(this, Formatted(kCannotFindWithReason, path, plat::SystemMessage(GetLastError())));
    return;
  }
  SetTitle(Formatted(kAutoTitle, PathFindFileName(path.c_str())).c_str());
  // Null leaves the Other page's automatic-template box as it is.
  LoadOptionsFile(path, nullptr);
}
