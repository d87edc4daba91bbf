#pragma once
// Elements of the design model and the calls that edit one element in memory.
//
// An element (`MSElement`) is a structured value, not raw file words: its type,
// symbology, properties, geometry (in master units), text payload, string
// linkages and XAttributes. Complex elements (cells, text nodes) are held as
// element descriptors (`MSElementDescr`, element_descr.h) whose root is the
// header and whose components follow in order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/element_text_params.h"
#include "platform/cad/mdl_types.h"
#include "platform/cad/rare_fields.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"  // TRUE / FALSE of BoolInt arguments

// Exact comparison of the base types (element equality compares geometry).
inline bool operator==(const DPoint3d& a, const DPoint3d& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator==(const RotMatrix& a, const RotMatrix& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (a.form3d[r][c] != b.form3d[r][c]) return false;
  return true;
}

using BoolInt = int;
using StatusInt = int;

// Element types (the file's type numbers).
inline constexpr int CELL_HEADER_ELM = 2;
inline constexpr int LINE_ELM = 3;
inline constexpr int LINE_STRING_ELM = 4;
inline constexpr int SHAPE_ELM = 6;
inline constexpr int TEXT_NODE_ELM = 7;
inline constexpr int ELLIPSE_ELM = 15;
inline constexpr int ARC_ELM = 16;
inline constexpr int TEXT_ELM = 17;

// Symbology values that defer to the element's level.
inline constexpr UInt32 COLOR_BYLEVEL = 0xFFFFFFFFu;
inline constexpr UInt32 WEIGHT_BYLEVEL = 0xFFFFFFFFu;
inline constexpr Int32 STYLE_BYLEVEL = 0x7FFFFFFF;

// The level every new design file has; the initial active level.
inline constexpr LevelID LEVEL_DEFAULT_LEVEL_ID = 64;
// "No level" / "no parent" argument of the level calls (-1).
inline constexpr LevelID LEVEL_NULL_ID = 0xFFFFFFFFu;

// Fill modes of the closed-element creators.
inline constexpr int FILL_NONE = 0;
inline constexpr int FILL_SOLID = 1;

// Opaque handles of the model.
struct DgnModelRefStruct;
using DgnModelRefP = DgnModelRefStruct*;
struct ElementRefStruct;
using ElementRef = ElementRefStruct*;
using ElementRefP = ElementRef;

// The identity of an XAttribute's handler (who owns the data).
struct PLATFORM_API XAttributeHandlerId {
  UInt16 major = 0;
  UInt16 minor = 0;
  XAttributeHandlerId() = default;
  XAttributeHandlerId(UInt16 majorId, UInt16 minorId) : major(majorId), minor(minorId) {}
  UInt16 GetMajorId() const { return major; }
  UInt16 GetMinorId() const { return minor; }
  bool operator==(const XAttributeHandlerId&) const = default;
};

// One string linkage: a UTF-16 text under a numeric key.
struct StringLinkage {
  UInt16 key = 0;
  std::u16string text;
  bool operator==(const StringLinkage&) const = default;
};

// One XAttribute stored with an element.
struct StoredXAttribute {
  XAttributeHandlerId handler;
  UInt32 id = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const StoredXAttribute&) const = default;
};

// Bits of the 16-bit flag word at byte 80.
inline constexpr UInt16 TEXT_FLAG_UNDERLINE = 1u << 2;
inline constexpr UInt16 TEXT_FLAG_ITALIC = 1u << 3;
inline constexpr UInt16 TEXT_FLAG_SUBSCRIPT = 0x1000;
inline constexpr UInt16 TEXT_FLAG_SUPERSCRIPT = 0x2000;
// Bits of the 32-bit flag word at byte 84.
inline constexpr UInt32 TEXT_EXFLAG_FRACTION_MASK = 0x6;  // bits 1-2: 1 numerator, 2 denominator
inline constexpr UInt32 TEXT_EXFLAG_BOLD = 1u << 15;

// Text justifications (the justification point of the text's box).
inline constexpr Int32 TXTJUST_LT = 0;   // left top
inline constexpr Int32 TXTJUST_LC = 1;   // left centre
inline constexpr Int32 TXTJUST_LB = 2;   // left bottom
inline constexpr Int32 TXTJUST_CT = 6;   // centre top
inline constexpr Int32 TXTJUST_CC = 7;   // centre centre
inline constexpr Int32 TXTJUST_CB = 8;   // centre bottom
inline constexpr Int32 TXTJUST_RT = 12;  // right top
inline constexpr Int32 TXTJUST_RC = 13;  // right centre
inline constexpr Int32 TXTJUST_RB = 14;  // right bottom

// Text size: mode 1 (TXT_BY_TILE_SIZE) gives width (size.x) and height (size.y).
inline constexpr Int32 TXT_BY_TILE_SIZE = 1;
struct TextSizeParam {
  Int32 mode = TXT_BY_TILE_SIZE;
  DPoint2d size;
  double aspectRatio = 1;
};

// A cell's scale until another is set.
struct UnitScale {
  static const DPoint3d& Get() {
    static const DPoint3d unit{1, 1, 1};
    return unit;
  }
};

// One element. Which geometry fields apply depends on the type:
//   line, line string, shape: points (a shape's last point equals its first);
//   ellipse, arc: origin (centre), rotation, primaryAxis, secondaryAxis,
//     startAngle and sweepAngle (arcs; radians);
//   cell: origin, rotation, scale, cellName, pointCell (components in the descriptor);
//   text: origin (the justification point), rotation, text, font, textWidth,
//     textHeight, justification, textParams;
//   text node: the same without text (its lines are text components).
// The fields are ordered without padding; those that few elements use are held
// out of line (rare_fields.h, element_text_params.h): a table holds one text
// element per cell.
struct MSElement {
  int type = 0;             // 0: an empty buffer
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
  ElementID elementId = 0;  // 0 until the element is added to a model

  UInt32 color = 0;   // 0-255, or COLOR_BYLEVEL
  UInt32 weight = 0;  // 0-31, or WEIGHT_BYLEVEL
  Int32 style = 0;    // 0-7, or STYLE_BYLEVEL
  UInt32 graphicGroup = 0;
  UInt32 elementClass = 0;
  UInt32 fillColor = 0;
  bool filled = false;  // closed elements: solid fill
  bool pointCell = false;

  std::vector<DPoint3d> points;
  DPoint3d origin;
  RotMatrix rotation;
  double primaryAxis = 0, secondaryAxis = 0;
  double startAngle = 0, sweepAngle = 0;

  plat::cad::RareValue<DPoint3d, UnitScale> scale;  // reads as a DPoint3d
  plat::cad::RareValue<std::u16string> cellName;    // reads as a std::u16string

  std::u16string text;
  UInt32 font = 0;
  Int32 justification = 0;
  double textWidth = 0, textHeight = 0;
  ElementTextParams textParams;  // converts to and from TextParamWide

  plat::cad::RareList<StringLinkage> stringLinkages;
  plat::cad::RareList<StoredXAttribute> xattributes;

  bool operator==(const MSElement&) const = default;
};

// Type of an element (its type number), 0 for an empty buffer.
PLATFORM_API int mdlElement_getType(const MSElement* element);
// Element ID (0 before the element was added to a model).
PLATFORM_API ElementID mdlElement_getID(const MSElement* element);

// Sets colour, weight and line style; a null argument leaves that part as it
// is. A filled element's fill takes the new colour too (solid fill in the
// element's colour). ERROR for a null element or an out-of-range value.
PLATFORM_API int mdlElement_setSymbology(MSElement* element, const UInt32* color,
                                         const UInt32* weight, const Int32* style);
PLATFORM_API int mdlElement_getSymbology(UInt32* color, UInt32* weight, Int32* style,
                                         const MSElement* element);

// Sets level, graphic group and class; null arguments are left as they are.
PLATFORM_API int mdlElement_setProperties(MSElement* element, const LevelID* level,
                                          const UInt32* graphicGroup = nullptr,
                                          const UInt32* elementClass = nullptr);
PLATFORM_API int mdlElement_getProperties(LevelID* level, UInt32* graphicGroup,
                                          UInt32* elementClass, const MSElement* element);

// The fill colour of a filled closed element; ERROR when it is not filled.
PLATFORM_API int mdlElement_getFillColor(UInt32* fillColor, const MSElement* element);

// Transforms one element's geometry in place (points, origins, rotations;
// sizes and axes follow the transform's scale).
PLATFORM_API int mdlElement_transform(MSElement* element, const Transform* transform);
