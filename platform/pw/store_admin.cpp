// Administration of the document store: datasources, users, folders,
// documents, preferences, and views of the state for tests.
#include "platform/pw/store_admin.h"

#include <algorithm>
#include <memory>

#include "platform/core/textconv.h"
#include "platform/pw/store.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"

namespace plat::pw {
namespace {

// Throws StoreError for a folder id with no row. AddFolder uses it to keep a parent in the same
// datasource, and AddDocuments uses it to find the vault.
std::int64_t DatasourceOfFolder(std::int64_t folder) {
  Statement find(StoreDb(), "SELECT datasource FROM folders WHERE id = ?1");
  find.Bind(1, folder);
  if (!find.Step()) throw StoreError("no such folder");
  return find.Int(0);
}

// Throws for an unknown id; AddFolder calls it only for that check and ignores the name.
std::string DatasourceName(std::int64_t datasource) {
  Statement find(StoreDb(), "SELECT name FROM datasources WHERE id = ?1");
  find.Bind(1, datasource);
  if (!find.Step()) throw StoreError("no such datasource");
  return find.Text(0);
}

DocumentRow RequireDocument(const GUID& document) {
  auto row = FindDocument(document);
  if (!row) throw StoreError("no such document: " + GuidToString(document));
  return *row;
}

std::int64_t InsertDocument(std::int64_t folder, const std::string& fileName, const GUID& guid) {
  Statement insert(StoreDb(), "INSERT INTO documents(guid, folder, file_name) VALUES(?1, ?2, ?3)");
  // A file name already used in the folder breaks UNIQUE(folder, file_name), which compares
  // without regard to ASCII case.
  insert.Bind(1, GuidToString(guid)).Bind(2, folder).Bind(3, fileName).Run();
  return StoreDb().LastInsertId();
}

}  // namespace

LONG AddDatasource(const std::u16string& name) {
  RequireUsableName(name, "datasource");
  Statement insert(StoreDb(), "INSERT INTO datasources(name) VALUES(?1)");
  // Uniqueness of the name without regard to case is left to the table's constraint.
  insert.Bind(1, Utf16ToUtf8(name)).Run();
  return static_cast<LONG>(StoreDb().LastInsertId());
}

LONG AddUser(const std::u16string& name, const std::u16string& password) {
  RequireUsableName(name, "user");
  const auto text = PasswordText(password);
  // Checked before hashing, so a password that does not survive the UTF-8 round trip is refused
  // instead of being hashed as different text.
  if (!text) throw StoreError("the password is not valid Unicode text");
  Statement insert(StoreDb(), "INSERT INTO users(name, hash) VALUES(?1, ?2)");
  insert.Bind(1, Utf16ToUtf8(name)).Bind(2, HashPassword(*text)).Run();
  return static_cast<LONG>(StoreDb().LastInsertId());
}

LONG AddFolder(LONG datasource, LONG parent, const std::u16string& name) {
  RequireUsableName(name, "folder");
  // Called only for its throw: an unknown datasource stops the insert. A parent of 0 means the top
  // level of the datasource.
  DatasourceName(datasource);
  if (parent != 0 && DatasourceOfFolder(parent) != datasource) throw StoreError("parent of another datasource");
  Statement insert(StoreDb(), "INSERT INTO folders(datasource, parent, name) VALUES(?1, ?2, ?3)");
  insert.Bind(1, datasource).Bind(2, parent).Bind(3, Utf16ToUtf8(name)).Run();
  return static_cast<LONG>(StoreDb().LastInsertId());
}

std::vector<GUID> AddDocuments(LONG folder, std::span<const NewDocument> documents) {
  // All names are checked before any row or file is made, so one bad name adds nothing.
  for (const auto& document : documents) RequireUsableName(document.fileName, "document");
  const std::string datasource = DatasourceName(DatasourceOfFolder(folder));
  std::vector<GUID> guids(documents.size());
  std::vector<std::unique_ptr<StagedFile>> files;
  // Found once: the server copies' names are our own GUIDs, in their case.
  std::string vault;
  if (!HostPathFromWindows(VaultFolder(datasource), vault)) throw StoreError("no host path for the vault");
  Transaction transaction(StoreDb());
  for (std::size_t i = 0; i < documents.size(); ++i) {
    CoCreateGuid(&guids[i]);
    InsertDocument(folder, Utf16ToUtf8(documents[i].fileName), guids[i]);
    files.push_back(std::make_unique<StagedFile>());
    std::string entry = VaultEntry(guids[i]);
    // VaultEntry gives a Windows-style "ABC\{ABC...}", and its separator becomes '/' so it can be
    // joined to the host path of the vault.
    std::replace(entry.begin(), entry.end(), '\\', '/');
    if (!files.back()->WriteHost(vault + "/" + entry, documents[i].bytes))
      throw StoreError("cannot write the server copy");
  }
  // The content is in the vault before the rows that name it commit; on a
  // throw the rows roll back and the files come out again.
  for (auto& file : files)
    if (!file->Place()) throw StoreError("cannot put the server copy in the vault");
  // A test can fail the commit here, after the files are placed, to check that the files are taken
  // out again.
  if (TakeInjectedFailure("AddDocuments")) throw StoreError("the store's database did not commit");
  transaction.Commit();
  // Keep runs only after Commit returns; until then the destructor of each StagedFile can still
  // undo its placed file.
  for (auto& file : files) file->Keep();
  return guids;
}

GUID AddDocument(LONG folder, const std::u16string& fileName, const std::vector<BYTE>& bytes) {
  const NewDocument document{fileName, bytes};
  // Wraps the single document as a one-element span and returns its only GUID.
  return AddDocuments(folder, std::span(&document, 1)).front();
}

GUID AddDocumentFromFile(LONG folder, const char* windowsPath) {
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(windowsPath, bytes)) throw StoreError(std::string("cannot read ") + windowsPath);
  // The stored file name is the last part of the Windows path, as PathFindFileName returns it.
  return AddDocument(folder, Utf8ToUtf16(PathFindFileName(windowsPath)), bytes);
}

DocumentState StateOf(const GUID& document) {
  const DocumentRow row = RequireDocument(document);
  // Copy-outs are listed in ascending order of user id.
  DocumentState state{static_cast<LONG>(row.holder), row.heldPath, {}};
  Statement copies(StoreDb(), "SELECT user, path FROM copy_outs WHERE document = ?1 ORDER BY user");
  copies.Bind(1, row.id);
  while (copies.Step()) state.copyOuts.push_back({static_cast<LONG>(copies.Int(0)), copies.Text(1)});
  return state;
}

std::vector<BYTE> ServerBytes(const GUID& document) {
  const DocumentRow row = RequireDocument(document);
  std::vector<BYTE> bytes;
  // Reads the vault file directly, without checking any holder.
  if (!ReadWholeFile(VaultFile(row.datasourceName, document).c_str(), bytes))
    throw StoreError("cannot read the server copy");
  return bytes;
}

void SetServerBytes(const GUID& document, const std::vector<BYTE>& bytes) {
  const DocumentRow row = RequireDocument(document);
  StagedFile file;
  // Replaces the vault file without touching the database, so Keep follows Place at once. A throw
  // after Place and before Keep lets the destructor restore the earlier file.
  if (!file.Write(VaultFile(row.datasourceName, document), bytes) || !file.Place())
    throw StoreError("cannot write the server copy");
  file.Keep();
}

bool FreeDocument(const GUID& document) {
  const DocumentRow row = RequireDocument(document);
  // Returns false when nobody holds the document. Copy-out rows are left as they are.
  if (row.holder == 0) return false;
  Statement put(StoreDb(), "UPDATE documents SET holder = 0, held_path = NULL WHERE id = ?1");
  put.Bind(1, row.id).Run();
  return true;
}

void SetAutoLoginPreference(const std::u16string& application, LONG kind, const std::u16string& datasource,
                            const std::u16string& user, const std::u16string& password) {
  Statement put(StoreDb(),
                "INSERT OR REPLACE INTO preferences(application, kind, datasource, user, sealed_password) "
                "VALUES(?1, ?2, ?3, ?4, ?5)");
  put.Bind(1, Utf16ToUtf8(application)).Bind(2, kind).Bind(3, Utf16ToUtf8(datasource)).Bind(4, Utf16ToUtf8(user));
  // Only the sealed password is stored. Seal reads or makes the machine key, so this call can
  // create the key file.
  put.Bind(5, Seal(Utf16ToUtf8(password))).Run();
}

}  // namespace plat::pw
