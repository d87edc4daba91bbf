// Documents of the active datasource: check-out, copy-out, check-in, free,
// the local file names, and the documents of a local file. Every change goes
// the same way: the new file is written, synced and renamed into place, then
// the one transaction that names it commits; a failure on the way takes the
// file out again (bringing back what it replaced) and rolls the row back, so
// the database never names content the disk does not hold.
#include <functional>

#include "platform/core/textconv.h"
#include "platform/pw/client_state.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"

namespace plat::pw {
namespace {

// The session and the document of the session's datasource a call works on.
struct Call {
  const Session* session = nullptr;
  DocumentRow row;
  std::string local;  // this user's local file of the document
};
std::optional<Call> Begin(const GUID* document) {
  const Session* session = RequireSession();
  if (!session) return std::nullopt;
  auto row = document ? FindDocument(*document) : std::nullopt;
  if (!row || row->datasource != session->datasource) {
    Fail(kErrorUnknownDocument);
    return std::nullopt;
  }
  std::string local = LocalCopyPath(session->datasourceName, session->userName, FolderPath(row->folder), row->fileName);
  return Call{session, *row, std::move(local)};
}

// The file first, then the row; the file's destructor undoes the placing
// unless the commit went through.
BOOL CommitOrFail(const char* call, Transaction& transaction, StagedFile& file) {
  if (!file.Place()) return Fail(kErrorFile);
  if (const auto injected = TakeInjectedFailure(call)) return Fail(*injected);
  transaction.Commit();
  file.Keep();
  return TRUE;
}

void RecordCopyOut(std::int64_t document, std::int64_t user, const std::string& path) {
  Statement put(StoreDb(), "INSERT OR REPLACE INTO copy_outs(document, user, path) VALUES(?1, ?2, ?3)");
  put.Bind(1, document).Bind(2, user).Bind(3, path).Run();
}

void SetHolder(std::int64_t document, std::int64_t user, const std::string& path) {
  Statement put(StoreDb(), "UPDATE documents SET holder = ?2, held_path = ?3 WHERE id = ?1");
  put.Bind(1, document).Bind(2, user);
  if (user == 0) put.BindNull(3);
  else put.Bind(3, path);
  put.Run();
}

// Writes the server copy to the caller's local file, recorded by `record`
// in the same transaction; the path goes to the caller's buffer.
BOOL Fetch(const char* call, const Call& c, const std::function<void()>& record, LPWSTR path, LONG length) {
  const std::u16string wide = Utf8ToUtf16(c.local);
  if (!path || length <= 0 || wide.size() >= static_cast<std::size_t>(length)) return Fail(kErrorBuffer);
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(VaultFile(c.row.datasourceName, c.row.guid).c_str(), bytes)) return Fail(kErrorFile);
  Transaction transaction(StoreDb());
  record();
  StagedFile file;
  if (!file.Write(c.local, bytes)) return Fail(kErrorFile);
  if (!CommitOrFail(call, transaction, file)) return FALSE;
  CopyToBuffer(wide, path, length);
  return TRUE;
}

BOOL CheckOut(const GUID* document, LPWSTR path, LONG length) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  const std::int64_t user = c->session->user;
  if (c->row.holder != 0 && c->row.holder != user) return Fail(kErrorHeldByAnother);
  if (c->row.holder == user && PathFileExists(c->row.heldPath.c_str())) {
    // The holder's repeat keeps the local file and its changes.
    if (const auto injected = TakeInjectedFailure("aaApi_GUIDCheckOutDocument")) return Fail(*injected);
    return CopyToBuffer(Utf8ToUtf16(c->row.heldPath), path, length) ? TRUE : Fail(kErrorBuffer);
  }
  return Fetch("aaApi_GUIDCheckOutDocument", *c, [&] {
    SetHolder(c->row.id, user, c->local);
    Statement drop(StoreDb(), "DELETE FROM copy_outs WHERE document = ?1 AND user = ?2");
    drop.Bind(1, c->row.id).Bind(2, user).Run();
  }, path, length);
}

BOOL CopyOut(const GUID* document, LPWSTR path, LONG length) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  if (c->row.holder == c->session->user) return Fail(kErrorOwnCheckedOutCopy);
  return Fetch("aaApi_GUIDCopyOutDocument", *c, [&] { RecordCopyOut(c->row.id, c->session->user, c->local); },
               path, length);
}

// The holder's local file becomes the server copy; the document is free.
BOOL CheckIn(const GUID* document, bool leaveCopy, const char* call) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  if (c->row.holder == 0) return Fail(kErrorNotHeld);
  if (c->row.holder != c->session->user) return Fail(kErrorHeldByAnother);
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(c->row.heldPath.c_str(), bytes)) return Fail(kErrorFile);
  Transaction transaction(StoreDb());
  SetHolder(c->row.id, 0, {});
  if (leaveCopy) RecordCopyOut(c->row.id, c->row.holder, c->row.heldPath);
  StagedFile file;
  if (!file.Write(VaultFile(c->row.datasourceName, c->row.guid), bytes)) return Fail(kErrorFile);
  if (!CommitOrFail(call, transaction, file)) return FALSE;
  if (!leaveCopy) DeleteFile(c->row.heldPath.c_str());
  return TRUE;
}

// The holder's check-out ends; the server copy stays as it was.
BOOL Free(const GUID* document, LONG userId, bool leaveCopy, const char* call) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  if (const auto injected = TakeInjectedFailure(call)) return Fail(*injected);
  if (c->row.holder == 0) return TRUE;
  if (c->row.holder != userId) return Fail(kErrorHeldByAnother);
  Transaction transaction(StoreDb());
  SetHolder(c->row.id, 0, {});
  if (leaveCopy) RecordCopyOut(c->row.id, c->row.holder, c->row.heldPath);
  transaction.Commit();
  if (!leaveCopy) DeleteFile(c->row.heldPath.c_str());
  return TRUE;
}

BOOL CheckedOutFileName(const GUID* document, LPWSTR path, LONG length) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  if (const auto injected = TakeInjectedFailure("aaApi_GUIDGetDocumentCheckedOutFileName")) return Fail(*injected);
  if (c->row.holder != c->session->user) return Fail(kErrorNotHeld);
  return CopyToBuffer(Utf8ToUtf16(c->row.heldPath), path, length) ? TRUE : Fail(kErrorBuffer);
}

BOOL CopiedOutFileName(const GUID* document, LPWSTR path, LONG length) {
  const auto c = Begin(document);
  if (!c) return FALSE;
  if (const auto injected = TakeInjectedFailure("aaApi_GUIDGetDocumentCopiedOutFileName")) return Fail(*injected);
  Statement find(StoreDb(), "SELECT path FROM copy_outs WHERE document = ?1 AND user = ?2");
  find.Bind(1, c->row.id).Bind(2, c->session->user);
  if (!find.Step()) return Fail(kErrorNotCopiedOut);
  return CopyToBuffer(Utf8ToUtf16(find.Text(0)), path, length) ? TRUE : Fail(kErrorBuffer);
}

}  // namespace
}  // namespace plat::pw

namespace pw = plat::pw;

BOOL aaApi_GUIDCheckOutDocument(const GUID* document, LPCWSTR, LPWSTR path, LONG length) {
  return pw::Guarded([&] { return pw::CheckOut(document, path, length); });
}

BOOL aaApi_GUIDCopyOutDocument(const GUID* document, LPCWSTR, LPWSTR path, LONG length) {
  return pw::Guarded([&] { return pw::CopyOut(document, path, length); });
}

BOOL aaApi_GUIDGetDocumentCheckedOutFileName(const GUID* document, LPWSTR path, LONG length) {
  return pw::Guarded([&] { return pw::CheckedOutFileName(document, path, length); });
}

BOOL aaApi_GUIDGetDocumentCopiedOutFileName(const GUID* document, LPWSTR path, LONG length) {
  return pw::Guarded([&] { return pw::CopiedOutFileName(document, path, length); });
}

BOOL aaApi_GUIDCheckInDocument(const GUID* document) {
  return pw::Guarded([&] { return pw::CheckIn(document, false, "aaApi_GUIDCheckInDocument"); });
}

BOOL aaApi_GUIDCheckInDocumentLeaveCopy(const GUID* document) {
  return pw::Guarded([&] { return pw::CheckIn(document, true, "aaApi_GUIDCheckInDocumentLeaveCopy"); });
}

BOOL aaApi_GUIDFreeDocument(const GUID* document, LONG userId) {
  return pw::Guarded([&] { return pw::Free(document, userId, false, "aaApi_GUIDFreeDocument"); });
}

BOOL aaApi_GUIDFreeDocumentLeaveCopy(const GUID* document, LONG userId) {
  return pw::Guarded([&] { return pw::Free(document, userId, true, "aaApi_GUIDFreeDocumentLeaveCopy"); });
}
