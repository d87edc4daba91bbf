#include "cad/excel/excel_session_open.h"
#include "cad/excel/table_receiver.h"

BOOL CSignalDlg::StartExcel(COleException*) { return FALSE; }
void CSignalDlg::ReinstallExcelAddIns() {}
int OpenExcelForSession(const xlslinkinfo*) { return 0; }
