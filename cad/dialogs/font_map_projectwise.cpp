// The font map manager's load through the document-management component:
// the user picks a font map document, the component fetches a local copy,
// the copy is loaded and deleted.
#include <vector>

#include "cad/dialogs/component_library.h"
#include "cad/dialogs/font_map_dialogs.h"
#include "cad/dialogs/font_map_option_dlg.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/modules.h"

namespace {

constexpr char kMessageCaption[] = "Gridora";
constexpr char kComponentExport[] = "OpenDocumentFromProjectWiseServer";
constexpr int kFilePickerMode = 2;
constexpr int kNameBufferChars = 261;

using OpenDocumentFunction = int (*)(HWND owner, int mode, char16_t* buffer, int size);

}  // namespace

int CFontMapOptionDlg::LoadFontMapFromProjectWise() {
  const std::string path = ComponentLibraryPath();
  if (path.empty()) return 0;
  const HMODULE component = LoadComponentLibrary(m_hWnd, path);
  if (!component) return 0;
  const auto open = reinterpret_cast<OpenDocumentFunction>(GetProcAddress(component, kComponentExport));
  if (!open) return 0;
  std::vector<char16_t> buffer(kNameBufferChars, u'\0');
  if (open(m_hWnd, kFilePickerMode, buffer.data(), kNameBufferChars - 1) == 0) return 0;
  const std::string fileName = plat::Utf16ToUtf8(buffer.data());
  if (fileName.empty() || !PathFileExists(fileName.c_str())) {
    fontmap_dialogs::ShowCannotFind(m_hWnd, fileName, kMessageCaption, MB_OK);
    return 0;
  }
  ExcelFontMapArray loaded;
  const bool done = ShowMapFile(fileName, loaded, true);
  DeleteFile(fileName.c_str());
  return done ? 1 : 0;
}
