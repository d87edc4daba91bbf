#pragma once
// The linked tables of the active model as the host lists them, read from
// each table cell's string linkages through the CAD host's calls (the host
// does not link the CAD library's code).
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
  std::string lastSaved;  // as stored
};

// Every "Cell_Gridora" cell of the active model with a stored workbook, in
// file order.
std::vector<LinkedTable> ReadLinkedTables();

// One line for a table: position, element ID, origin, workbook, sheet, range
// and last save time.
std::string DescribeTable(const LinkedTable& table);

}  // namespace gridora::host
