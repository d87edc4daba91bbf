/*
 * Turns the words after "store" into a StoreCommand. Each form's exact word count is checked, and
 * any mismatch throws UsageError naming the expected form. StoreUsageText gives the help lines for
 * the same six forms.
 */
#include "host/store_args.h"

#include "host/host_error.h"

namespace gridora::host {
namespace {

// The count includes the verb itself, so "init DATASOURCE" needs exactly two words.
void RequireCount(const std::vector<std::string>& words, std::size_t count, const std::string& form) {
  if (words.size() != count) throw UsageError("expected: store " + form);
}

// "DATASOURCE/a/b" into the datasource and its folder names; empty names
// (doubled or trailing separators) are refused.
void SplitFolderPath(const std::string& text, StoreCommand& command) {
  // Starting with one empty name lets each separator open the next; "ds/a//b", "/a" and "ds/" all
  // leave an empty name and are refused.
  std::vector<std::string> names(1);
  for (char c : text) {
    if (c == '/' || c == '\\') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  for (const std::string& name : names)
    if (name.empty()) throw UsageError("'" + text + "' is no DATASOURCE/FOLDER path");
  // A bare "ds" has one name and so names no folder; "ds/a\b" gives datasource "ds" and folders
  // {"a", "b"}.
  if (names.size() < 2) throw UsageError("'" + text + "' names no folder below its datasource");
  command.datasource = names.front();
  command.folders.assign(names.begin() + 1, names.end());
}

}  // namespace

StoreCommand ParseStoreWords(const std::vector<std::string>& words) {
  if (words.empty()) throw UsageError("store needs init, user, folder, add, free or list");
  StoreCommand command;
  const std::string& verb = words.front();
  if (verb == "init") {
    RequireCount(words, 2, "init DATASOURCE");
    command.verb = StoreVerb::Init;
    command.name = words[1];
  } else if (verb == "user") {
    // "user" and "folder" need "add" as their second word, so "store user remove x" is refused
    // with the expected form.
    if (words.size() != 3 || words[1] != "add") throw UsageError("expected: store user add NAME");
    command.verb = StoreVerb::AddUser;
    command.name = words[2];
  } else if (verb == "folder") {
    if (words.size() != 3 || words[1] != "add") throw UsageError("expected: store folder add DATASOURCE/PATH");
    command.verb = StoreVerb::AddFolder;
    SplitFolderPath(words[2], command);
  } else if (verb == "add") {
    RequireCount(words, 3, "add FILE DATASOURCE/PATH");
    command.verb = StoreVerb::AddDocument;
    command.file = words[1];
    SplitFolderPath(words[2], command);
  } else if (verb == "free") {
    RequireCount(words, 2, "free DATASOURCE/PATH/FILE");
    command.verb = StoreVerb::Free;
    // free uses the same split, so the document's file name lands last in folders.
    SplitFolderPath(words[1], command);
  } else if (verb == "list") {
    RequireCount(words, 1, "list");
    command.verb = StoreVerb::List;
  } else {
    throw UsageError("unknown store command '" + verb + "'");
  }
  return command;
}

std::string StoreUsageText() {
  return "  store init DATASOURCE\n"
         "                        make a datasource of the document store\n"
         "  store user add NAME   add a user (password from GRIDORA_STORE_PASSWORD or\n"
         "                        the first line of standard input)\n"
         "  store folder add DATASOURCE/PATH\n"
         "                        add a folder and its missing parents\n"
         "  store add FILE DATASOURCE/PATH\n"
         "                        add a document made from a file to a folder\n"
         "  store free DATASOURCE/PATH/FILE\n"
         "                        free a document a user left checked out (the\n"
         "                        administrator's free; the user's local file stays)\n"
         "  store list            show the store's datasources, folders, documents\n"
         "                        (who holds them, local copies) and users\n";
}

}  // namespace gridora::host
