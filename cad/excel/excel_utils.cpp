#include "cad/excel/excel_utils.h"

COleDispatchDriver ExcelUtils::App;
COleDispatchDriver ExcelUtils::Book;
COleDispatchDriver ExcelUtils::Sheet;
std::int32_t ExcelUtils::Version = 0;

int ExcelUtils::AttachExcel(bool, const char*, int, int) { return 0; }
int ExcelUtils::StartExcel(bool) { return 0; }
void ExcelUtils::ReleaseExcel() {}
int ExcelUtils::OpenWorkbook(const std::string&, int, int) { return 0; }
int ExcelUtils::ShowWorkbookRange(const std::string&, const std::string&, const std::string&, int, int) { return 0; }
int ExcelUtils::ActivateWorksheet(const std::string&) { return 0; }
void ExcelUtils::AddWorkbook() {}
void ExcelUtils::BindActiveWorkbook() {}
int ExcelUtils::GetBuiltinDocumentProperty(COleDispatchDriver&, const char*, VARIANT&) { return 0; }
std::string ExcelUtils::GetExcelVersion() { return {}; }
void ExcelUtils::ReportOleException(SCODE) {}
void ExcelUtils::ReportComError(const _com_error&) {}
