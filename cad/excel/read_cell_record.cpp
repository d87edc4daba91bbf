// One cell record of the transfer into a table cell.
#include "common/transfer_records.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/table/excel_enums.h"
#include "cad/model/options/gridora_setup.h"

namespace {

void ReadBorder(CGrdBorder& border, const TransferBorder& edge) {
  border.lineStyle = edge.lineStyle;
  border.weight = edge.weight;
  border.color = edge.color;
  border.priority = edge.priority;
  border.UpdateDgnStyle();
}

// A diagonal keeps its priority.
void ReadDiagonal(CGrdBorder& border, const TransferDiagonal& diagonal) {
  border.lineStyle = diagonal.lineStyle;
  border.weight = diagonal.weight;
  border.color = diagonal.color;
  border.UpdateDgnStyle();
}

void ReadGeometry(CGrdCell& cell, const CellTransferRecord& r) {
  cell.SetLeft(r.left);
  cell.SetTop(r.top);
  cell.SetWidth(r.width);
  cell.SetHeight(r.height);
  cell.SetMergeWidth(r.mergeWidth);
  cell.SetMergeHeight(r.mergeHeight);
  cell.SetOrientation(r.orientation);
  cell.SetIndentLevel(r.indentLevel);
  cell.SetHorizontalAlignment(r.horizontalAlignment);
  cell.SetVerticalAlignment(r.verticalAlignment);
  cell.SetWrapText(r.wrapText);
}

void ReadFont(CGrdFont& font, const CellTransferRecord& r, double fontScale) {
  font.bold = r.bold;
  font.italic = r.italic;
  font.color = r.fontColor;
  font.underline = r.underline != xlUnderlineStyleNone ? 1 : 0;
  font.size = r.fontSize * fontScale;
  font.name = r.fontName;
  font.runs.BuildRuns(r.runList, r.text);
}

}  // namespace

void CSignalDlg::ReadCellRecord(CGrdCell& cell, const CellTransferRecord& r) {
  ReadGeometry(cell, r);
  cell.SetText(std::u16string_view(r.text));
  cell.GetInterior().SetColor(r.interiorColorIndex, r.interiorColor);
  cell.GetInterior().SetHatchPattern(r.interiorPattern, r.patternColor);
  // Without a current setup the table's own options scale the font.
  const GridoraSetup* setup = GetCurrentSetup();
  if (!setup && currentTable) setup = &currentTable->setup;
  ReadFont(cell.GetFont(), r, setup ? setup->GetFontScaleFactor() : 1.0);
  if (currentTable) currentTable->setup.fontMap.AddFont(r.fontName, r.bold != 0, r.italic != 0);
  CGrdBorders& borders = cell.GetBorders();
  ReadBorder(borders[kBorderLeft], r.leftBorder);
  ReadBorder(borders[kBorderTop], r.topBorder);
  ReadBorder(borders[kBorderRight], r.rightBorder);
  ReadBorder(borders[kBorderBottom], r.bottomBorder);
  ReadDiagonal(borders[kBorderDiagonalDown], r.diagonalDown);
  ReadDiagonal(borders[kBorderDiagonalUp], r.diagonalUp);
  cell.SetAddress(r.address);
  cell.SetMergeArea(r.mergeAddress);
  cell.SetAuxText2(r.auxText2);
  cell.SetAuxText(r.comment);
}
