/*
 * Walks the active model's cell headers in batches of kScanBatch file positions. It keeps only the
 * linked tables whose workbook path begins with a given folder and hands each one to a visitor
 * together with the rewritten path. ForEachTableUnderFolder drives the scan loop. VisitBatch
 * filters one batch and reports when the visitor asks to stop, which ends the whole walk.
 */
#include "cad/app/link_folder_scan.h"

#include <vector>

#include "cad/app/linked_table.h"
#include "cad/link/link_rewrite.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"

namespace {

// Positions fetched per scan call.
constexpr int kScanBatch = 256;

// Visits the tables of one batch; false when the visit asked to stop.
template <class Visit>
bool VisitBatch(const UInt32* positions, int count, const std::string& oldFolder, const std::string& newFolder,
                Visit&& visit) {
  for (int i = 0; i < count; ++i) {
    const UInt32 filePos = positions[i];
    MSElement element;
    // IsLinkedTableAt prints the unsaved-workbook message for table cells without a path, so the
    // walk can print that message.
    if (!IsLinkedTableAt(filePos) || mdlElement_read(&element, mdlModelRef_getActive(), filePos) != SUCCESS) continue;
    xlslinkinfo link;
    if (!CZQUtiMStation::ReadTableLinkData(&element, &link, false)) continue;
    std::string replaced;
    // Tables whose workbook does not start with oldFolder are skipped without calling the visitor.
    if (!ReplaceLeadingFolder(link.workbookPath, oldFolder, newFolder, replaced)) continue;
    if (!visit(filePos, link.workbookPath, replaced)) return false;
  }
  return true;
}

}  // namespace

void ForEachTableUnderFolder(
    const std::string& oldFolder, const std::string& newFolder,
    const std::function<bool(UInt32 filePos, const std::string& workbook, const std::string& newWorkbook)>& visit) {
  ScanList cells;
  cells.typeMask = ScanTypeBit(CELL_HEADER_ELM);
  if (mdlScan_initialize(mdlModelRef_getActive(), &cells) != SUCCESS) return;
  std::vector<UInt32> positions(kScanBatch);
  // scanPosition carries over between calls, so each mdlScan_file call resumes where the last one
  // stopped.
  UInt32 scanPosition = 0;
  for (int status = BUFF_FULL; status == BUFF_FULL;) {
    int count = 0;
    status = mdlScan_file(positions.data(), &count, kScanBatch, &scanPosition);
    // The final END_OF_DGN batch is still visited. Any other status ends the walk before its batch
    // is visited.
    if (status != BUFF_FULL && status != END_OF_DGN) return;
    if (!VisitBatch(positions.data(), count, oldFolder, newFolder, visit)) return;
  }
}
