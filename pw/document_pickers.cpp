// The two document pickers: the chosen document's local file, or its
// document string. Both log in first when this process has no active
// datasource, and start the client calls where nothing did (the CAD library
// calls them without the add-in object or InitializePW).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/export.h"
#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/win/msgbox.h"
#include "pw/component_state.h"
#include "common/pw_document_string.h"
#include "pw/pw_exports.h"

namespace {

constexpr char kCaption[] = "Gridora for ProjectWise Component";
constexpr LONG kPickedNameLength = 256;
constexpr int kExportMode = 2;

void ShowInfo(HWND owner, const char* text) { MessageBox(owner, text, kCaption, MB_OK | MB_ICONINFORMATION); }

// The active datasource's name, after a login when there is none: false
// silently when the login is cancelled, after a box when the name is unknown.
bool ActiveDatasourceName(HWND owner, std::string& name) {
  if (!EnsureClientStarted()) return false;
  WCHAR datasource[kPickedNameLength + 1] = {};
  if (HDSOURCE active = aaApi_GetActiveDatasource()) {
    if (!aaApi_GetDatasourceNameByHandle(active, datasource, kPickedNameLength)) {
      ShowInfo(owner, "Cannot get the datasource name.");
      return false;
    }
  } else {
    WCHAR user[kPickedNameLength + 1] = {};
    WCHAR password[kPickedNameLength + 1] = {};
    if (aaApi_LoginDlgExt(owner, 0, 0, datasource, kPickedNameLength, user, password, nullptr) != 1) return false;
  }
  name = plat::Utf16ToUtf8(datasource);
  return true;
}

// The selection dialog over a block; the result arrays are freed whatever
// the caller does with them.
class Selection {
 public:
  Selection() { std::memset(&block_, 0, sizeof block_); }
  ~Selection() {
    aaApi_Free(block_.fileNames);
    aaApi_Free(block_.guids);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  AADOCSELECT_PARAM& Block() { return block_; }
  bool Run(HWND owner) { return aaApi_DocumentSelectDlg(owner, &block_) == 1; }

 private:
  AADOCSELECT_PARAM block_;
};

void CopyCut(const std::u16string& text, WCHAR* buffer, std::size_t size) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = 0;
}

}  // namespace

GRIDORA_EXPORT int OpenDocumentFromProjectWiseServer(HWND owner, int mode, WCHAR* buffer, int size) {
  try {
    if (!buffer || size <= 0) {
      ShowInfo(owner, "The 3rd param is null.");
      return 0;
    }
    std::string datasource;
    if (!ActiveDatasourceName(owner, datasource)) return 0;
    Selection selection;
    AADOCSELECT_PARAM& block = selection.Block();
    block.flags = AADOCSEL_LOCAL_FILES | (mode == kExportMode ? AADOCSEL_EXPORT : 0);
    block.flags2 = AADOCSEL_SINGLE_DOCUMENT;
    if (mode == kExportMode) block.exportMode = 1;
    if (!selection.Run(owner)) return 0;
    if (!block.fileNames || !block.fileNames[0]) {
      ShowInfo(owner, "pptstrFileName[0] is null.");
      return 0;
    }
    CopyCut(block.fileNames[0], buffer, static_cast<std::size_t>(size));
    return 1;
  } catch (...) {
    return 0;
  }
}

GRIDORA_EXPORT int SelectDocumentFromProjectWiseServer(HWND owner, WCHAR* buffer, std::size_t size) {
  try {
    if (!buffer || size == 0) {
      ShowInfo(owner, "The 2nd param is null.");
      return 0;
    }
    std::string datasource;
    if (!ActiveDatasourceName(owner, datasource)) return 0;
    Selection selection;
    selection.Block().flags = AADOCSEL_GUIDS;
    if (!selection.Run(owner) || !selection.Block().guids || selection.Block().guids[0] == GUID_NULL) return 0;
    const std::u16string text = plat::Utf8ToUtf16(MakeDocumentString(datasource, BracedGuidText(selection.Block().guids[0])));
    if (text.size() >= size) return 0;  // a cut string would name another document
    CopyCut(text, buffer, size);
    return 1;
  } catch (...) {
    return 0;
  }
}
