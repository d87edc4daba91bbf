#pragma once
// The common file dialog of the class library. The user driver picks the
// file (the default cancels). On OK a name without an extension gets the
// default extension; a save dialog with OFN_OVERWRITEPROMPT asks before an
// existing file is replaced ("NAME already exists.\nDo you want to replace
// it?", Yes and No), and No shows the dialog again.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/dialog.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  const char* lpstrFilter = nullptr;  // pairs joined by '\0', ending in "\0\0"
  DWORD nFilterIndex = 1;
  char* lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  const char* lpstrDefExt = nullptr;
};

namespace plat {

// A file dialog as the user driver sees it.
struct PLATFORM_API FileDialogRecord {
  bool open = true;  // an open dialog, else a save dialog
  HWND owner = nullptr;
  std::string title{};  // "Open" or "Save As" unless set
  std::string fileName{};
  std::string initialFolder{};
  std::string defaultExtension{};
  std::vector<std::pair<std::string, std::string>> filters{};  // (description, pattern)
  DWORD flags = 0;
};

}  // namespace plat

class PLATFORM_API CFileDialog : public CDialog {
 public:
  // `filter` in the class library's form: "Text (*.txt)|*.txt|All (*.*)|*.*||".
  explicit CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       CWnd* parent = nullptr);

  // IDOK with the path chosen, or IDCANCEL.
  std::intptr_t DoModal() override;

  std::string GetPathName() const;
  // The name with its extension, without the folder.
  std::string GetFileName() const;
  std::string GetFileExt() const;
  // The name without folder and extension.
  std::string GetFileTitle() const;
  // The folder, without a trailing backslash.
  std::string GetFolderPath() const;

  // The dialog as the driver is shown it.
  plat::FileDialogRecord Record() const;

  OPENFILENAME m_ofn;

 private:
  BOOL open_;
  std::string defaultExtension_;
  std::string filter_;  // the '\0'-separated form m_ofn points into
  std::string fileBuffer_;
  std::string path_;
};
