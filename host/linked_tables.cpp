#include "host/linked_tables.h"

#include <cinttypes>
#include <cstdio>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/elements.h"
#include "platform/cad/linkages.h"
#include "platform/core/textconv.h"

namespace gridora::host {
namespace {

constexpr const char* kTableCellName = "Cell_Gridora";
constexpr int kNameChars = 260;
constexpr int kLinkageChars = 511;  // what the CAD library reads of a link text

// Keys of the stored link's string linkages.
constexpr UInt16 kRangeKey = 2;
constexpr UInt16 kLastSaveTimeKey = 3;
constexpr UInt16 kWorkbookKey = 4;
constexpr UInt16 kSheetKey = 5;

bool IsTableCell(const MSElement& element) {
  MSWChar name[kNameChars] = {};
  return mdlElement_getType(&element) == CELL_HEADER_ELM &&
         mdlCell_extractName(name, kNameChars, &element) == SUCCESS &&
         plat::EqualsNoCase(plat::Utf16ToUtf8(name), kTableCellName);
}

void ReadLink(const MSElement& cell, LinkedTable& table) {
  MSWChar text[kLinkageChars + 1];
  UInt16 key = 0;
  for (int index = 0; mdlLinkage_extractStringLinkageByIndex(&key, text, kLinkageChars, &cell, index) == SUCCESS;
       ++index) {
    const std::string value = plat::Utf16ToUtf8(text);
    switch (key) {
      case kRangeKey: table.range = value; break;
      case kLastSaveTimeKey: table.lastSaved = value; break;
      // A document-store path keeps its document's identity after a bar.
      case kWorkbookKey: table.workbook = value.substr(0, value.find('|')); break;
      case kSheetKey: table.sheet = value; break;
      default: break;
    }
  }
}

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
    if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS || !IsTableCell(cell)) continue;
    LinkedTable table;
    table.filePos = filePos;
    table.elementId = mdlElement_getID(&cell);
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
