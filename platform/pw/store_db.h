#pragma once
// A thin wrapper of the SQLite calls the store uses: statements with bound
// parameters only (no text is ever pasted into SQL), and a transaction scope
// that rolls back unless committed. Internal to the platform.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat::pw {

class Database;

class Statement {
 public:
  Statement(Database& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in the SQL ("?1").
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, const std::vector<BYTE>& blob);
  Statement& BindNull(int index);
  // True while a row is there; throws StoreError on a failure.
  bool Step();
  // Runs a statement that gives no rows.
  void Run();
  // Makes the statement ready to run again (bindings kept until rebound).
  void Reset();
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::vector<BYTE> Blob(int column) const;
  bool IsNull(int column) const;

 private:
  Database& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  // Opens (creating) the file at a host path; throws StoreError.
  explicit Database(const std::string& hostPath);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Execute(const char* sql);
  std::int64_t LastInsertId() const;
  sqlite3* Handle() const { return db_; }
  [[noreturn]] void Fail(const char* what) const;

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE; rolled back at the end of the scope unless Commit ran.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace plat::pw
