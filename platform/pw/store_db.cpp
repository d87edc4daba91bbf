/*
 * Wraps the SQLite calls the store makes and turns every failure into a StoreError carrying
 * SQLite's own message, which Database::Fail builds. A Statement prepares its SQL against a
 * Database, is bound and stepped, and reads columns of the current row. It keeps a reference to
 * that Database, so it must not outlive it. A Transaction begins a write at construction and rolls
 * back when destroyed unless Commit succeeded first.
 */
#include "platform/pw/store_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/pw/store_admin.h"

namespace plat::pw {

Statement::Statement(Database& db, const char* sql) : db_(db) {
  // A throw here means the destructor never runs; sqlite3_prepare_v2 leaves stmt_ null on failure,
  // so nothing is left to finalize.
  if (sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.Fail("prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail("bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view need not outlive the call.
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.Fail("bind");
  return *this;
}

Statement& Statement::Bind(int index, const std::vector<BYTE>& blob) {
  // Copied as for text; an empty vector whose data() is null is bound as SQL NULL, which Blob
  // reads back as an empty vector.
  if (sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.Fail("bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) db_.Fail("bind");
  return *this;
}

// Any code other than ROW or DONE (busy, constraint, I/O) throws; Fail never returns, so no return
// follows it.
bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.Fail("step");
}

// Steps until DONE, dropping any rows the statement yields.
void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() { sqlite3_reset(stmt_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
  // The length is read after the text is fetched so that it counts the converted text; a NULL
  // column gives an empty string.
  const auto* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}

std::vector<BYTE> Statement::Blob(int column) const {
  // A zero-length blob and NULL both come back as a null pointer, so both give an empty vector.
  const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(stmt_, column));
  return data ? std::vector<BYTE>(data, data + sqlite3_column_bytes(stmt_, column)) : std::vector<BYTE>();
}

// The only way to tell NULL from empty text or an empty blob, since Text and Blob map both to
// empty.
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(const std::string& hostPath) {
  // Made by us first, readable by its owner only: SQLite would make it (and
  // its journal, which follows the file's mode) readable by everyone.
  const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError("cannot open the store database: " + hostPath);
  close(fd);
  // sqlite3_open_v2 can hand back a connection even when it fails, so it is closed before the
  // throw; the destructor will not run for a constructor that throws.
  if (sqlite3_open_v2(hostPath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("cannot open the store database: " + message);
  }
}

Database::~Database() { sqlite3_close(db_); }

void Database::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("execute");
}

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void Database::Fail(const char* what) const {
  throw StoreError(std::string("store database ") + what + ": " + sqlite3_errmsg(db_));
}

// IMMEDIATE takes the write lock at the start, so a busy database throws here, before any change
// and with no Transaction left to roll back.
Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // The result of ROLLBACK is ignored because a destructor must not throw, and this often runs
  // while a StoreError unwinds.
  if (!done_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace plat::pw
