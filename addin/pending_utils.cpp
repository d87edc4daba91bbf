// TEMPORARY: see pending_utils.h.
#include "addin/pending_utils.h"

#include "addin/xzq_addin.h"
#include "platform/win/msgbox.h"

namespace {
// Registers the template under the name the constructor below passes to CDialog, once this file's
// statics are initialised.
const bool kTemplateRegistered = [] {
  plat::RegisterDialogTemplate({"IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F", "", false});
  return true;
}();
}  // namespace

// An empty path becomes a single backslash; `C:\a` becomes `C:\a\`, and `C:\a\` is left as it is.
void PendingAddTrailingBackslash(std::string& path) {
  if (path.empty() || path.back() != '\\') path += '\\';
}

CProgressDialog::CProgressDialog(CWnd* parent) : CDialog("IDD_877DD189_4E3A_4AAB_AFAA_6A3F3478573F", parent) {}

void CXZQAddin::ReadInterior(CellTransferRecord&, CExcelObject&, CWorkbook&) {}
void CXZQAddin::ReadBorders(CellTransferRecord&, CExcelObject&, bool, bool) {}
void CXZQAddin::ReadCharacterRuns(CellTransferRecord&, CExcelObject&, CRange&, bool) {}
