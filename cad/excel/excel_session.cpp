/*
 * Attaches to a running Excel or starts one, opens the given workbook or adds one, then binds
 * ExcelUtils' Book and Sheet; Close only lets go of them.
 */
#include "cad/excel/excel_session.h"

#include "cad/excel/excel_utils.h"

namespace {

void StartAndOpen(bool visible, int* ok, const char* workbookPath, int updateLinks, int readOnly) {
  ExcelUtils::StartExcel(visible);
  if (workbookPath && *workbookPath)
    *ok = ExcelUtils::OpenWorkbook(workbookPath, updateLinks, readOnly);
  else
    ExcelUtils::AddWorkbook();
}

}  // namespace

void ExcelSession::Open(bool visible, int* ok, bool startNew, const char* workbookPath, int updateLinks,
                        int readOnly) {
  *ok = 1;
  const char* path = workbookPath && *workbookPath ? workbookPath : nullptr;
  // An empty path counts as none; ok changes only when a started Excel opens a workbook, since
  // AttachExcel returns 1 with a path whatever the open gives.
  if (startNew || !ExcelUtils::AttachExcel(visible, path, updateLinks, readOnly))
    StartAndOpen(visible, ok, path, updateLinks, readOnly);
  ExcelUtils::BindActiveWorkbook();
}

void ExcelSession::Close() { ExcelUtils::ReleaseExcel(); }
