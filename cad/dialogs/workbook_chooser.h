#pragma once
// The open dialog for a workbook file, as the link manager and the multi-table
// import show it.
#include <string>

class CWnd;

// True with the chosen file's full path; false (path untouched) on Cancel.
bool ChooseWorkbookFile(CWnd* parent, std::string& path);
