// Listing the document store for its administration.
#include "platform/pw/store_listing.h"

#include <algorithm>

#include "platform/core/textconv.h"
#include "platform/pw/store.h"

namespace plat::pw {
namespace {

// Reads only the first row: its id, or 0 when the query found none.
LONG FindId(Statement& find) { return find.Step() ? static_cast<LONG>(find.Int(0)) : 0; }

std::vector<ListedCopy> CopiesOf(std::int64_t document) {
  // Each local copy with the name of its user, ordered by that name.
  Statement copies(StoreDb(),
                   "SELECT u.name, c.path FROM copy_outs c JOIN users u ON u.id = c.user WHERE c.document = ?1 "
                   "ORDER BY u.name");
  copies.Bind(1, document);
  std::vector<ListedCopy> listed;
  while (copies.Step()) listed.push_back({copies.Text(0), copies.Text(1)});
  return listed;
}

std::vector<ListedDocument> DocumentsOf(std::int64_t datasource) {
  // The inner join to folders keeps only this datasource's documents; the left join keeps
  // documents with no holder, whose holder name and held path COALESCE turns into empty text.
  Statement documents(StoreDb(),
                      "SELECT d.id, d.guid, d.folder, d.file_name, COALESCE(u.name, ''), COALESCE(d.held_path, '') "
                      "FROM documents d JOIN folders f ON f.id = d.folder LEFT JOIN users u ON u.id = d.holder "
                      "WHERE f.datasource = ?1");
  documents.Bind(1, datasource);
  std::vector<ListedDocument> listed;
  while (documents.Step()) {
    // Columns 1, 3, 4 and 5 go straight in, column 2 is turned into a folder path, and column 0
    // runs a nested CopiesOf query while this statement is still stepping.
    listed.push_back({documents.Text(1), FolderPath(documents.Int(2)), documents.Text(3), documents.Text(4),
                      documents.Text(5), CopiesOf(documents.Int(0))});
  }
  // Sorted here rather than in SQL because folderPath is built by FolderPath, not read from a
  // column; ties on the path fall back to the file name, both compared byte by byte.
  std::sort(listed.begin(), listed.end(), [](const ListedDocument& a, const ListedDocument& b) {
    return a.folderPath != b.folderPath ? a.folderPath < b.folderPath : a.fileName < b.fileName;
  });
  return listed;
}

std::vector<std::string> FoldersOf(std::int64_t datasource) {
  // Only ids are read; the paths come from FolderPath and are sorted as text afterwards.
  Statement folders(StoreDb(), "SELECT id FROM folders WHERE datasource = ?1");
  folders.Bind(1, datasource);
  std::vector<std::string> paths;
  while (folders.Step()) paths.push_back(FolderPath(folders.Int(0)));
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

LONG FindDatasource(const std::u16string& name) {
  Statement find(StoreDb(), "SELECT id FROM datasources WHERE name = ?1");
  // The name is matched as UTF-8, the form in which names are bound.
  find.Bind(1, Utf16ToUtf8(name));
  return FindId(find);
}

LONG FindUser(const std::u16string& name) {
  Statement find(StoreDb(), "SELECT id FROM users WHERE name = ?1");
  find.Bind(1, Utf16ToUtf8(name));
  return FindId(find);
}

LONG FindFolder(LONG datasource, LONG parent, const std::u16string& name) {
  Statement find(StoreDb(), "SELECT id FROM folders WHERE datasource = ?1 AND parent = ?2 AND name = ?3");
  // Parent 0 finds folders at the datasource's top.
  find.Bind(1, datasource).Bind(2, parent).Bind(3, Utf16ToUtf8(name));
  return FindId(find);
}

StoreListing ListStore() {
  StoreListing listing;
  Statement datasources(StoreDb(), "SELECT id, name FROM datasources ORDER BY name");
  // For each datasource, its folders and documents are read by nested statements while this one is
  // still open.
  while (datasources.Step()) {
    listing.datasources.push_back(
        {datasources.Text(1), FoldersOf(datasources.Int(0)), DocumentsOf(datasources.Int(0))});
  }
  Statement users(StoreDb(), "SELECT name FROM users ORDER BY name");
  while (users.Step()) listing.users.push_back(users.Text(0));
  return listing;
}

}  // namespace plat::pw
