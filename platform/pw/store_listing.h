#pragma once
// What the document store holds, for its administration (the host's store
// command): names found by their text and the whole store listed. Throws
// StoreError (store_admin.h) as the other admin calls do.
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

namespace plat::pw {

// 0 when there is none of that name (names compare without case).
PLATFORM_API LONG FindDatasource(const std::u16string& name);
PLATFORM_API LONG FindUser(const std::u16string& name);
// A folder below `parent` (0: the datasource's top).
PLATFORM_API LONG FindFolder(LONG datasource, LONG parent, const std::u16string& name);

struct ListedCopy {
  std::string user;
  std::string path;  // Windows path of the local copy
};
struct ListedDocument {
  std::string guid;        // braced
  std::string folderPath;  // "a\b"
  std::string fileName;
  std::string holder;      // empty: free
  std::string heldPath;
  std::vector<ListedCopy> copies;
};
struct ListedDatasource {
  std::string name;
  std::vector<std::string> folders;  // paths, sorted
  std::vector<ListedDocument> documents;  // by folder path, then file name
};
struct StoreListing {
  std::vector<ListedDatasource> datasources;  // by name
  std::vector<std::string> users;             // by name
};

PLATFORM_API StoreListing ListStore();

}  // namespace plat::pw
