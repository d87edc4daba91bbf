#pragma once
// What the object model says of a drawing shape's kind and of its stored
// DrawingML settings, in Office's enumerations: AutoShapeType, Type and
// Connector, the connector's type, the adjustments, dash styles and
// arrowheads. Pure functions on the workbook model.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

inline constexpr std::int32_t msoTrue = -1;
inline constexpr std::int32_t msoFalse = 0;
inline constexpr std::int32_t msoShapeMixed = -2;
inline constexpr std::int32_t msoShapeRectangle = 1;
inline constexpr std::int32_t msoShapeNotPrimitive = 138;

// MsoShapeType.
enum ShapeType : std::int32_t {
  msoAutoShape = 1,
  msoChart = 3,
  msoComment = 4,
  msoFreeform = 5,
  msoGroup = 6,
  msoLine = 9,
  msoPicture = 13,
  msoTextBox = 17,
  msoSmartArt = 24,
};

// MsoConnectorType.
enum ConnectorType : std::int32_t { msoConnectorStraight = 1, msoConnectorElbow = 2, msoConnectorCurve = 3 };

struct OfficeKind {
  std::int32_t autoShapeType = msoShapeMixed;
  std::int32_t type = msoAutoShape;
  std::int32_t connector = msoFalse;  // MsoTriState
  friend bool operator==(const OfficeKind&, const OfficeKind&) = default;
};

// The msoAutoShapeType of a preset geometry ("roundRect" 5, "rightArrow" 33);
// msoShapeNotPrimitive for one without an Office number.
PLATFORM_API std::int32_t AutoShapeTypeOfPreset(std::string_view preset);

// (AutoShapeType, Type, Connector): a line preset and a straight connector
// are lines (-2, 9), an elbow or curved connector (-2, 1) with Connector
// true, a picture of rect geometry (-2, 13), a text box (1, 17), a freeform
// (-2, 5), a chart (-2, 3), a group (-2, 6), a note (1, 4), another frame
// (-2, 24).
PLATFORM_API OfficeKind OfficeKindOf(const Shape& shape);

// ConnectorFormat.Type: elbow for bentConnector*, curve for curvedConnector*,
// else straight.
PLATFORM_API std::int32_t ConnectorTypeOf(const Shape& shape);

// Adjustments.Item(1..n): each stored avLst value, else the preset's default,
// divided by 100000; an arc's two angles in degrees in (-180, 180].
PLATFORM_API std::vector<float> AdjustmentsOf(const Shape& shape);

// LineFormat.DashStyle of a prstDash ("" and unknown names are solid, 1).
PLATFORM_API std::int32_t DashStyleOf(std::string_view prstDash);

// BeginArrowheadStyle / EndArrowheadStyle: none 1, triangle 2, arrow (open)
// 3, stealth 4, diamond 5, oval 6; "" is none.
PLATFORM_API std::int32_t ArrowheadStyleOf(std::string_view type);
// Arrowhead length and width: "sm" 1, "med" 2, "lg" 3; "" is medium.
PLATFORM_API std::int32_t ArrowheadSizeOf(std::string_view size);

}  // namespace plat::xl
