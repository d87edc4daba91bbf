#pragma once
// The words of `gridora-host store`:
//   store init DATASOURCE            a new datasource
//   store user add NAME              a new user; the password comes from the
//                                    environment variable GRIDORA_STORE_PASSWORD,
//                                    else from the first line of standard input
//   store folder add DATASOURCE/PATH a folder (with its missing parents)
//   store add FILE DATASOURCE/PATH   a new document from a file, into that
//                                    folder (made when missing)
//   store free DATASOURCE/PATH/FILE  the administrator's free of a document
//                                    a user left checked out
//   store list                       datasources, folders, documents and users
// A folder path takes "/" or "\" between its names.
#include <string>
#include <vector>

namespace gridora::host {

enum class StoreVerb { None, Init, AddUser, AddFolder, AddDocument, Free, List };

struct StoreCommand {
  StoreVerb verb = StoreVerb::None;
  std::string name;          // init's datasource, the user's name
  std::string file;          // add's file (a host path)
  std::string datasource;    // of folder add, add and free
  std::vector<std::string> folders;  // the folder path's names, top first (free: the file last)
};

// Throws UsageError naming what is wrong.
StoreCommand ParseStoreWords(const std::vector<std::string>& words);

// The usage lines of the store command.
std::string StoreUsageText();

}  // namespace gridora::host
