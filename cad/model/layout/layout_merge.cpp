// Merged areas: centre-across-selection runs become merged areas, and inside
// every merged area only the outer edges and the first cell's text and
// diagonals stay.
#include <cstddef>
#include <string>
#include <vector>

#include "cad/model/util/excel_address.h"
#include "cad/model/table/gridora.h"
#include "cad/model/util/uti_func.h"
#include "common/cell_address.h"
#include "platform/core/textconv.h"

namespace {

using gridora::kRangeSeparator;

// --- centre across selection ---

enum class CentreRole { kNone, kLead, kFollower };

CentreRole RoleOf(const CGrdCell& cell) {
  if (!plat::EqualsNoCase(cell.GetMergeArea(), cell.GetAddress())) return CentreRole::kNone;
  if (cell.GetHorizontalAlignment() != xlCenterAcrossSelection) return CentreRole::kNone;
  return cell.HasText() ? CentreRole::kLead : CentreRole::kFollower;
}

// The first cell of a merge address in the absolute form; the text before the
// ":" when it does not parse, so that no address is made from nothing.
std::string FirstCellOf(const std::string& mergeArea) {
  int row = 0, column = 0;
  if (ExcelUtils::ParseRangeStartCell(mergeArea, row, column) && row > 0)
    return ExcelUtils::GetCellAddress(row, column);
  return mergeArea.substr(0, mergeArea.find(kRangeSeparator));
}

void SetMerge(CGrdCell& cell, const std::string& area, double width) {
  cell.SetMergeArea(area);
  cell.SetMergeWidth(width);
}

void ResolveCentredRow(std::vector<CGrdCell>& cells) {
  std::vector<CentreRole> roles;
  roles.reserve(cells.size());
  for (const CGrdCell& cell : cells) roles.push_back(RoleOf(cell));
  for (std::size_t p = 0; p < cells.size(); ++p) {
    if (roles[p] == CentreRole::kLead) cells[p].SetHorizontalAlignment(xlCenter);
  }
  std::vector<bool> absorbed(cells.size(), false);
  std::size_t runStart = 0;
  for (std::size_t p = 0; p + 1 < cells.size(); ++p) {
    if ((roles[p] != CentreRole::kLead && !absorbed[p]) || roles[p + 1] != CentreRole::kFollower)
      continue;
    CGrdCell& cell = cells[p];
    CGrdCell& next = cells[p + 1];
    if (plat::EqualsNoCase(cell.GetMergeArea(), cell.GetAddress())) {
      const std::string area = cell.GetAddress() + kRangeSeparator + next.GetAddress();
      const double width = cell.GetWidth() + next.GetWidth();
      SetMerge(cell, area, width);
      SetMerge(next, area, width);
      runStart = p;
    } else {
      const std::string area = FirstCellOf(cell.GetMergeArea()) + kRangeSeparator + next.GetAddress();
      const double width = cell.GetMergeWidth() + next.GetWidth();
      for (std::size_t q = runStart; q <= p + 1; ++q) SetMerge(cells[q], area, width);
    }
    next.SetText(nullptr);
    next.SetAuxText("");
    next.SetAuxText2("");
    absorbed[p + 1] = true;
  }
}

// --- inner edges of a merged area ---

enum BorderBits : unsigned {
  kClearTop = 1u << 0,
  kClearBottom = 1u << 1,
  kClearLeft = 1u << 2,
  kClearRight = 1u << 3,
  kClearDiagonals = 1u << 4,
};

// Where a cell lies along one direction of its area.
enum Along { kFirst = 0, kLast = 1, kInside = 2 };

constexpr unsigned kT = kClearTop, kB = kClearBottom, kL = kClearLeft, kR = kClearRight,
                   kD = kClearDiagonals;

// By column position (first, last, inside) in a one-row area.
constexpr unsigned kSingleRowArea[] = {kR, kL | kD, kL | kR | kD};
// By row position in a one-column area.
constexpr unsigned kSingleColumnArea[] = {kB, kT | kD, kT | kB | kD};
// By row position, then column position, in a larger area.
constexpr unsigned kLargerArea[3][3] = {
    {kB | kR, kB | kL | kD, kB | kR | kL | kD},
    {kT | kR | kD, kT | kL | kD, kT | kR | kL | kD},
    {kT | kR | kB | kD, kT | kL | kB | kD, kT | kB | kL | kR | kD},
};

Along Position(int value, int first, int last) {
  if (value == first) return kFirst;
  if (value == last) return kLast;
  return kInside;
}

unsigned InnerEdges(int r1, int c1, int r2, int c2, int r, int c) {
  const Along row = Position(r, r1, r2);
  const Along column = Position(c, c1, c2);
  if (r1 == r && r == r2) return kSingleRowArea[column];
  if (c1 == c && c == c2) return kSingleColumnArea[row];
  return kLargerArea[row][column];
}

void ClearBorders(CGrdBorders& borders, unsigned bits) {
  if (bits & kClearTop) borders[kBorderTop].ClearStyle();
  if (bits & kClearBottom) borders[kBorderBottom].ClearStyle();
  if (bits & kClearLeft) borders[kBorderLeft].ClearStyle();
  if (bits & kClearRight) borders[kBorderRight].ClearStyle();
  if (bits & kClearDiagonals) {
    borders[kBorderDiagonalDown].ClearStyle();
    borders[kBorderDiagonalUp].ClearStyle();
  }
}

}  // namespace

void CGridora::ResolveMergedCells() {
  for (CGridoraRow& row : rows) ResolveCentredRow(row.cells);
}

void CGridora::ApplyMergeAreas() {
  for (CGridoraRow& row : rows) {
    for (CGrdCell& cell : row.cells) cell.ClearMergedInterior();
  }
}

void CGrdCell::ClearMergedInterior() {
  // A cell that is no merged area names itself, mostly in the same bytes.
  const std::string_view mergeArea = MergeAreaView(), address = address_.view();
  if (mergeArea.empty() || address.empty() || GetMergeForm() == MergeForm::kAddress ||
      plat::EqualsNoCase(mergeArea, address))
    return;
  std::string first, last;
  if (const std::size_t colon = mergeArea.find(kRangeSeparator); colon != std::string::npos) {
    first = mergeArea.substr(0, colon);
    last = mergeArea.substr(colon + 1);
  }
  if (!plat::EqualsNoCase(first, address)) SetText(nullptr);
  if (first.empty() || last.empty()) return;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0, r = 0, c = 0;
  if (!CUtiFunc::ParseAbsoluteCell(first.c_str(), r1, c1) ||
      !CUtiFunc::ParseAbsoluteCell(last.c_str(), r2, c2) ||
      !CUtiFunc::ParseAbsoluteCell(std::string(address).c_str(), r, c)) {
    return;
  }
  ClearBorders(EditLook().Borders(), InnerEdges(r1, c1, r2, c2, r, c));
}
