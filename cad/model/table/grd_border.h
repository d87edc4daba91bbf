#pragma once
// One Excel border of a cell with the DGN line style and weight derived from it.
#include <cstdint>
#include <string_view>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/static_name.h"
#include "platform/core/textconv.h"
#include "platform/core/wintypes.h"

class CArchive;

// Not a DGN line style: the mark of a double border, which is drawn as two lines.
inline constexpr char kDoubleBorderStyle[] = "Double";

// Kinds of a border for the corner rules: none, single, double (a sum of
// three kinds tells how many are double).
inline constexpr int kNoBorderKind = 0;
inline constexpr int kSingleBorderKind = 1;
inline constexpr int kDoubleBorderKind = 4;

// Default colour of a border (Excel RGB, red in the low byte).
inline constexpr std::int32_t kDefaultBorderColor = 0xFFFFFF;

class CGrdBorder {
 public:
  // DGN weight from the Excel weight (through the current setup's border
  // weights, or their Reset values when no setup is current), and style name
  // and number from the Excel line style.
  void UpdateDgnStyle();

  // Colour, line style, weight; loading derives the DGN style afterwards.
  void Serialize(CArchive& ar);
  // The storing half of Serialize.
  void Store(CArchive& ar) const;

  // Colour, style name (ignoring case), DGN weight and weight equal.
  bool IsEqual(const CGrdBorder& other) const;

  // An empty style name means no border from here on.
  bool HasStyle() const { return !dgnStyleName.empty(); }
  // The mark of a double border (ignoring case). Styles come from the style
  // table: the table's own text is recognised without comparing.
  bool IsDoubleStyle() const {
    if (dgnStyleName.SameStorage(kDoubleBorderStyle)) return true;
    const char first = dgnStyleName.data()[0];
    return (first == 'D' || first == 'd') && plat::EqualsNoCase(dgnStyleName, kDoubleBorderStyle);
  }
  int Kind() const {
    if (!HasStyle()) return kNoBorderKind;
    return IsDoubleStyle() ? kDoubleBorderKind : kSingleBorderKind;
  }
  void ClearStyle() { dgnStyleName = {}; }

  bool operator==(const CGrdBorder&) const = default;

  // Ordered without padding: a cell holds six borders, and a table every
  // cell at once.
  std::int32_t color = kDefaultBorderColor;
  std::int32_t dgnWeight = 0;
  std::int32_t lineStyle = xlContinuous;
  std::int32_t weight = xlThin;
  // A name of the line style table, or empty.
  StaticName dgnStyleName;
  // A number of the line style table (0 to 6): one byte holds every one.
  std::int8_t dgnStyleNumber = 0;
  // Where two cells share an edge the higher priority wins (a conditional
  // format's border is 1).
  BYTE priority = 0;
};
