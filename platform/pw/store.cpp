/*
 * Holds the document store's shared state: one lazily opened database with its tables, the fixed
 * Windows paths of the store, its vault and the users' working folders, the rules names must meet
 * before they become parts of a path, and a table of injected call failures for tests. StoreDb
 * opens the database on first use. A machine reset drops the database and the failures, so the
 * next call opens it again. Names read back from the database are checked again before they are
 * joined into paths, and folder paths are rebuilt by walking parent links up to 0.
 */
#include "platform/pw/store.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/shell_folders.h"

namespace plat::pw {
namespace {

constexpr const char* kStoreFolder = "C:\\ProgramData\\GridoraStore";
constexpr const char* kDatabaseName = "store.sqlite";
constexpr const char* kVaultName = "vault";
constexpr const char* kLocalFolderName = "GridoraStore";
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kVaultBucketDigits = 3;

// Names compare without regard to ASCII case. A holder of 0 means that nobody holds the document,
// and a folder with parent 0 sits at the top of its datasource. Preferences are keyed by
// application and kind, so each pair has one row.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS datasources(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE, hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS folders(
  id INTEGER PRIMARY KEY, datasource INTEGER NOT NULL REFERENCES datasources(id),
  parent INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE, UNIQUE(datasource, parent, name));
CREATE TABLE IF NOT EXISTS documents(
  id INTEGER PRIMARY KEY, guid TEXT NOT NULL UNIQUE, folder INTEGER NOT NULL REFERENCES folders(id),
  file_name TEXT NOT NULL COLLATE NOCASE, holder INTEGER NOT NULL DEFAULT 0, held_path TEXT COLLATE NOCASE,
  UNIQUE(folder, file_name));
CREATE INDEX IF NOT EXISTS documents_held_path ON documents(held_path);
CREATE TABLE IF NOT EXISTS copy_outs(
  document INTEGER NOT NULL REFERENCES documents(id), user INTEGER NOT NULL REFERENCES users(id),
  path TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY(document, user));
CREATE INDEX IF NOT EXISTS copy_outs_path ON copy_outs(path);
CREATE TABLE IF NOT EXISTS preferences(
  application TEXT NOT NULL COLLATE NOCASE, kind INTEGER NOT NULL, datasource TEXT NOT NULL,
  user TEXT NOT NULL, sealed_password BLOB NOT NULL, PRIMARY KEY(application, kind));
)";

// Function-local statics, so first use does not depend on the order in which files are statically
// initialized.
std::unique_ptr<Database>& OpenDb() {
  static std::unique_ptr<Database> db;
  return db;
}

std::map<std::string, LONG>& Injected() {
  static std::map<std::string, LONG> failures;
  return failures;
}

// Registering during static initialization lets a machine reset close the database and forget any
// armed failures.
const bool storeRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    OpenDb().reset();
    Injected().clear();
  });
  return true;
}();

bool ForbiddenCharacter(char16_t c) {
  // Control characters below 0x20 and the characters Windows forbids in file names, both slashes
  // among them, so a name can never add a level to a path.
  return c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos;
}

}  // namespace

std::string StoreHostPath(const std::string& windowsPath) {
  std::string host;
  if (!HostPathFromWindows(windowsPath, host)) throw StoreError("no host path for " + windowsPath);
  return host;
}

std::string StoreFolder() { return kStoreFolder; }

bool HasDatasources() {
  std::string host;
  // When no database is open, a missing database file means there are no datasources. It is
  // checked first so this query never creates the store's folder and file the way StoreDb would.
  if (!OpenDb() && (!HostPathFromWindows(std::string(kStoreFolder) + "\\" + kDatabaseName, host) ||
                    !std::filesystem::is_regular_file(host)))
    return false;
  Statement any(StoreDb(), "SELECT 1 FROM datasources LIMIT 1");
  return any.Step();
}

Database& StoreDb() {
  auto& db = OpenDb();
  if (!db) {
    const std::string folder = StoreHostPath(kStoreFolder);
    if (!MakePrivateFolders(folder)) throw StoreError("cannot make the store's folder " + folder);
    auto opened = std::make_unique<Database>(folder + "/" + kDatabaseName);
    // A commit is on the disk when it returns: the vault's files were placed
    // before it, and a row must never name content that a crash then loses.
    opened->Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
    opened->Execute(kSchema);
    db = std::move(opened);
  }
  return *db;
}

bool IsUsableName(std::u16string_view name) {
  // A trailing dot or space is refused because Windows drops it from file names, so two different
  // names could reach one file.
  if (name.empty() || name.size() > kMaxNameLength || name == u"." || name == u"..") return false;
  if (name.back() == u'.' || name.back() == u' ') return false;
  for (char16_t c : name) {
    if (ForbiddenCharacter(c)) return false;
  }
  return true;
}

void RequireStoredName(const std::string& name) {
  if (!IsUsableName(Utf8ToUtf16(name))) throw StoreError("the store holds an unusable name: " + name);
}

void RequireUsableName(std::u16string_view name, const char* what) {
  if (!IsUsableName(name)) throw StoreError(std::string("unusable ") + what + " name: " + Utf16ToUtf8(name));
}

std::string VaultFolder(const std::string& datasource) {
  RequireStoredName(datasource);  // read back from the database: it must not climb out
  return std::string(kStoreFolder) + "\\" + kVaultName + "\\" + datasource;
}

std::string VaultEntry(const GUID& document) {
  // Spread over folders by the GUID's first digits: a folder of 100,000 files
  // would make every new name a long search (names are found without regard
  // to case).
  const std::string guid = GuidToString(document);
  // The first character of the GUID text is skipped (the brace in the header's "{ABC...}" form),
  // so a GUID whose text begins "{1A2" lands in "1A2\{1A2...}".
  return guid.substr(1, kVaultBucketDigits) + "\\" + guid;
}

std::string VaultFile(const std::string& datasource, const GUID& document) {
  return VaultFolder(datasource) + "\\" + VaultEntry(document);
}

std::string WorkingFolder(const std::string& datasource) {
  char localAppData[MAX_PATH] = {};
  SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData);
  return std::string(localAppData) + "\\" + kLocalFolderName + "\\" + datasource;
}

// The names come back from the database file, which anyone with the disk may
// have edited: each must still be a usable name, so that the path stays in
// the working folder.
std::string LocalCopyPath(const std::string& datasource, const std::string& user, const std::string& folderPath,
                          const std::string& fileName) {
  for (const std::string* name : {&datasource, &user, &fileName}) RequireStoredName(*name);
  // Each backslash-separated part is checked, so "a\b" checks "a" and then "b". An empty
  // folderPath skips the loop, and a leading, trailing or doubled backslash yields an empty part
  // that throws.
  for (std::size_t start = 0; start <= folderPath.size() && !folderPath.empty();) {
    const std::size_t end = std::min(folderPath.find('\\', start), folderPath.size());
    RequireStoredName(folderPath.substr(start, end - start));
    start = end + 1;
  }
  return WorkingFolder(datasource) + "\\" + user + "\\" + folderPath + "\\" + fileName;
}

std::optional<DocumentRow> FindDocument(const GUID& document) {
  Statement find(StoreDb(),
                 "SELECT d.id, d.folder, d.file_name, d.holder, d.held_path, s.id, s.name FROM documents d "
                 "JOIN folders f ON f.id = d.folder JOIN datasources s ON s.id = f.datasource WHERE d.guid = ?1");
  find.Bind(1, GuidToString(document));
  if (!find.Step()) return std::nullopt;
  // The columns are read in SELECT order, which matches DocumentRow's fields after guid.
  return DocumentRow{document, find.Int(0), find.Int(1), find.Text(2), find.Int(3), find.Text(4), find.Int(5), find.Text(6)};
}

// A parent chain that comes back to a folder (an edited database) is damage,
// not an endless path.
std::string FolderPath(std::int64_t folder) {
  std::string path;
  std::set<std::int64_t> seen;
  Statement up(StoreDb(), "SELECT parent, name FROM folders WHERE id = ?1");
  // Walks from the folder up to the top, putting each name in front. For example, folder "b" whose
  // parent is "a" (with parent 0) gives "a\b". A missing row ends the walk with the path built so
  // far.
  while (folder != 0) {
    if (!seen.insert(folder).second) throw StoreError("the store's folders are damaged: their parents loop");
    up.Bind(1, folder);
    if (!up.Step()) break;
    path = path.empty() ? up.Text(1) : up.Text(1) + "\\" + path;
    folder = up.Int(0);
    // Reset lets the one prepared statement be bound and stepped again for the parent.
    up.Reset();
  }
  return path;
}

// Each armed failure answers one call and is then erased, so the next call of that name runs
// normally.
std::optional<LONG> TakeInjectedFailure(const char* call) {
  auto& failures = Injected();
  const auto found = failures.find(call);
  if (found == failures.end()) return std::nullopt;
  const LONG id = found->second;
  failures.erase(found);
  return id;
}

// Arming the same call twice keeps only the later error id.
void FailNext(const char* call, LONG errorId) { Injected()[call] = errorId; }

}  // namespace plat::pw
