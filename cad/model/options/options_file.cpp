// Options files of the older CAD-side layout. Nothing in the system writes
// them any more; the add-in's option templates are its own.
#include <string>

#include "cad/model/options/gridora_setup.h"
#include "platform/archive/archive.h"
#include "platform/cad/output.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/msgbox.h"

namespace {

constexpr char kOptionsFileHeader[] = "Gridora MS Options";
constexpr LONG kHighestOptionsFileVersion = 4;

}  // namespace

void GridoraSetup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) return;  // storing writes nothing
  // The body layout of those files is not known; read nothing rather than
  // guess at fields.
  plat::LogNotImplemented("GridoraSetup::Serialize (older options file body)");
}

int GridoraSetup::LoadOptionsFile(const std::string& path) {
  try {
    CArchive ar(path, CArchive::load);
    std::string header;
    LONG fileVersion = 0;
    ar >> header >> fileVersion;
    if (!plat::EqualsNoCase(header, kOptionsFileHeader) || fileVersion > kHighestOptionsFileVersion) {
      mdlOutput_printf(MSG_MESSAGE, "Invalid options file.");
      return 0;
    }
    version = fileVersion;
    Serialize(ar);
    // Accepted: the file opened and its header and version are ours.
    return 1;
  } catch (const CFileException& error) {
    AfxMessageBox(error.what(), MB_ICONEXCLAMATION);
    return 0;
  } catch (const CArchiveException&) {
    mdlOutput_printf(MSG_MESSAGE, "Invalid options file.");
    return 0;
  }
}
