/*
 * Scans the active model's cell headers for table cells, reads each one's origin and link, and
 * formats a table as one line. ReadLinkedTables keeps only cells whose link names a workbook, and
 * DescribeTable prints "-" for an empty sheet, range or save time.
 */
#include "host/linked_tables.h"

#include <cinttypes>
#include <cstdio>

#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/elements.h"
#include "platform/core/textconv.h"

namespace gridora::host {
namespace {

constexpr const char* kTableCellName = "Cell_Gridora";
constexpr int kNameChars = 260;

// The type is tested first, so a name is extracted only from cell headers; the name is compared
// ignoring case, so "CELL_GRIDORA" also matches.
bool IsTableCell(const MSElement& element) {
  MSWChar name[kNameChars] = {};
  return mdlElement_getType(&element) == CELL_HEADER_ELM &&
         mdlCell_extractName(name, kNameChars, &element) == SUCCESS &&
         plat::EqualsNoCase(plat::Utf16ToUtf8(name), kTableCellName);
}

// The link manager's reading: the link XAttribute when it has data, else the
// string linkages; a document-store path without what follows its bar.
void ReadLink(const MSElement& cell, LinkedTable& table) {
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&cell, &link, false);
  table.workbook = link.workbookPath;
  table.sheet = link.sheet;
  table.range = link.range;
  // lastSaved stays empty unless the stored save time is valid.
  if (link.lastSaveTime.GetStatus() == COleDateTime::valid) table.lastSaved = link.lastSaveTime.Format();
}

// %g keeps six significant digits, so 1234567.5 prints as 1.23457e+06.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

std::vector<LinkedTable> ReadLinkedTables() {
  std::vector<LinkedTable> tables;
  for (UInt32 filePos : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
    MSElement cell;
    // An element that fails to read, or a cell with another name, is skipped without a message.
    if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS || !IsTableCell(cell)) continue;
    LinkedTable table;
    table.filePos = filePos;
    table.elementId = mdlElement_getID(&cell);
    // Only the origin is wanted here, so every other output is null.
    mdlCell_extract(&table.origin, nullptr, nullptr, nullptr, nullptr, 0, &cell);
    ReadLink(cell, table);
    if (!table.workbook.empty()) tables.push_back(std::move(table));
  }
  return tables;
}

std::string DescribeTable(const LinkedTable& table) {
  char head[96];
  std::snprintf(head, sizeof head, "table at position %u, element ID %" PRIu64, table.filePos, table.elementId);
  return std::string(head) + ", origin (" + Number(table.origin.x) + ", " + Number(table.origin.y) +
         "): workbook " + table.workbook + ", sheet " + (table.sheet.empty() ? "-" : table.sheet) + ", range " +
         (table.range.empty() ? "-" : table.range) + ", last saved " +
         (table.lastSaved.empty() ? "-" : table.lastSaved);
}

}  // namespace gridora::host
