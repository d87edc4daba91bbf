/*
 * Implements the class-library file dialog without showing a system window. The constructor fills
 * m_ofn, pointing it into the object's own strings. Record reads m_ofn back into the
 * FileDialogRecord that the user driver answers. DoModal repeats the driver's answer, adds the
 * default extension and asks before overwriting, then stores the chosen path. The Get accessors
 * only split that stored path, so before a DoModal that returned IDOK they all give empty strings.
 */
#include "platform/dialogs/file_dialog.h"

#include "platform/dialogs/user_driver.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"

namespace {

constexpr const char* kOpenTitle = "Open";
constexpr const char* kSaveTitle = "Save As";

// "a|b|c|d||" as the system wants it: "a\0b\0c\0d\0\0".
std::string SystemFilter(const char* filter) {
  std::string text = filter ? filter : "";
  // Each '|' becomes '\0' in place, and std::string keeps the embedded zeros: "Text|*.txt||" turns
  // into "Text\0*.txt\0\0", and c_str adds one more zero after that.
  for (char& c : text)
    if (c == '|') c = '\0';
  return text;
}

std::size_t NameStart(const std::string& path) {
  // Both kinds of separator count. In "C:\\a/b.txt" the '/' at index 4 gives a name start of 5; a
  // path with no separator starts its name at 0.
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? 0 : slash + 1;
}

// The extension's dot in the name part; npos when there is none.
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot in the folder part is not an extension: in "C:\\v1.2\\file" the dot at 5 lies before the
  // name start 8, so the result is npos.
  return dot == std::string::npos || dot < NameStart(path) ? std::string::npos : dot;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : open_(openFileDialog), defaultExtension_(defaultExtension ? defaultExtension : ""), filter_(SystemFilter(filter)),
      fileBuffer_(fileName ? fileName : "") {
  // m_ofn points into filter_ and defaultExtension_, so those two strings must not change after
  // construction.
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  // These two bits are always added, so Record's flags contain them even when the caller passes 0.
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
  m_ofn.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
}

plat::FileDialogRecord CFileDialog::Record() const {
  plat::FileDialogRecord record;
  record.open = open_ != FALSE;
  record.owner = m_ofn.hwndOwner;
  // A title the caller put in m_ofn wins; otherwise the kind of dialog picks the title.
  record.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : open_ ? kOpenTitle : kSaveTitle;
  record.fileName = fileBuffer_;
  record.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  record.defaultExtension = m_ofn.lpstrDefExt ? m_ofn.lpstrDefExt : "";
  record.flags = m_ofn.Flags;
  // The loop walks the zero-separated pairs. For "Text\0*.txt\0\0" it reads "Text", steps 5, reads
  // "*.txt", steps 6 and stops on the final zero.
  for (const char* at = m_ofn.lpstrFilter; at && *at;) {
    std::string description = at;
    at += description.size() + 1;
    std::string pattern = at;
    // With an empty pattern, as in "Text\0\0", `at` stays on the closing zero instead of stepping
    // past it, so the loop ends with the pair ("Text", "").
    at += pattern.size() + (*at ? 1 : 0);
    record.filters.emplace_back(std::move(description), std::move(pattern));
  }
  return record;
}

std::intptr_t CFileDialog::DoModal() {
  // The record is built once, so every retry offers the driver the same dialog.
  const plat::FileDialogRecord record = Record();
  for (;;) {
    std::string chosen;
    if (!plat::CurrentUserDriver().AnswerFileDialog(record, &chosen)) return IDCANCEL;
    // "report" with the extension "txt" becomes "report.txt"; "report.v2" is kept unchanged.
    if (ExtensionDot(chosen) == std::string::npos && !record.defaultExtension.empty())
      chosen += "." + record.defaultExtension;
    const bool asks = !open_ && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && PathFileExists(chosen.c_str());
    const std::string question = chosen.substr(NameStart(chosen)) + " already exists.\nDo you want to replace it?";
    // Because of the short-circuit, the message box is only shown when `asks` is true; the
    // question text is built either way.
    if (asks && ::MessageBox(m_ofn.hwndOwner, question.c_str(), record.title.c_str(),
                             MB_YESNO | MB_ICONWARNING) != IDYES)
      continue;  // the dialog stays: the user chooses again
    // Only an accepted answer reaches this line, so a cancel leaves path_ as it was.
    path_ = chosen;
    return IDOK;
  }
}

std::string CFileDialog::GetPathName() const { return path_; }
std::string CFileDialog::GetFileName() const { return path_.substr(NameStart(path_)); }

std::string CFileDialog::GetFileExt() const {
  const std::size_t dot = ExtensionDot(path_);
  return dot == std::string::npos ? std::string() : path_.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
  const std::string name = GetFileName();
  const std::size_t dot = name.rfind('.');
  // rfind takes the last dot: "a.b.txt" gives "a.b", and ".profile" gives "".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CFileDialog::GetFolderPath() const {
  const std::size_t start = NameStart(path_);
  // The separator itself is dropped: "C:\\dir\\f.txt" gives "C:\\dir", and "\\f.txt" gives "".
  return start == 0 ? std::string() : path_.substr(0, start - 1);
}
