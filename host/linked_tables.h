#pragma once
// The linked tables of the active model as the host lists them, each link
// read as the CAD library's link manager reads it (its link XAttribute, else
// its string linkages), by the library's own reader.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cad/mdl_types.h"

namespace gridora::host {

struct LinkedTable {
  UInt32 filePos = 0;
  std::uint64_t elementId = 0;
  DPoint3d origin{};  // master units
  std::string workbook;
  std::string sheet;
  std::string range;
  std::string lastSaved;  // as the user's date format gives it; empty when unreadable
};

// Every "Cell_Gridora" cell of the active model with a stored workbook, in
// file order.
std::vector<LinkedTable> ReadLinkedTables();

// One line for a table: position, element ID, origin, workbook, sheet, range
// and last save time.
std::string DescribeTable(const LinkedTable& table);

}  // namespace gridora::host
