/*
 * Turns a spreadsheet box into an ellipse (centre, two radii, rotation matrix) and writes it to a
 * DGN descriptor as up to two elements: a solid-filled ellipse and an unfilled outline. Both are
 * dressed and appended through shape_output, which drops any element whose geometry is not finite.
 */
#include "cad/model/shapes/oval_shape.h"

#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/geometry.h"
#include "platform/cad/rotmatrix.h"

namespace {

// The fill colour is masked to its low 24 bits before the comparison, so a pure white fill is left
// out.
constexpr std::int32_t kWhiteRgb = 0xFFFFFF;

}  // namespace

// Box y grows downward and DGN y grows upward, so the centre's y is negated: a box at top 10 with
// height 4 gives a centre y of -12.
COvalShape::COvalShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                       double rotationDegrees)
    : centre{boxLeft + boxWidth / 2, -boxTop - boxHeight / 2, 0},
      xRadius(boxWidth / 2),
      yRadius(boxHeight / 2) {
  mdlRMatrix_fromAngle(&rotationMatrix, DegreesToRadians(rotationDegrees));
}

int COvalShape::OutputToDgn(MSElementDescr* descriptor) {
  // Returns 1, not 0, when AutoShape import is off, so a skipped shape does not count as a
  // failure.
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  if (CUtiFunc::IsEqual(xRadius, 0.0) || CUtiFunc::IsEqual(yRadius, 0.0)) return 0;
  int result = 1;
  const bool filled = !CUtiFunc::IsGreater(fillTransparency, 0.0) && fillVisible != 0 &&
                      (fillColor & kWhiteRgb) != kWhiteRgb;
  if (filled) {
    MSElement fill;
    if (mdlEllipse_create(&fill, nullptr, &centre, xRadius, yRadius, &rotationMatrix,
                          FILL_SOLID) != SUCCESS)
      return 0;
    shape_output::Dress(fill, shape_output::ColorOf(fillColor), nullptr, nullptr);
    if (!shape_output::Append(descriptor, fill)) result = 0;
  }
  if (lineVisible != 0) {
    MSElement outline;
    if (mdlEllipse_create(&outline, nullptr, &centre, xRadius, yRadius, &rotationMatrix,
                          FILL_NONE) != SUCCESS)
      return 0;
    const UInt32 weight = shape_output::WeightOf(lineWeight);
    shape_output::Dress(outline, shape_output::ColorOf(lineColor), &weight, nullptr);
    if (!shape_output::Append(descriptor, outline)) result = 0;
  }
  return result;
}
