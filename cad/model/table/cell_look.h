#pragma once
// How a cell looks: its borders, font (without the runs of its text),
// fill, orientation, alignment, indent and wrap. A table's cells nearly all
// share a handful of looks, so a cell holds its look shared (shared_look.h).
#include <cstddef>
#include <cstdint>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/grd_borders.h"
#include "cad/model/table/grd_font.h"
#include "cad/model/table/grd_interior.h"

struct CellLook {
  // Only xlUpward and xlDownward are kept; anything else is xlHorizontal.
  void SetOrientation(std::int32_t value);

  bool operator==(const CellLook&) const = default;

  CGrdBorders borders;
  CGrdFont font;
  CGrdInterior interior;
  std::int32_t orientation = xlHorizontal;
  std::int32_t wrapText = 0;
  std::int32_t horizontalAlignment = xlLeft;
  std::int32_t indentLevel = 0;
  std::int32_t verticalAlignment = xlBottom;
};

// Every field the same to the bit (a number's sign of zero included): two
// looks are shared only when every use of them writes the same bytes.
bool SameLook(const CellLook& a, const CellLook& b);
// A hash over the fields SameLook compares.
std::size_t HashLook(const CellLook& look);
