// Which documents a local file is: aaApi_GetDocGuidsFromFileName.
#include "platform/core/textconv.h"
#include "platform/pw/client_state.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store.h"
#include "platform/win/drives.h"

namespace plat::pw {
namespace {

// Documents this user holds checked out at the path, plus documents copied out to it, both limited
// to the session's datasource. UNION removes duplicates, so a document that is both held and
// copied out at the same path appears once.
constexpr const char* kDocumentsOfFile =
    "SELECT d.guid FROM documents d JOIN folders f ON f.id = d.folder "
    "WHERE d.held_path = ?1 AND f.datasource = ?2 "
    "UNION SELECT d.guid FROM copy_outs c JOIN documents d ON d.id = c.document "
    "JOIN folders f ON f.id = d.folder WHERE c.path = ?1 AND f.datasource = ?2";

bool InFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path[folder.size()] == '\\' &&
         EqualsNoCase(std::string_view(path).substr(0, folder.size()), folder);
}

BOOL DocumentsOfFile(GUID** guids, LONG* count, LPCWSTR file) {
  // The outputs are reset before any later failure, so a failed call leaves a null array and a
  // count of 0.
  if (!guids || !count || !file) return Fail(kErrorBuffer);
  *guids = nullptr;
  *count = 0;
  const Session* session = RequireSession();
  if (!session) return FALSE;
  if (const auto injected = TakeInjectedFailure("aaApi_GetDocGuidsFromFileName")) return Fail(*injected);
  const std::string path = FullWindowsPath(Utf16ToUtf8(file));
  std::vector<GUID> found;
  Statement find(StoreDb(), kDocumentsOfFile);
  find.Bind(1, path).Bind(2, session->datasource);
  while (find.Step()) {
    GUID guid{};
    if (ParseGuid(find.Text(0), &guid)) found.push_back(guid);
  }
  // A file inside the datasource's working folder that no document names still succeeds, with a
  // count of 0 and a null array. Anywhere else it is kErrorNotADocument.
  if (found.empty()) return InFolder(path, WorkingFolder(session->datasourceName)) ? TRUE : Fail(kErrorNotADocument);
  // Zeroed, so the array ends with a null GUID.
  *guids = static_cast<GUID*>(AllocateArray((found.size() + 1) * sizeof(GUID)));
  std::copy(found.begin(), found.end(), *guids);
  *count = static_cast<LONG>(found.size());
  return TRUE;
}

}  // namespace
}  // namespace plat::pw

LONG aaApi_GetDocGuidsFromFileName(GUID** guids, LONG* count, LPCWSTR file) {
  using namespace plat::pw;
  // Every failure path, including a caught StoreError, goes through Fail, so lastErrorId holds the
  // error number returned here.
  return Guarded([&] { return DocumentsOfFile(guids, count, file); }) ? 0 : Client().lastErrorId;
}
