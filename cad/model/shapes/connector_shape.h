#pragma once
// A connector: a straight line, or an elbow path (curved connectors are drawn
// as elbows).
#include <cstdint>

#include "cad/model/shapes/line_shape.h"

// ConnectorFormat.Type.
inline constexpr std::int32_t kConnectorStraight = 1;
inline constexpr std::int32_t kConnectorElbow = 2;
inline constexpr std::int32_t kConnectorCurve = 3;
inline constexpr double kDefaultElbowAdjustment = 0.5;

class CConnectorShape : public CLineShape {
 public:
  CConnectorShape() = default;
  // As a line, and keeps the box with top stored as the DGN y of its top edge.
  CConnectorShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                  double rotationDegrees, std::int32_t verticalFlip, std::int32_t horizontalFlip,
                  std::int32_t kind, double adjustment);

  int OutputToDgn(MSElementDescr* descriptor) override;

  // The elbow path's two knees: at the adjustment's share of the width from
  // the start, at the start's and at the end's height.
  void ElbowKnees(DPoint3d& first, DPoint3d& second) const;

  std::int32_t connectorKind = kConnectorStraight;
  double elbowAdjustment = kDefaultElbowAdjustment;
};
