// The background of a cell: its fill, its hatch pattern and its diagonals,
// each appended to the table's cell element.
#include <string>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/util/nearest_color.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/output/element_color.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/geometry.h"
#include "platform/cad/hatch.h"
#include "platform/core/textconv.h"

namespace {

// Weight set on the solid fill shape; hatches take their weight from their HatchLook instead.
constexpr UInt32 kFillWeight = 0;
// Colour, weight and line style of the four hatches.
struct HatchLook {
  // Line weight written into the shared hatch template before each hatch.
  UInt32 weight;
  // Line style number; only the cross-dotted look uses 1.
  Int32 style;
  bool crossed;  // a second hatch at the angle + pi/2
};
// One hatch direction at weight 0, chosen for the line pattern name.
constexpr HatchLook kHatchLineLook{0, 0, false};
// Like the line look but at weight 2.
constexpr HatchLook kHatchHeavyLook{2, 0, false};
// Two directions at right angles, drawn in line style 1.
constexpr HatchLook kHatchCrossDottedLook{0, 1, true};
// Two directions at right angles in the plain style.
constexpr HatchLook kHatchCrossLook{0, 0, true};

// Point indexes of the outline: p0 top left, p1 top right, p2 bottom right,
// p3 bottom left, p4 = p0.
constexpr int kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3, kClose = 4;

// border is an index into the cell's border array, such as kBorderLeft.
bool IsDouble(const CGrdCell& cell, int border) {
  return cell.GetBorders()[border].IsDoubleStyle();
}

// Half the double-line gap: a double border's outer line lies this far out.
double HalfGap() { return CurrentSetupOrReset().doubleLineGap / 2.0; }

// 0 when the cell is not merged, 1 for the first cell of a merged area, -1
// for any other cell of it.
int MergeRole(const CGrdCell& cell) {
  const std::string address = cell.GetAddress();
  const std::string merge = cell.GetMergeArea();
  // A cell whose address equals its merge area, ignoring case, counts as unmerged, so a one-cell
  // area gives 0.
  if (plat::EqualsNoCase(address, merge)) return 0;
  const std::size_t colon = merge.find(':');
  // A merge area with no colon is not a range; that case and an empty address both give -1.
  if (address.empty() || colon == std::string::npos) return -1;
  // The address is searched in the lower-cased part before the colon: B2 in B2:D4 gives 1, while
  // C3 gives -1.
  const std::string lowerMerge = plat::ToLowerAscii(merge.substr(0, colon));
  return lowerMerge.find(plat::ToLowerAscii(address)) != std::string::npos ? 1 : -1;
}

// Read from the current setup, or a reset one when none is current, on every call.
LevelID PatternLevel() {
  const GridoraSetup& setup = CurrentSetupOrReset();
  return setup.patternLevelId;
}

// Makes an unfilled outline from the points, styles the shared template with the look, and hatches
// the outline once or twice. Each hatch made is put on the level and appended to descr. Nothing is
// appended if the outline cannot be made.
void AppendHatch(const DPoint3d* points, int count, double spacing, double angle, UInt32 color,
                 LevelID level, MSElementDescr* descr, const HatchLook& look) {
  const MSElementDescrPtr shape = CZQUtiMStation::NewCellShapeDescriptor(points, count);
  if (!shape) return;
  // The template's symbology is rewritten on every call, so each hatch takes this look and not the
  // one set by an earlier call.
  MSElement& templ = HatchTemplateElement();
  mdlElement_setSymbology(&templ, &color, &look.weight, &look.style);
  // The second pass of a crossed look turns the angle by pi/2; for example 0.5 rad becomes about
  // 2.07 rad.
  const int hatches = look.crossed ? 2 : 1;
  for (int i = 0; i < hatches; ++i) {
    MSElementDescr* made = nullptr;
    // The outline's first point is passed last; when GetCellRectangle built the outline, that is
    // its top-left corner.
    const int status = mdlPattern_hatch(&made, shape.get(), nullptr, &templ,
                                        angle + i * gridora::kHalfPi, spacing, WriterViewNumber(),
                                        0, &points[0]);
    // Wrapping made at once frees any hatch that fails or is not appended.
    MSElementDescrPtr hatch(made);
    // A failure skips only this pass, so a crossed look can still append the other direction.
    if (status != SUCCESS || !hatch) continue;
    mdlElmdscr_setProperties(hatch.get(), &level);
    // The cell owns the hatch once it is appended.
    if (mdlElmdscr_appendDscr(descr, hatch.get()) == SUCCESS) hatch.release();
  }
}

// Ends are in table drawing coordinates, where y decreases downward.
struct Diagonal {
  DPoint3d start, end;
};

// Moves the ends of a diagonal inside double borders: the left end right for
// a double left border, the right end left for a double right one, the end on
// the top edge down and the end on the bottom edge up.
void InsetDiagonal(const CGrdCell& cell, Diagonal& line, bool startOnTop) {
  // With a gap of 0.4, g2 is 0.2, and a double left border moves start.x from 10 to 10.2.
  const double g2 = HalfGap();
  if (IsDouble(cell, kBorderLeft)) line.start.x += g2;
  if (IsDouble(cell, kBorderRight)) line.end.x -= g2;
  // The down diagonal starts on the top edge and the up diagonal ends on it; startOnTop tells
  // which end to move down.
  DPoint3d& top = startOnTop ? line.start : line.end;
  DPoint3d& bottom = startOnTop ? line.end : line.start;
  if (IsDouble(cell, kBorderTop)) top.y -= g2;
  if (IsDouble(cell, kBorderBottom)) bottom.y += g2;
}

// Diagonals take ThinColorIndex whatever their weight.
UInt32 DiagonalColor(const CGrdBorder& border) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  return gridora::output::ElementColor(setup.lineClrOpt, border.color, setup.thinColorIndex);
}

// Writes one diagonal only when the border has a style: ends inset inside double borders, colour
// by the line colour option, weight from the border's DGN weight, and level by its weight.
void DrawDiagonal(const CGrdCell& cell, int border, Diagonal line, bool startOnTop,
                  MSElementDescr* descr) {
  const CGrdBorder& diagonal = cell.GetBorders()[border];
  if (!diagonal.HasStyle()) return;
  InsetDiagonal(cell, line, startOnTop);
  const DPoint3d points[2] = {line.start, line.end};
  MSElement element;
  // The line is built as a lone element and appended directly; if creation fails, nothing is
  // written.
  if (mdlLine_create(&element, nullptr, points) != SUCCESS) return;
  const UInt32 color = DiagonalColor(diagonal);
  const UInt32 weight = static_cast<UInt32>(diagonal.dgnWeight);
  mdlElement_setSymbology(&element, &color, &weight, nullptr);
  const LevelID level = CZQUtiMStation::GetBorderLevel(diagonal.weight);
  mdlElement_setProperties(&element, &level);
  mdlElmdscr_appendElement(descr, &element);
}

}  // namespace

// Fills the closed five-point outline of a cell, or of a whole merged area for that area's first
// cell. It returns false for the other cells of a merged area and for cells without area, so those
// get no fill or hatch.
bool CZQUtiMStation::GetCellRectangle(const CGrdCell& cell, DPoint3d points[kCellOutlinePoints]) {
  const int role = MergeRole(cell);
  if (role < 0) return false;
  // The first cell of a merged area such as B2:D4 uses the merge width and height; an unmerged
  // cell uses its own.
  const double w = role == 0 ? cell.GetWidth() : cell.GetMergeWidth();
  const double h = role == 0 ? cell.GetHeight() : cell.GetMergeHeight();
  // A cell of a hidden row or column has no area: a fill or hatch there
  // would be drawn as a line along its neighbours' edge.
  if (!(w > 0 && h > 0)) return false;
  // Table y runs down and drawing y runs up, so top is negated; top 30 with h 12 gives y -30 and y
  // -42.
  const double left = cell.GetLeft(), top = -cell.GetTop();
  points[kTopLeft] = {left, top, 0};
  points[kTopRight] = {left + w, top, 0};
  points[kBottomRight] = {left + w, top - h, 0};
  points[kBottomLeft] = {left, top - h, 0};
  // Each double border pushes its edge outward by half the gap, so the fill reaches the outer
  // line; a gap of 0.4 raises both top points by 0.2.
  const double g2 = HalfGap();
  if (IsDouble(cell, kBorderTop)) points[kTopLeft].y += g2, points[kTopRight].y += g2;
  if (IsDouble(cell, kBorderBottom)) points[kBottomRight].y -= g2, points[kBottomLeft].y -= g2;
  if (IsDouble(cell, kBorderLeft)) points[kTopLeft].x -= g2, points[kBottomLeft].x -= g2;
  if (IsDouble(cell, kBorderRight)) points[kTopRight].x += g2, points[kBottomRight].x += g2;
  // Copied after the shifts, so the closing point matches the moved first point.
  points[kClose] = points[kTopLeft];
  return true;
}

// Returns 1 when a solid shape in the nearest DGN colour is appended, and 0 when the cell has no
// colour or no rectangle, or when creating or appending the shape fails.
int CZQUtiMStation::DrawCellFill(const CGrdCell& cell, MSElementDescr* descr) {
  const CGrdInterior& interior = cell.GetInterior();
  // Both None and Automatic mean the cell has no fill.
  if (interior.colorIndex == xlColorIndexNone || interior.colorIndex == xlColorIndexAutomatic)
    return 0;
  DPoint3d points[kCellOutlinePoints];
  if (!GetCellRectangle(cell, points)) return 0;
  MSElement shape;
  if (mdlShape_create(&shape, nullptr, points, kCellOutlinePoints, FILL_SOLID) != SUCCESS) return 0;
  const UInt32 color = static_cast<UInt32>(NearestColorIndex(static_cast<DWORD>(interior.color)));
  mdlElement_setSymbology(&shape, &color, &kFillWeight, nullptr);
  // The level is set only when a pattern level name is configured; otherwise the shape keeps the
  // level it was created with.
  if (!CurrentSetupOrReset().patternLevel.empty()) {
    const LevelID level = PatternLevel();
    mdlElement_setProperties(&shape, &level);
  }
  return mdlElmdscr_appendElement(descr, &shape) == SUCCESS ? 1 : 0;
}

// Picks one of four hatch writers by the interior's hatch name, ignoring case; an unrecognised
// name draws nothing.
void CZQUtiMStation::DrawCellPattern(const CGrdCell& cell, MSElementDescr* descr) {
  const CGrdInterior& interior = cell.GetInterior();
  if (interior.hatchName.empty()) return;
  DPoint3d points[kCellOutlinePoints];
  if (!GetCellRectangle(cell, points)) return;
  // A pattern colour of 0 becomes colour index 0 directly, not its nearest match.
  const UInt32 color = interior.patternColor != 0
                           ? static_cast<UInt32>(NearestColorIndex(static_cast<DWORD>(interior.patternColor)))
                           : 0;
  const LevelID level = PatternLevel();
  using Hatch = void (*)(const CGrdCell&, const DPoint3d*, int, double, double, UInt32, LevelID,
                         MSElementDescr*);
  // The four writers share one signature and differ only in the HatchLook they pass on.
  Hatch hatch = nullptr;
  if (plat::EqualsNoCase(interior.hatchName, kHatchDots)) hatch = &HatchCrossDotted;
  if (plat::EqualsNoCase(interior.hatchName, kHatchLine)) hatch = &HatchLine;
  if (plat::EqualsNoCase(interior.hatchName, kHatchPlast)) hatch = &HatchHeavy;
  if (plat::EqualsNoCase(interior.hatchName, kHatchNet)) hatch = &HatchCross;
  if (hatch)
    hatch(cell, points, kCellOutlinePoints, interior.hatchSpacing, interior.hatchAngle, color, level,
          descr);
}

// The line look: one direction at weight 0.
void CZQUtiMStation::HatchLine(const CGrdCell&, const DPoint3d* points, int count, double spacing,
                               double angle, UInt32 color, LevelID level, MSElementDescr* descr) {
  AppendHatch(points, count, spacing, angle, color, level, descr, kHatchLineLook);
}

// The heavy look: one direction at weight 2.
void CZQUtiMStation::HatchHeavy(const CGrdCell&, const DPoint3d* points, int count, double spacing,
                                double angle, UInt32 color, LevelID level, MSElementDescr* descr) {
  AppendHatch(points, count, spacing, angle, color, level, descr, kHatchHeavyLook);
}

// The crossed look drawn in line style 1.
void CZQUtiMStation::HatchCrossDotted(const CGrdCell&, const DPoint3d* points, int count,
                                      double spacing, double angle, UInt32 color, LevelID level,
                                      MSElementDescr* descr) {
  AppendHatch(points, count, spacing, angle, color, level, descr, kHatchCrossDottedLook);
}

// The crossed look in the plain style.
void CZQUtiMStation::HatchCross(const CGrdCell&, const DPoint3d* points, int count, double spacing,
                                double angle, UInt32 color, LevelID level, MSElementDescr* descr) {
  AppendHatch(points, count, spacing, angle, color, level, descr, kHatchCrossLook);
}

// An unfilled shape wrapped in a new owning descriptor, used as the boundary to hatch; null when
// either step fails.
MSElementDescrPtr CZQUtiMStation::NewCellShapeDescriptor(const DPoint3d* points, int count) {
  MSElement shape;
  if (mdlShape_create(&shape, nullptr, points, count, FILL_NONE) != SUCCESS) return nullptr;
  MSElementDescr* descr = nullptr;
  if (mdlElmdscr_new(&descr, nullptr, &shape) != SUCCESS) return nullptr;
  return MSElementDescrPtr(descr);
}

// Runs top-left to bottom-right over the merge width and height; the start lies on the top edge.
void CZQUtiMStation::DrawDiagonalDown(const CGrdCell& cell, MSElementDescr* descr) {
  const double left = cell.GetLeft(), top = -cell.GetTop();
  const Diagonal line{{left, top, 0},
                      {left + cell.GetMergeWidth(), top - cell.GetMergeHeight(), 0}};
  DrawDiagonal(cell, kBorderDiagonalDown, line, true, descr);
}

// Runs bottom-left to top-right; the start lies on the bottom edge, hence startOnTop is false.
void CZQUtiMStation::DrawDiagonalUp(const CGrdCell& cell, MSElementDescr* descr) {
  const double left = cell.GetLeft(), top = -cell.GetTop();
  const Diagonal line{{left, top - cell.GetMergeHeight(), 0},
                      {left + cell.GetMergeWidth(), top, 0}};
  DrawDiagonal(cell, kBorderDiagonalUp, line, false, descr);
}
