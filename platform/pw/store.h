#pragma once
// Internals of the document store shared by its client calls and its
// administration: the database, the paths of the vault and of local copies,
// name rules, staged files and injected failures. Not exported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/guid.h"
#include "platform/core/wintypes.h"
#include "platform/pw/staged_file.h"
#include "platform/pw/store_db.h"

namespace plat::pw {

// The store's database, opened (and its tables made) on first use after a
// machine reset.
Database& StoreDb();

// Whether a name can be a file name on Windows: not empty, not "." or "..",
// no separators, no characters Windows forbids, no trailing dot or space,
// at most 255 characters.
bool IsUsableName(std::u16string_view name);
// Throws StoreError when it is not.
void RequireUsableName(std::u16string_view name, const char* what);
// The same for a name read back from the database (UTF-8).
void RequireStoredName(const std::string& name);

// The host path of a Windows path of the store; StoreError when it has none.
std::string StoreHostPath(const std::string& windowsPath);

// Windows paths.
std::string VaultFile(const std::string& datasource, const GUID& document);
// The datasource's vault folder (StoreError for a datasource name that is
// not usable), and a server copy's path below it ("ABC\{ABC...}").
std::string VaultFolder(const std::string& datasource);
std::string VaultEntry(const GUID& document);
// "<local app data>\GridoraStore\<datasource>": the datasource's working folder.
std::string WorkingFolder(const std::string& datasource);
// Throws StoreError when a name in it is not usable.
std::string LocalCopyPath(const std::string& datasource, const std::string& user, const std::string& folderPath,
                          const std::string& fileName);

// A document with where it sits.
struct DocumentRow {
  GUID guid{};
  std::int64_t id = 0;
  std::int64_t folder = 0;
  std::string fileName;
  std::int64_t holder = 0;
  std::string heldPath;
  std::int64_t datasource = 0;
  std::string datasourceName;
};
std::optional<DocumentRow> FindDocument(const GUID& document);
// "a\b" of a folder below its datasource.
std::string FolderPath(std::int64_t folder);

// The error an injected failure of this call gives, consumed by the asking.
std::optional<LONG> TakeInjectedFailure(const char* call);

// Password hashes and the machine's sealing key.
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);
// True when a hash was made with a smaller cost than today's.
bool PasswordNeedsRehash(const std::string& hash);
// The UTF-8 of a password; nothing when it is no valid text.
std::optional<std::string> PasswordText(std::u16string_view password);
std::vector<BYTE> Seal(const std::string& clear);
std::optional<std::string> Unseal(const std::vector<BYTE>& sealed);

}  // namespace plat::pw
