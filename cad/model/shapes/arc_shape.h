#pragma once
// An arc shape: the part of an ellipse between two angles. Office gives the
// box of the arc itself, so the ellipse it belongs to is fitted from the box
// and the quadrants of the two angles.
#include "cad/model/shapes/grd_shape.h"

class CArcShape : public CGrdShape {
 public:
  CArcShape() = default;
  // Angles in degrees (Office's adjustments 1 and 2), ordered and mirrored by
  // the flips, then fitted; the rotation is not used.
  CArcShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
            double rotationDegrees, double startDegrees, double endDegrees,
            std::int32_t verticalFlip, std::int32_t horizontalFlip);

  // The arc, unfilled and unrotated, when the line is visible. 0 when a
  // radius is 0.
  int OutputToDgn(MSElementDescr* descriptor) override;

  // 1 to 4 for an angle in degrees, counted from [0, 90) counter-clockwise
  // round to [-90, 0); -1 with a message for an angle that is not finite.
  static int GetQuadrant(double degrees);

  // Turns the arc's box (Excel coordinates, top down) and its angles in
  // degrees into the box of the whole ellipse and parametric angles in
  // radians. A non-finite angle gives an empty box.
  static void FitEllipseToBox(double& left, double& top, double& width, double& height,
                              double& start, double& end);

  // The parametric angle (radians) of the point at `degrees` on an ellipse of
  // these radii, on the same side of the vertical axis as the angle.
  static double ParametricAngle(double degrees, double xRadius, double yRadius);

  DPoint3d centre;
  double xRadius = 0, yRadius = 0;
  double startAngle = 0, endAngle = 0;  // radians once built
};
