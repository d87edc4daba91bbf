// The document selection dialog: shown through the user driver over the
// active datasource's documents; gives the chosen documents' GUIDs or their
// local files (copied out, or exported to the temporary folder).
#include <cstring>
#include <map>

#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/client_state.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/files.h"
#include "platform/win/shell_folders.h"

namespace plat::pw {
namespace {

std::vector<SelectableDocument> SelectableDocumentsOf(std::int64_t datasource) {
  std::vector<SelectableDocument> documents;
  std::map<std::int64_t, std::u16string> folderPaths;
  Statement list(StoreDb(),
                 "SELECT d.guid, d.folder, d.file_name FROM documents d JOIN folders f ON f.id = d.folder "
                 "WHERE f.datasource = ?1 ORDER BY d.folder, d.file_name");
  list.Bind(1, datasource);
  while (list.Step()) {
    auto [at, added] = folderPaths.try_emplace(list.Int(1));
    if (added) at->second = Utf8ToUtf16(FolderPath(list.Int(1)));
    SelectableDocument document{at->second, Utf8ToUtf16(list.Text(2)), {}};
    ParseGuid(list.Text(0), &document.guid);
    documents.push_back(std::move(document));
  }
  return documents;
}

// The chosen documents the dialog offered, one only when the caller asked so.
std::vector<GUID> Chosen(const DocumentSelectDialog& dialog, const AADOCSELECT_PARAM& block) {
  std::vector<GUID> chosen;
  for (const GUID& guid : dialog.chosen) {
    for (const auto& document : dialog.documents) {
      if (document.guid == guid) chosen.push_back(guid);
    }
  }
  if ((block.flags2 & AADOCSEL_SINGLE_DOCUMENT) && chosen.size() > 1)
    chosen.erase(chosen.begin() + 1, chosen.end());
  return chosen;
}

// A name in the temporary folder no file has yet: "name.ext", "name (2).ext", ...
std::string FreshTempName(const std::string& fileName) {
  char folder[MAX_PATH] = {};
  GetTempPath(MAX_PATH, folder);
  const std::size_t dot = fileName.rfind('.');
  const std::string stem = fileName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
  std::string path = folder + fileName;
  for (int n = 2; PathFileExists(path.c_str()); ++n) path = folder + stem + " (" + std::to_string(n) + ")" + extension;
  return path;
}

// The local file of a chosen document: a fresh export, or this user's copy
// (the checked-out file when the user holds it, else a refreshed copy-out).
bool LocalFileOf(const GUID& guid, bool exportIt, std::u16string& path) {
  if (exportIt) {
    const auto row = FindDocument(guid);
    std::vector<BYTE> bytes;
    if (!row || !ReadWholeFile(VaultFile(row->datasourceName, guid).c_str(), bytes)) return Fail(kErrorFile);
    const std::string exported = FreshTempName(row->fileName);
    if (!WriteWholeFile(exported.c_str(), bytes.data(), bytes.size())) return Fail(kErrorFile);
    path = Utf8ToUtf16(exported);
    return true;
  }
  WCHAR buffer[MAX_PATH] = {};
  if (aaApi_GUIDGetDocumentCheckedOutFileName(&guid, buffer, MAX_PATH) ||
      aaApi_GUIDCopyOutDocument(&guid, nullptr, buffer, MAX_PATH)) {
    path = buffer;
    return true;
  }
  return false;
}

// The null-terminated array of file names, texts in the same block.
WCHAR** FileNameArray(const std::vector<std::u16string>& paths) {
  std::size_t chars = 0;
  for (const auto& path : paths) chars += path.size() + 1;
  const std::size_t pointers = (paths.size() + 1) * sizeof(WCHAR*);
  auto** names = static_cast<WCHAR**>(AllocateArray(pointers + chars * sizeof(WCHAR)));
  WCHAR* at = reinterpret_cast<WCHAR*>(reinterpret_cast<BYTE*>(names) + pointers);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    names[i] = at;
    at = PlaceText(at, paths[i]);
  }
  return names;
}

BOOL Select(HWND owner, AADOCSELECT_PARAM* block) {
  if (!block) return Fail(kErrorBuffer);
  const Session* session = RequireSession();
  if (!session) return FALSE;
  if (const auto injected = TakeInjectedFailure("aaApi_DocumentSelectDlg")) return Fail(*injected);
  DocumentSelectDialog dialog{owner, Utf8ToUtf16(session->datasourceName), {}, SelectableDocumentsOf(session->datasource), {}};
  std::memcpy(dialog.request.data(), block, sizeof(AADOCSELECT_PARAM));
  if (!CurrentUserDriver().AnswerDocumentSelectDialog(dialog)) return Fail(kErrorCancelled);
  const std::vector<GUID> chosen = Chosen(dialog, *block);
  if (block->flags & AADOCSEL_GUIDS) {
    // Zeroed, so the array ends with a null GUID.
    block->guids = static_cast<GUID*>(AllocateArray((chosen.size() + 1) * sizeof(GUID)));
    std::copy(chosen.begin(), chosen.end(), block->guids);
  } else if (block->flags & AADOCSEL_LOCAL_FILES) {
    std::vector<std::u16string> paths(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      if (!LocalFileOf(chosen[i], (block->flags & AADOCSEL_EXPORT) != 0, paths[i])) return FALSE;
    }
    block->fileNames = FileNameArray(paths);
  }
  return TRUE;
}

}  // namespace
}  // namespace plat::pw

LONG aaApi_DocumentSelectDlg(HWND owner, AADOCSELECT_PARAM* block) {
  return plat::pw::Guarded([&] { return plat::pw::Select(owner, block); }) ? 1 : 0;
}
