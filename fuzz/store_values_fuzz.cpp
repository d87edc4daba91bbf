// fuzz-links: gridora_platform PkgConfig::SQLITE3
// The document store's database file edited as anyone with the disk could:
// each edit sets one column of one row (names, parents, holders, paths,
// GUIDs) to any value of any type. Then the store is listed and a document
// is read, copied out and checked out. Every read either works or is refused
// with StoreError or a failed call; nothing may crash or loop, and a local
// copy never lands outside the datasource's working folder. The edits are
// undone from a pristine copy after each input.
//
// Input: edits one after another: a byte picking the column, a byte picking
// the row, a byte picking the type, and for a text or blob a length byte and
// its bytes.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/client_api.h"
#include "platform/pw/store_dialogs.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_listing.h"

namespace {

using gridora::fuzz::Check;

constexpr const char* kColumns[] = {
    "UPDATE datasources SET name = ?1 WHERE rowid = ?2",  "UPDATE users SET name = ?1 WHERE rowid = ?2",
    "UPDATE folders SET parent = ?1 WHERE rowid = ?2",    "UPDATE folders SET name = ?1 WHERE rowid = ?2",
    "UPDATE folders SET datasource = ?1 WHERE rowid = ?2", "UPDATE documents SET file_name = ?1 WHERE rowid = ?2",
    "UPDATE documents SET folder = ?1 WHERE rowid = ?2",  "UPDATE documents SET holder = ?1 WHERE rowid = ?2",
    "UPDATE documents SET held_path = ?1 WHERE rowid = ?2", "UPDATE documents SET guid = ?1 WHERE rowid = ?2",
};
constexpr char kRestore[] =
    "BEGIN; DELETE FROM copy_outs; DELETE FROM documents; DELETE FROM folders; DELETE FROM users;"
    "DELETE FROM datasources; INSERT INTO datasources SELECT * FROM pristine.datasources;"
    "INSERT INTO users SELECT * FROM pristine.users; INSERT INTO folders SELECT * FROM pristine.folders;"
    "INSERT INTO documents SELECT * FROM pristine.documents; COMMIT;";
constexpr char kWorkingFolder[] = "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\alice\\";

struct Store {
  sqlite3* db = nullptr;
  GUID deck{};
};

Store& Setup() {
  static Store* store = [] {
    gridora::fuzz::StartMachineOnce();
    auto* made = new Store();
    const LONG bridges = plat::pw::AddDatasource(u"Bridges");
    plat::pw::AddUser(u"alice", u"Alice-Secret-7301");
    const LONG projects = plat::pw::AddFolder(bridges, 0, u"Projects");
    made->deck = plat::pw::AddDocument(plat::pw::AddFolder(bridges, projects, u"Deck"), u"deck.xlsx", {'v', '1'});
    auto user = std::make_shared<plat::pw::ScriptedStoreUser>();
    plat::SetUserDriver(user);
    Check(aaApi_Initialize(1) != FALSE);
    user->QueueLogin({u"Bridges", u"alice", u"Alice-Secret-7301"});
    WCHAR name[257] = {};
    Check(aaApi_LoginDlg(0, name, 256, nullptr, nullptr, nullptr) == 1);
    const std::string file = gridora::fuzz::MachineFolder() + "/ProgramData/GridoraStore/store.sqlite";
    Check(sqlite3_open(file.c_str(), &made->db) == SQLITE_OK);
    const std::string pristine = gridora::fuzz::MachineFolder() + "/pristine.sqlite";
    Check(sqlite3_exec(made->db, ("VACUUM INTO '" + pristine + "'").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    Check(sqlite3_exec(made->db, ("ATTACH '" + pristine + "' AS pristine").c_str(), nullptr, nullptr, nullptr) ==
          SQLITE_OK);
    return made;
  }();
  return *store;
}

// Binds the edit's value; false when the input ends first.
bool BindValue(sqlite3_stmt* statement, const std::uint8_t*& data, const std::uint8_t* end) {
  const std::uint8_t kind = *data++ % 5;
  if (kind == 0) {
    sqlite3_bind_null(statement, 1);
  } else if (kind == 1) {
    sqlite3_bind_int64(statement, 1, data < end ? static_cast<std::int8_t>(*data++) : 0);
  } else if (kind == 2) {
    sqlite3_bind_double(statement, 1, data < end ? *data++ / 7.0 : 0.5);
  }
  if (kind <= 2) return true;
  if (data >= end) return false;
  const std::size_t declared = *data++;
  const std::size_t length = std::min(declared, static_cast<std::size_t>(end - data));
  if (kind == 3)
    sqlite3_bind_text(statement, 1, reinterpret_cast<const char*>(data), static_cast<int>(length), SQLITE_TRANSIENT);
  else
    sqlite3_bind_blob(statement, 1, data, static_cast<int>(length), SQLITE_TRANSIENT);
  data += length;
  return true;
}

void ApplyEdits(sqlite3* db, const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  while (end - data >= 3) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, kColumns[*data++ % std::size(kColumns)], -1, &statement, nullptr) == SQLITE_OK);
    sqlite3_bind_int64(statement, 2, 1 + *data++ % 3);
    if (BindValue(statement, data, end)) sqlite3_step(statement);  // a broken constraint is no edit
    sqlite3_finalize(statement);
  }
}

void ReadBack(const GUID& deck) {
  try {
    (void)plat::pw::ListStore();
  } catch (const plat::pw::StoreError&) {
  }
  try {
    (void)plat::pw::StateOf(deck);
    (void)plat::pw::ServerBytes(deck);
  } catch (const plat::pw::StoreError&) {
  }
  WCHAR path[1024] = {};
  if (aaApi_GUIDCopyOutDocument(&deck, nullptr, path, 1024))
    Check(plat::Utf16ToUtf8(path).rfind(kWorkingFolder, 0) == 0);
  if (aaApi_GUIDCheckOutDocument(&deck, nullptr, path, 1024))
    Check(plat::Utf16ToUtf8(path).rfind(kWorkingFolder, 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Store& store = Setup();
  ApplyEdits(store.db, data, size);
  ReadBack(store.deck);
  Check(sqlite3_exec(store.db, kRestore, nullptr, nullptr, nullptr) == SQLITE_OK);
  return 0;
}
