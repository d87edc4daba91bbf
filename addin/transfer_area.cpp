// One area of an import: a WM_TABLE_BEGIN, then one cell record per cell,
// row by row, then the area's drawing shapes.
#include <cmath>
#include <memory>

#include "addin/addin_steps.h"
#include "addin/cell_format_readers.h"
#include "addin/import_progress.h"
#include "addin/xzq_addin.h"

namespace {

// Below this a cell's width or height counts as hidden.
constexpr double kHiddenSize = 1e-6;

// The numeric and date types of Value, which general alignment sets right.
bool IsNumericValueType(VARTYPE type) {
  switch (type) {
    case VT_I2: case VT_I4: case VT_I8: case VT_R4: case VT_R8: case VT_DECIMAL: case VT_DATE:
    case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: case VT_INT:
      return true;
    default:
      return false;
  }
}

// What general alignment means for a cell with text: right for turned-up
// text and numbers, left for turned-down text; texts, booleans, currency and
// errors stay general.
long SentAlignment(long horizontal, long orientation, VARTYPE valueType, bool hasText) {
  if (!hasText || horizontal != xlGeneral) return horizontal;
  if (orientation == xlUpward) return xlRight;
  if (orientation == xlDownward) return xlLeft;
  return IsNumericValueType(valueType) ? xlRight : horizontal;
}

}  // namespace

void CXZQAddin::TransferArea(CWorkbook& workbook, CWorksheet& worksheet, CRange& area, ImportProgress* progress,
                             const AreaInputs& inputs) {
  if (!progress) return;
  step_ = addin_step::kAreaBase + 1;
  const bool gridlines = worksheet.GetPageSetup().GetPrintGridlines();
  step_ = addin_step::kAreaBase + 2;
  const double areaTop = area.GetTop();
  const double areaLeft = area.GetLeft();
  const long rows = area.GetRows().GetCount();
  const long columns = area.GetColumns().GetCount();
  step_ = addin_step::kAreaBase + 3;
  progress->StartArea(static_cast<int>(rows), static_cast<int>(columns));
  step_ = addin_step::kAreaBase + 4;
  if (sender_) sender_->SendAreaStart(static_cast<int>(rows), static_cast<int>(columns));
  // One buffer for every record of the area: only what the last record wrote
  // is cleared, not 13 KB a cell.
  const auto encoder = std::make_unique<CellRecordEncoder>();
  for (long i = 1; i <= rows; ++i)
    for (long j = 1; j <= columns; ++j) {
      step_ = addin_step::kAreaBase + 5;
      CRange cell = area.GetItem(i, j);
      CellTransferRecord record;
      record.areaAddress = inputs.areaAddress;
      record.sheetName = inputs.sheetName;
      TransferCell(workbook, worksheet, cell, areaLeft, areaTop, gridlines, record);
      progress->Step();
      if (sender_) {
        const CellRecordBytes& bytes = encoder->Encode(record);
        sender_->SendCellRecord(bytes.data(), bytes.size());
      }
    }
  step_ = addin_step::kAreaBase + 6;
  if (inputs.autoShapes || inputs.pictures || inputs.charts) ExportWorksheetShapes(worksheet, area, inputs);
}

void CXZQAddin::TransferCell(CWorkbook& workbook, CWorksheet& worksheet, CRange& cell, double areaLeft,
                             double areaTop, bool gridlines, CellTransferRecord& record) {
  record.width = cell.GetWidth();
  record.height = cell.GetHeight();
  CRange merge = cell.GetMergeArea();
  record.mergeAddress = merge.GetAddress(true);
  record.address = cell.GetAddress(true);
  if (record.width < kHiddenSize || record.height < kHiddenSize) return;

  CExcelObject interior = cell.GetInterior();
  CExcelObject font = cell.GetFont();
  const std::string comment = cell.GetCommentText();
  CExcelObject borders = cell.GetBorders();
  record.text = cell.GetText16();
  const VARTYPE valueType = cell.GetValueType();
  record.orientation = cell.GetOrientation();
  record.indentLevel = cell.GetIndentLevel();
  record.wrapText = cell.GetWrapText() ? 1 : 0;
  record.left = cell.GetLeft() - areaLeft;
  record.top = cell.GetTop() - areaTop;
  record.horizontalAlignment = static_cast<std::int32_t>(
      SentAlignment(cell.GetHorizontalAlignment(), record.orientation, valueType, !record.text.empty()));
  record.verticalAlignment = cell.GetVerticalAlignment();
  record.mergeWidth = merge.GetWidth();
  record.mergeHeight = merge.GetHeight();

  ReadInterior(record, interior, workbook);
  ReadBorders(record, borders, false, gridlines);
  record.comment = comment;
  ReadCharacterRuns(record, font, cell, true);
  ApplyConditionalFormats(record, cell, workbook, worksheet);
}

void CXZQAddin::ReadInterior(CellTransferRecord& record, CExcelObject& interior, CWorkbook& workbook) {
  cell_format::ReadInterior(record, interior, workbook, excelVersion_);
}

void CXZQAddin::ReadBorders(CellTransferRecord& record, CExcelObject& borders, bool conditional, bool gridlines) {
  cell_format::ReadBorders(record, borders, conditional, gridlines);
}

void CXZQAddin::ReadCharacterRuns(CellTransferRecord& record, CExcelObject& font, CRange& cell, bool full) {
  cell_format::ReadCharacterRuns(record, font, cell, full);
}
