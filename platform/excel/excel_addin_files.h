#pragma once
// Excel's add-in files (workbook add-ins and libraries), Application.AddIns:
// the values OPEN, OPEN1, OPEN2 ... of
// HKEY_CURRENT_USER\Software\Microsoft\Office\<Version>\Excel\Options, read
// at start up to the first missing number. A value is the file's path, in
// quotes or not, after optional switches ("/R \"C:\\Library\\ANALYS32.XLL\"").
// Every listed file is installed; AddIn.Installed puts change it for the
// session and are recorded.
#include <memory>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"

namespace plat {

struct AddinFile {
  std::string name;      // file name ("ANALYS32.XLL")
  std::string fullName;  // path
  bool installed = true;
};

// One put of AddIn.Installed, in order.
struct AddinInstalledPut {
  std::string name;
  bool installed;
};
PLATFORM_API std::vector<AddinInstalledPut> ExcelAddinInstalledPuts();

std::vector<AddinFile> ReadAddinFiles(const std::string& version);
// The path of an OPEN value.
std::string AddinFilePath(const std::string& value);

struct ExcelSession;
// Application.AddIns of a session (one reference, the caller's).
IDispatch* NewAddIns(std::shared_ptr<ExcelSession> session);

}  // namespace plat
