// gridora-host store: sets up the document store of the host's machine and
// shows its state (store_args.h has the grammar). A password is read from the
// environment or standard input only, never echoed, printed or logged.
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/commands.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/password_prompt.h"
#include "host/store_listing_text.h"
#include "platform/com/guid.h"
#include "platform/core/textconv.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_listing.h"

namespace gridora::host {
namespace {

namespace fs = std::filesystem;
namespace pw = plat::pw;

std::u16string Wide(const std::string& text) { return plat::Utf8ToUtf16(text); }

LONG RequireDatasource(const std::string& name) {
  const LONG datasource = pw::FindDatasource(Wide(name));
  if (!datasource) throw HostError("no datasource " + name + " in the store (store init " + name + ")");
  return datasource;
}

// The command's folder, made with its missing parents.
LONG FolderOf(const StoreCommand& command) {
  const LONG datasource = RequireDatasource(command.datasource);
  LONG folder = 0;
  for (const std::string& name : command.folders) {
    const LONG found = pw::FindFolder(datasource, folder, Wide(name));
    folder = found ? found : pw::AddFolder(datasource, folder, Wide(name));
  }
  return folder;
}

std::string FolderText(const StoreCommand& command) {
  std::string path = command.datasource;
  for (const std::string& name : command.folders) path += "\\" + name;
  return path;
}

// Like init and user add, a folder that is there already is refused rather
// than said to be made.
void AddFolder(const StoreCommand& command) {
  const LONG datasource = RequireDatasource(command.datasource);
  LONG folder = 0;
  for (const std::string& name : command.folders)
    if (folder = pw::FindFolder(datasource, folder, Wide(name)); !folder) break;
  if (folder) throw HostError("folder " + FolderText(command) + " exists already");
  FolderOf(command);
  std::printf("folder %s made\n", command.folders.back().c_str());
}

// The administrator's free of a document a user left checked out.
void FreeDocument(const StoreCommand& command) {
  const std::string wanted = plat::ToLowerAscii(FolderText(command));
  for (const pw::ListedDatasource& datasource : pw::ListStore().datasources)
    for (const pw::ListedDocument& document : datasource.documents) {
      if (plat::ToLowerAscii(datasource.name + "\\" + document.folderPath + "\\" + document.fileName) != wanted)
        continue;
      GUID guid{};
      if (!plat::ParseGuid(document.guid, &guid)) break;
      const std::string name = document.folderPath + "\\" + document.fileName;
      if (pw::FreeDocument(guid)) std::printf("document %s freed (it was held by %s)\n", name.c_str(), document.holder.c_str());
      else std::printf("document %s is free already\n", name.c_str());
      return;
    }
  throw HostError("no document " + FolderText(command) + " in the store");
}

void Init(const std::string& name) {
  if (pw::FindDatasource(Wide(name))) throw HostError("datasource " + name + " exists already");
  pw::AddDatasource(Wide(name));
  std::printf("datasource %s made\n", name.c_str());
}

void AddUser(const std::string& name) {
  if (pw::FindUser(Wide(name))) throw HostError("user " + name + " exists already");
  const std::string password = ReadPasswordOf(name, "Password: ");
  pw::AddUser(Wide(name), Wide(password));
  std::printf("user %s added\n", name.c_str());
}

// A folder keeps one document of a name (without case).
void RequireNewDocument(const StoreCommand& command, const std::string& fileName) {
  std::string folderPath;
  for (const std::string& name : command.folders) folderPath += (folderPath.empty() ? "" : "\\") + name;
  const std::string wanted = plat::ToLowerAscii(folderPath + "\\" + fileName);
  for (const pw::ListedDatasource& datasource : pw::ListStore().datasources) {
    if (plat::ToLowerAscii(datasource.name) != plat::ToLowerAscii(command.datasource)) continue;
    for (const pw::ListedDocument& document : datasource.documents)
      if (plat::ToLowerAscii(document.folderPath + "\\" + document.fileName) == wanted)
        throw HostError(command.datasource + "\\" + folderPath + " has a document " + fileName + " already");
  }
}

void AddDocument(const StoreCommand& command) {
  // Checked first, so a missing file makes no folders either.
  if (!fs::is_regular_file(command.file)) throw HostError(command.file + ": no such file");
  const std::string name = fs::path(command.file).filename().string();
  RequireNewDocument(command, name);
  const std::string file = WindowsPath(command.file);
  const LONG folder = FolderOf(command);
  const GUID guid = pw::AddDocumentFromFile(folder, file.c_str());
  // The document string a link stores.
  std::printf("%s*%s\n", command.datasource.c_str(), plat::GuidToString(guid).c_str());
}

void List() {
  for (const std::string& line : StoreListingLines()) std::printf("%s\n", line.c_str());
}

void Run(const StoreCommand& command) {
  switch (command.verb) {
    case StoreVerb::Init: Init(command.name); return;
    case StoreVerb::AddUser: AddUser(command.name); return;
    case StoreVerb::AddFolder: AddFolder(command); return;
    case StoreVerb::Free: FreeDocument(command); return;
    case StoreVerb::AddDocument: AddDocument(command); return;
    case StoreVerb::List: List(); return;
    case StoreVerb::None: return;
  }
}

}  // namespace

int RunStore(const HostArgs& args) {
  StartMachine(args.machineDir);
  try {
    Run(args.store);
  } catch (const pw::StoreError& error) {
    throw HostError(std::string("store: ") + error.what());
  }
  return kExitSuccess;
}

}  // namespace gridora::host
