// A stored workbook path back to the file to open.
#include <string>

#include "common/tokenizer.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/design_file.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"

namespace {

// Its expansion is a ';'-separated list of folders, which FindInReferenceFolders searches in
// order.
constexpr char kReferenceFolders[] = "$(MS_RFDIR)";
constexpr int kExpandedChars = 4096;

// Empty when the active model's file name cannot be read; the buffer is cut at its first NUL
// before it is converted to UTF-8.
std::string DesignFile() {
  std::u16string name(_MAX_PATH, u'\0');
  if (mdlModelRef_getFileName(mdlModelRef_getActive(), name.data(), _MAX_PATH) != SUCCESS) return {};
  name.resize(name.find(u'\0'));
  return plat::Utf16ToUtf8(name);
}

// The drawing's folder with a trailing backslash; empty without a drawing.
std::string DesignFolder() {
  char folder[_MAX_PATH] = {};
  const std::string file = DesignFile();
  // A name too long for the fixed buffer and its terminator gives an empty folder, the same as
  // having no drawing.
  if (file.empty() || file.size() >= _MAX_PATH) return {};
  file.copy(folder, file.size());
  PathRemoveFileSpec(folder);
  PathAddBackslash(folder);
  return folder;
}

bool Exists(const std::string& path) { return PathFileExists(path.c_str()) != FALSE; }

// The first folder of MS_RFDIR that holds the name; empty when none does.
std::string FindInReferenceFolders(const std::string& name) {
  std::string expanded(kExpandedChars, '\0');
  // If expansion fails there is no match, and ResolveName falls back to the stored name.
  if (mdlSystem_expandCfgVar(expanded.data(), kExpandedChars, kReferenceFolders) != SUCCESS) return {};
  expanded.resize(expanded.find('\0'));
  CTokenizer folders(expanded, ";");
  for (std::string folder; folders.Next(folder);) {
    // Every folder is given a trailing backslash, so "C:\refs" and "a.xlsx" join to
    // "C:\refs\a.xlsx".
    if (folder.back() != '\\') folder += '\\';
    if (Exists(folder + name)) return folder + name;
  }
  return {};
}

// For a bare file name the drawing's folder is tried first, then the reference folders, and
// otherwise the name is returned unchanged.
std::string ResolveName(const std::string& path) {
  const std::string folder = DesignFolder();
  if (!folder.empty() && Exists(folder + path)) return folder + path;
  const std::string found = FindInReferenceFolders(path);
  return found.empty() ? path : found;
}

// The path is joined to the drawing's folder and canonicalized: "..\data\a.xlsx" with "C:\dwg\"
// gives "C:\data\a.xlsx"; an overlong join or a failed call returns the stored text.
std::string ResolveDotted(const std::string& path) {
  char canonical[_MAX_PATH] = {};
  const std::string joined = DesignFolder() + path;
  if (joined.size() >= _MAX_PATH || !PathCanonicalize(canonical, joined.c_str())) return path;
  return canonical;
}

// The path takes the drawing's drive: "\data\a.xlsx" with a drawing on D: becomes
// "D:\data\a.xlsx".
std::string ResolveRooted(const std::string& path) {
  char drive[_MAX_DRIVE] = {};
  _splitpath(DesignFile().c_str(), drive, nullptr, nullptr, nullptr);
  char combined[_MAX_PATH] = {};
  if (!PathCombine(combined, (std::string(drive) + "\\").c_str(), path.c_str())) return path;
  return combined;
}

}  // namespace

// Decided by how the text splits: a drive means the path is kept as it is; no folder means a bare
// name; a folder starting with '.' means relative; one starting with '\' means rooted. Any other
// folder, such as "data\a.xlsx", and any text of _MAX_PATH or more come back as stored.
std::string CZQUtiMStation::ResolveWorkbookPath(const std::string& stored) {
  if (stored.size() >= _MAX_PATH) return stored;
  char drive[_MAX_DRIVE] = {};
  char dir[_MAX_DIR] = {};
  _splitpath(stored.c_str(), drive, dir, nullptr, nullptr);
  if (drive[0] != '\0') return stored;
  if (dir[0] == '\0') return ResolveName(stored);
  if (dir[0] == '.') return ResolveDotted(stored);
  if (dir[0] == '\\') return ResolveRooted(stored);
  return stored;
}
