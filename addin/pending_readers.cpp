// TEMPORARY: empty cell format readers until the branch that builds them is
// merged; this file goes then.
#include "addin/xzq_addin.h"

void CXZQAddin::ReadInterior(CellTransferRecord&, CExcelObject&, CWorkbook&) {}
void CXZQAddin::ReadBorders(CellTransferRecord&, CExcelObject&, bool, bool) {}
void CXZQAddin::ReadCharacterRuns(CellTransferRecord&, CExcelObject&, CRange&, bool) {}
