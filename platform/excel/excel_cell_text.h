#pragma once
// What a cell shows under a number format code, for the range views: in full,
// or as the cell's column shows it (the Range.Text an add-in reads).
#include <string>
#include <string_view>

namespace plat {

// The room a cell's text has on screen: the width of its column (or merged
// area), and the font it shows in.
struct CellRoom {
  double widthPoints = 0;
  std::string_view fontName;
  double sizePoints = 11;
  bool bold = false;
  bool italic = false;
};

std::string NumberCellText(double value, std::string_view code, bool date1904);
// As the column shows it: a text too wide for the room (the column less the
// 5 pixels of margins and gridline a column's width counts), measured in the
// cell's font on whole pixels, is General shortened, else '#' across the room.
std::string NumberCellText(double value, std::string_view code, bool date1904, const CellRoom& room);
std::string StringCellText(std::string_view text, std::string_view code);

}  // namespace plat
