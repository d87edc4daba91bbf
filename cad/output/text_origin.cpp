// Where a cell's text starts and how it is justified, by Excel's alignment,
// indent, margins and orientation.
#include "cad/model/table/excel_enums.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/output/zq_uti_mstation.h"

namespace {

// Vertical position of a justification: 0 top, 1 centre, 2 bottom.
enum VerticalPart { kTop = 0, kMiddle = 1, kBottom = 2 };

VerticalPart VerticalPartOf(const CGrdCell& cell) {
  if (cell.GetVerticalAlignment() == xlCenter) return kMiddle;
  if (cell.GetVerticalAlignment() == xlBottom) return kBottom;
  return kTop;
}

// y of the origin inside the cell, by the vertical alignment.
double VerticalOriginY(double y, const CGrdCell& cell, double topMargin) {
  switch (VerticalPartOf(cell)) {
    case kMiddle: return y - cell.GetMergeHeight() / 2;
    case kBottom: return y - cell.GetMergeHeight() + topMargin;
    default: return y - topMargin;
  }
}

// x of the origin inside the cell, by the horizontal alignment; `indent` is
// the indent in drawing units (0 for rotated text).
double HorizontalOriginX(double x, const CGrdCell& cell, double leftMargin, double indent) {
  const double mw = cell.GetMergeWidth();
  if (cell.GetHorizontalAlignment() == xlRight) return x + mw - leftMargin - indent;
  if (cell.GetHorizontalAlignment() == xlCenter) return x + mw / 2;
  return x + leftMargin + indent;
}

int HorizontalColumn(const CGrdCell& cell) {
  if (cell.GetHorizontalAlignment() == xlRight) return 2;
  if (cell.GetHorizontalAlignment() == xlCenter) return 1;
  return 0;
}

// Justifications of horizontal text: [left, centre, right][top, centre, bottom].
constexpr Int32 kHorizontalJust[3][3] = {
    {TXTJUST_LT, TXTJUST_LC, TXTJUST_LB},
    {TXTJUST_CT, TXTJUST_CC, TXTJUST_CB},
    {TXTJUST_RT, TXTJUST_RC, TXTJUST_RB},
};
// Rotated text turns the cell's sides: [upward, downward][left, centre,
// right][top, centre, bottom].
constexpr Int32 kVerticalJust[2][3][3] = {
    {{TXTJUST_RT, TXTJUST_CT, TXTJUST_LT},
     {TXTJUST_RC, TXTJUST_CC, TXTJUST_LC},
     {TXTJUST_RB, TXTJUST_CB, TXTJUST_LB}},
    {{TXTJUST_LB, TXTJUST_CB, TXTJUST_RB},
     {TXTJUST_LC, TXTJUST_CC, TXTJUST_RC},
     {TXTJUST_LT, TXTJUST_CT, TXTJUST_RT}},
};

}  // namespace

void CZQUtiMStation::GetHorizontalTextOrigin(const TextSizeParam& size, TextParamWide& params,
                                             DPoint3d& origin, const CGrdCell& cell) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  params.lineSpacing = kLineSpacingRatio * size.size.y;
  const double indent = cell.GetIndentLevel() * setup.indentStep;
  origin.x = HorizontalOriginX(origin.x, cell, setup.leftMargin, indent);
  origin.y = VerticalOriginY(origin.y, cell, setup.topMargin);
  params.just = kHorizontalJust[HorizontalColumn(cell)][VerticalPartOf(cell)];
}

void CZQUtiMStation::GetVerticalTextOrigin(const TextSizeParam& size, TextParamWide& params,
                                           DPoint3d& origin, const CGrdCell& cell) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  params.lineSpacing = kLineSpacingRatio * size.size.y;
  origin.x = HorizontalOriginX(origin.x, cell, setup.leftMargin, 0.0);
  origin.y = VerticalOriginY(origin.y, cell, setup.topMargin);
  const int turn = cell.GetOrientation() == xlDownward ? 1 : 0;
  params.just = kVerticalJust[turn][HorizontalColumn(cell)][VerticalPartOf(cell)];
}
