/*
 * Translates a model shape's kind and its DrawingML settings into Office enumeration values by
 * table lookup. Preset names map to AutoShapeType by their position in kPresets. Adjustments
 * combine stored avLst values with the defaults in kDefaults. OfficeKindOf switches on the shape's
 * kind and uses ConnectorTypeOf and AutoShapeTypeOfPreset for connectors, pictures and auto
 * shapes. Dash styles and arrowheads are looked up by name, and unknown names fall back to 1, or
 * to 2 for arrowhead size.
 */
#include "platform/excel/shape_kinds.h"

#include <array>
#include <optional>
#include <utility>

namespace plat::xl {
namespace {

// Preset geometries in the order of Office's msoAutoShapeType, from 1.
constexpr std::array<std::string_view, 108> kPresets = {
    "rect", "parallelogram", "trapezoid", "diamond", "roundRect", "octagon", "triangle", "rtTriangle",
    "ellipse", "hexagon", "plus", "pentagon", "can", "cube", "bevel", "foldedCorner", "smileyFace", "donut",
    "noSmoking", "blockArc", "heart", "lightningBolt", "sun", "moon", "arc", "bracketPair", "bracePair", "plaque",
    "leftBracket", "rightBracket", "leftBrace", "rightBrace", "rightArrow", "leftArrow", "upArrow", "downArrow",
    "leftRightArrow", "upDownArrow", "quadArrow", "leftRightUpArrow", "bentArrow", "uturnArrow", "leftUpArrow",
    "bentUpArrow", "curvedRightArrow", "curvedLeftArrow", "curvedUpArrow", "curvedDownArrow", "stripedRightArrow",
    "notchedRightArrow", "homePlate", "chevron", "rightArrowCallout", "leftArrowCallout", "upArrowCallout",
    "downArrowCallout", "leftRightArrowCallout", "upDownArrowCallout", "quadArrowCallout", "circularArrow",
    "flowChartProcess", "flowChartAlternateProcess", "flowChartDecision", "flowChartInputOutput",
    "flowChartPredefinedProcess", "flowChartInternalStorage", "flowChartDocument", "flowChartMultidocument",
    "flowChartTerminator", "flowChartPreparation", "flowChartManualInput", "flowChartManualOperation",
    "flowChartConnector", "flowChartOffpageConnector", "flowChartPunchedCard", "flowChartPunchedTape",
    "flowChartSummingJunction", "flowChartOr", "flowChartCollate", "flowChartSort", "flowChartExtract",
    "flowChartMerge", "flowChartOnlineStorage", "flowChartDelay", "flowChartMagneticTape",
    "flowChartMagneticDisk", "flowChartMagneticDrum", "flowChartDisplay", "irregularSeal1", "irregularSeal2",
    "star4", "star5", "star8", "star16", "star24", "star32", "ribbon2", "ribbon", "ellipseRibbon2",
    "ellipseRibbon", "verticalScroll", "horizontalScroll", "wave", "doubleWave", "wedgeRectCallout",
    "wedgeRoundRectCallout"};

// A stored 50000 becomes 0.5.
constexpr double kAdjustmentUnit = 100000.0;
constexpr double kAngleUnitsPerDegree = 60000.0;  // 1/60000 degree
constexpr double kHalfTurn = 180.0;
constexpr double kDegreesPerTurn = 360.0;

struct DefaultAdjustment {
  std::string_view name;
  std::int64_t value;
};

// `count` says how many of the two slots in `values` are used; the second slot is unused when it
// is 1.
struct PresetAdjustments {
  std::string_view preset;
  std::array<DefaultAdjustment, 2> values;
  std::size_t count;
};

// The presets' avLst defaults, as the presets define them.
constexpr PresetAdjustments kDefaults[] = {
    {"roundRect", {{{"adj", 16667}}}, 1},      {"octagon", {{{"adj", 29289}}}, 1},
    {"triangle", {{{"adj", 50000}}}, 1},       {"hexagon", {{{"adj", 25000}}}, 1},
    {"parallelogram", {{{"adj", 25000}}}, 1},  {"trapezoid", {{{"adj", 25000}}}, 1},
    {"plus", {{{"adj", 25000}}}, 1},           {"can", {{{"adj", 25000}}}, 1},
    {"cube", {{{"adj", 25000}}}, 1},           {"bevel", {{{"adj", 12500}}}, 1},
    {"foldedCorner", {{{"adj", 16667}}}, 1},   {"donut", {{{"adj", 25000}}}, 1},
    {"moon", {{{"adj", 50000}}}, 1},           {"sun", {{{"adj", 25000}}}, 1},
    {"plaque", {{{"adj", 16667}}}, 1},         {"homePlate", {{{"adj", 50000}}}, 1},
    {"chevron", {{{"adj", 50000}}}, 1},        {"bracketPair", {{{"adj", 16667}}}, 1},
    {"rightArrow", {{{"adj1", 50000}, {"adj2", 50000}}}, 2},
    {"leftArrow", {{{"adj1", 50000}, {"adj2", 50000}}}, 2},
    {"upArrow", {{{"adj1", 50000}, {"adj2", 50000}}}, 2},
    {"downArrow", {{{"adj1", 50000}, {"adj2", 50000}}}, 2},
    {"arc", {{{"adj1", 16200000}, {"adj2", 0}}}, 2},
    {"bentConnector3", {{{"adj1", 50000}}}, 1},
    {"curvedConnector3", {{{"adj1", 50000}}}, 1},
};

// Searched in order for the first match; "sysDashDot" gives 5, the same style as "dashDot".
constexpr std::pair<std::string_view, std::int32_t> kDashStyles[] = {
    {"solid", 1}, {"sysDash", 2}, {"sysDot", 3}, {"dash", 4}, {"dashDot", 5}, {"sysDashDotDot", 6},
    {"lgDash", 7}, {"lgDashDot", 8}, {"lgDashDotDot", 9}, {"sysDashDot", 5}};

// Brings the angle into (-180, 180]: arc's default 16200000 is 270 degrees, which becomes -90;
// exactly -180 becomes 180.
float ArcAngle(std::int64_t stored) {
  double degrees = static_cast<double>(stored) / kAngleUnitsPerDegree;
  while (degrees > kHalfTurn) degrees -= kDegreesPerTurn;
  while (degrees <= -kHalfTurn) degrees += kDegreesPerTurn;
  return static_cast<float>(degrees);
}

// The first adjustment with the name decides; if it has no value, the result is empty and the
// caller uses the default.
std::optional<std::int64_t> StoredAdjustment(const Shape& shape, std::string_view name) {
  for (const Adjustment& each : shape.adjustments)
    if (each.name == name) return each.value;
  return std::nullopt;
}

}  // namespace

std::int32_t AutoShapeTypeOfPreset(std::string_view preset) {
  // The position plus one: "rect" is 1 and "ellipse" is 9.
  for (std::size_t i = 0; i < kPresets.size(); ++i)
    if (kPresets[i] == preset) return static_cast<std::int32_t>(i + 1);
  // Any name not in the table, "" included, gives 138.
  return msoShapeNotPrimitive;
}

OfficeKind OfficeKindOf(const Shape& shape) {
  switch (shape.kind) {
    case ShapeKind::TextBox: return {msoShapeRectangle, msoTextBox, msoFalse};
    case ShapeKind::Freeform: return {msoShapeMixed, msoFreeform, msoFalse};
    case ShapeKind::Chart: return {msoShapeMixed, msoChart, msoFalse};
    case ShapeKind::Graphic: return {msoShapeMixed, msoSmartArt, msoFalse};
    case ShapeKind::Group: return {msoShapeMixed, msoGroup, msoFalse};
    case ShapeKind::Comment: return {msoShapeRectangle, msoComment, msoFalse};
    case ShapeKind::Picture:
      // A picture without a preset, or with "rect", is mixed; otherwise it takes its preset's
      // number, for example "ellipse" gives 9.
      return {shape.preset.empty() || shape.preset == "rect" ? msoShapeMixed : AutoShapeTypeOfPreset(shape.preset),
              msoPicture, msoFalse};
    case ShapeKind::Connector:
      // Every connector reports Connector true; only a straight one is a line.
      if (ConnectorTypeOf(shape) == msoConnectorStraight) return {msoShapeMixed, msoLine, msoTrue};
      return {msoShapeMixed, msoAutoShape, msoTrue};
    // Auto shapes leave the switch and are sorted by preset below.
    case ShapeKind::AutoShape: break;
  }
  // A line preset in an auto shape is a line, but its Connector stays false.
  if (shape.preset == "line" || shape.preset == "straightConnector1") return {msoShapeMixed, msoLine, msoFalse};
  return {AutoShapeTypeOfPreset(shape.preset), msoAutoShape, msoFalse};
}

std::int32_t ConnectorTypeOf(const Shape& shape) {
  const std::string_view preset = shape.preset;
  // A prefix match, so every bentConnector variant is an elbow.
  if (preset.starts_with("bentConnector")) return msoConnectorElbow;
  if (preset.starts_with("curvedConnector")) return msoConnectorCurve;
  // Any other preset, including ones that are not connectors, counts as straight.
  return msoConnectorStraight;
}

std::vector<float> AdjustmentsOf(const Shape& shape) {
  std::vector<float> values;
  const bool arc = shape.preset == "arc";
  // For a preset in kDefaults, exactly `count` values come out in table order, with stored values
  // replacing defaults: a rightArrow with a stored adj1 of 25000 gives [0.25, 0.5].
  for (const PresetAdjustments& entry : kDefaults) {
    if (entry.preset != shape.preset) continue;
    for (std::size_t i = 0; i < entry.count; ++i) {
      const std::int64_t value = StoredAdjustment(shape, entry.values[i].name).value_or(entry.values[i].value);
      values.push_back(arc ? ArcAngle(value) : static_cast<float>(static_cast<double>(value) / kAdjustmentUnit));
    }
    // Stored names that the table does not list are ignored for such presets.
    return values;
  }
  // For other presets, the stored values come out in stored order, and entries without a value are
  // skipped.
  for (const Adjustment& each : shape.adjustments)
    if (each.value) values.push_back(static_cast<float>(static_cast<double>(*each.value) / kAdjustmentUnit));
  return values;
}

std::int32_t DashStyleOf(std::string_view prstDash) {
  for (const auto& [name, style] : kDashStyles)
    if (name == prstDash) return style;
  // Unknown names and "" fall back to solid.
  return 1;
}

std::int32_t ArrowheadStyleOf(std::string_view type) {
  constexpr std::string_view kStyles[] = {"none", "triangle", "arrow", "stealth", "diamond", "oval"};
  for (std::size_t i = 0; i < std::size(kStyles); ++i)
    if (kStyles[i] == type) return static_cast<std::int32_t>(i + 1);
  return 1;
}

std::int32_t ArrowheadSizeOf(std::string_view size) {
  if (size == "sm") return 1;
  if (size == "lg") return 3;
  // Anything other than "sm" and "lg", including "med" and "", is 2.
  return 2;
}

}  // namespace plat::xl
