#pragma once
// Administration of the document store, for tests and the host: what a
// server administrator would set up, and a view of the state the client calls
// change. The store lives on drive C: (StoreFolder): one SQLite file and a
// vault folder of server copies per datasource. Names of datasources, users,
// folders and documents are refused when Windows could not use them as file
// names (separators, "." and "..", forbidden characters). Admin calls throw
// StoreError; nothing is changed when they do.
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

namespace plat::pw {

class PLATFORM_API StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Windows path of the store's folder on C:.
PLATFORM_API std::string StoreFolder();
// Whether the machine has a store with a datasource; a machine without a
// store is not given one by asking.
PLATFORM_API bool HasDatasources();

PLATFORM_API LONG AddDatasource(const std::u16string& name);
// Only a hash of the password is kept.
PLATFORM_API LONG AddUser(const std::u16string& name, const std::u16string& password);
// A folder of a datasource; parent 0 is the datasource's top.
PLATFORM_API LONG AddFolder(LONG datasource, LONG parent, const std::u16string& name);

struct NewDocument {
  std::u16string fileName;
  std::vector<BYTE> bytes;
};
// Documents with fresh GUIDs (CoCreateGuid), in one transaction.
PLATFORM_API std::vector<GUID> AddDocuments(LONG folder, std::span<const NewDocument> documents);
PLATFORM_API GUID AddDocument(LONG folder, const std::u16string& fileName, const std::vector<BYTE>& bytes);
// A document made from a file (its name and bytes).
PLATFORM_API GUID AddDocumentFromFile(LONG folder, const char* windowsPath);

struct CopyOutState {
  LONG user = 0;
  std::string path;  // Windows path of the local copy
};
struct DocumentState {
  LONG holder = 0;          // 0: free
  std::string heldPath;     // the holder's local file
  std::vector<CopyOutState> copyOuts;
};
// Throws for an unknown document.
PLATFORM_API DocumentState StateOf(const GUID& document);
PLATFORM_API std::vector<BYTE> ServerBytes(const GUID& document);
// Replaces the server copy, as another user's check-in would.
PLATFORM_API void SetServerBytes(const GUID& document, const std::vector<BYTE>& bytes);

// The administrator's free: the document's check-out ends whoever holds it
// (a client that died holding it cannot end it); the holder's local file and
// the server copy stay as they are. False when it was free already.
PLATFORM_API bool FreeDocument(const GUID& document);

// The machine user's auto-login preference for an application; the password
// is sealed with the machine's key.
PLATFORM_API void SetAutoLoginPreference(const std::u16string& application, LONG kind,
                                         const std::u16string& datasource, const std::u16string& user,
                                         const std::u16string& password);

// The next call of that name (e.g. "aaApi_GUIDCheckInDocument") fails with
// `errorId` at the point where it would commit its changes ("AddDocuments":
// the administration's commit, which then throws).
PLATFORM_API void FailNext(const char* call, LONG errorId);
// The steps of putting a file of the store in place: its bytes written, synced
// to the disk, renamed over the target, the folder synced.
enum class FileStep { Write, Sync, Rename, SyncFolder };
// The next such step of any call fails, as a broken disk would make it.
PLATFORM_API void FailNextFileStep(FileStep step);
// Arrays and records handed out and not yet given back to aaApi_Free.
PLATFORM_API std::size_t OutstandingArrays();

}  // namespace plat::pw
