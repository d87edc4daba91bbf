// One cell record of the transfer into a table cell. Where the record's fields
// lie is the codec's one field table; here only where each decoded field goes
// in the cell, as tables in the order the fields are read.
#include <cmath>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/transfer_records.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/table/excel_enums.h"
#include "cad/model/options/gridora_setup.h"

namespace {

using C = CellTransferRecord;

// No position, size or font size on a sheet comes near: a million rows of the
// tallest height are 4.3e8 points. Larger numbers come from a damaged record.
constexpr double kMaxSheetPoints = 1e9;

constexpr double C::* kDistances[] = {&C::left, &C::top, &C::width, &C::height, &C::mergeWidth, &C::mergeHeight};

constexpr std::pair<std::int32_t C::*, std::int32_t CellLook::*> kLayout[] = {
    {&C::indentLevel, &CellLook::indentLevel},
    {&C::horizontalAlignment, &CellLook::horizontalAlignment},
    {&C::verticalAlignment, &CellLook::verticalAlignment},
};

constexpr std::pair<TransferBorder C::*, int> kEdges[] = {
    {&C::leftBorder, kBorderLeft},
    {&C::topBorder, kBorderTop},
    {&C::rightBorder, kBorderRight},
    {&C::bottomBorder, kBorderBottom},
};

constexpr std::pair<TransferDiagonal C::*, int> kDiagonals[] = {
    {&C::diagonalDown, kBorderDiagonalDown},
    {&C::diagonalUp, kBorderDiagonalUp},
};

constexpr std::pair<std::string C::*, void (CGrdCell::*)(std::string_view)> kAddressTexts[] = {
    {&C::address, &CGrdCell::SetAddress},
    {&C::mergeAddress, &CGrdCell::SetMergeArea},
    {&C::auxText2, &CGrdCell::SetAuxText2},
    {&C::comment, &CGrdCell::SetAuxText},
};

// An edge takes its priority; a diagonal has none and keeps the border's.
template <typename Entry>
void ReadBorder(CGrdBorder& border, const Entry& entry) {
  border.lineStyle = entry.lineStyle;
  border.weight = entry.weight;
  border.color = entry.color;
  if constexpr (std::is_same_v<Entry, TransferBorder>) border.priority = entry.priority;
  border.UpdateDgnStyle();
}

template <typename Value, typename Setter, std::size_t N>
void ReadInto(CGrdCell& cell, const C& r, const std::pair<Value C::*, Setter> (&table)[N]) {
  for (const auto& [field, set] : table) (cell.*set)(r.*field);
}

// The look of a cell, read into one copy: it is shared once, whole.
void ReadLayout(CellLook& look, const C& r) {
  look.SetOrientation(r.orientation);
  for (const auto& [field, member] : kLayout) look.*member = r.*field;
  look.wrapText = r.wrapText;
}

template <typename Entry, std::size_t N>
void ReadBorders(CGrdBorders& borders, const C& r, const std::pair<Entry C::*, int> (&table)[N]) {
  for (const auto& [field, index] : table) ReadBorder(borders[index], r.*field);
}

void ReadFont(CGrdFont& font, const C& r, double fontScale) {
  font.bold = r.bold;
  font.italic = r.italic;
  font.color = r.fontColor;
  font.underline = r.underline != xlUnderlineStyleNone ? 1 : 0;
  font.size = r.fontSize * fontScale;
  font.name = r.fontName;
}

void ReadRuns(CGrdCell& cell, const C& r) {
  CCharMultiFont runs;
  runs.BuildRuns(r.runList, r.text);
  cell.SetRuns(std::move(runs));
}

}  // namespace

bool RecordMakesCell(const CellTransferRecord& record) {
  if (record.address.empty()) return false;
  // A damaged record would put its cell, and the layout after it, nowhere.
  const auto onSheet = [](double points) { return std::isfinite(points) && std::abs(points) <= kMaxSheetPoints; };
  for (const auto distance : kDistances)
    if (!onSheet(record.*distance)) return false;
  return onSheet(record.fontSize);
}

void CSignalDlg::ReadCellRecord(CGrdCell& cell, const CellTransferRecord& r, const CGrdCell* previous) {
  cell.SetGeometry(r.left, r.top, r.width, r.height, r.mergeWidth, r.mergeHeight);
  cell.SetText(std::u16string_view(r.text));
  {
    CGrdCell::LookEdit look = cell.EditLook(previous);
    ReadLayout(*look, r);
    look.Interior().SetColor(r.interiorColorIndex, r.interiorColor);
    look.Interior().SetHatchPattern(r.interiorPattern, r.patternColor);
    // Without a current setup the table's own options scale the font.
    const GridoraSetup* setup = GetCurrentSetup();
    if (!setup && currentTable) setup = &currentTable->setup;
    ReadFont(look.Font(), r, setup ? setup->GetFontScaleFactor() : 1.0);
    ReadBorders(look.Borders(), r, kEdges);
    ReadBorders(look.Borders(), r, kDiagonals);
  }
  ReadRuns(cell, r);
  if (currentTable) currentTable->setup.fontMap.AddFont(r.fontName, r.bold != 0, r.italic != 0);
  ReadInto(cell, r, kAddressTexts);
}
