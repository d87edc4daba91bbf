// fuzz-links: qnlGridora_static
// Reads a table cell whose string linkages and XAttributes come from the
// input, through every reader of the stored link. The input is a list of
// entries: kind (byte; even: a linkage, odd: an XAttribute), selector (byte:
// the linkage key from kKeys, or the XAttribute id 0-2), length (two bytes,
// little-endian) and that many bytes (text as UTF-8, or the XAttribute data).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/model/options/gridora_setup.h"
#include "fuzz/fuzz_machine.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/link/table_link_records.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/transcript.h"
#include "platform/cad/xattributes.h"
#include "platform/core/textconv.h"

namespace {

constexpr std::size_t kEntryHeader = 4;
constexpr UInt16 kKeys[] = {2, 3, 4, 5, 10, 20, 21, 50, 51, 52, 56, 59, 66, 68, 77, 86, 87, 88, 89, 99};

struct Entry {
  bool xattribute;
  unsigned selector;
  std::vector<std::uint8_t> bytes;
};

std::vector<Entry> Parse(const std::uint8_t* data, std::size_t size) {
  std::vector<Entry> entries;
  std::size_t at = 0;
  while (size - at >= kEntryHeader) {
    const std::size_t length = data[at + 2] | (std::size_t{data[at + 3]} << 8);
    const std::size_t take = std::min(length, size - at - kEntryHeader);
    const std::uint8_t* begin = data + at + kEntryHeader;
    entries.push_back({(data[at] & 1) != 0, data[at + 1], {begin, begin + take}});
    at += kEntryHeader + take;
  }
  return entries;
}

void Build(MSElement& cell, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (e.xattribute) continue;
    const std::string text(e.bytes.begin(), e.bytes.end());
    const UInt16 key = kKeys[e.selector % std::size(kKeys)];
    mdlLinkage_appendStringLinkage(&cell, key, plat::Utf8ToUtf16(text).c_str());
  }
  mdlElement_add(&cell);
  const ElementRef ref = dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cell.elementId);
  EditElemHandle edit(ref, nullptr);
  const XAttributeHandlerId handler(kTableXAttributeMajor, kTableXAttributeMinor);
  for (const Entry& e : entries) {
    if (e.xattribute)
      edit.ScheduleWriteXAttribute(handler, e.selector % 3, UInt32(e.bytes.size()), e.bytes.data());
  }
  edit.ReplaceInModel(ref);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  static const bool configured = [] {
    SetOptionsRegistryRoot();
    CRegistry::SetInt(kMainSection, "SaveFontMapToCell", 1);
    return true;
  }();
  (void)configured;
  plat::cad::NewDesignFile("C:\\Drawings\\fuzz.dgn");
  plat::cad::ClearTranscript();
  const std::vector<Entry> entries = Parse(data, size);
  MSElement cell;
  mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE);
  Build(cell, entries);

  GridoraSetup setup;
  setup.useFontOpt = 0;
  SetCurrentSetup(&setup);
  xlslinkinfo link;
  CZQUtiMStation::ReadTableLinkData(&cell, &link, true);
  setup.useFontOpt = 0;
  CZQUtiMStation::ReadXlsInfoFromLinkage(&cell, &link, true);
  CZQUtiMStation::ReadTableFontMap(dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cell.elementId));
  CZQUtiMStation::ResolveWorkbookPath(link.workbookPath);

  // What was read is written again, as an update does.
  MSElement copy;
  mdlCell_create(&copy, u"Cell_Gridora", nullptr, FALSE);
  CZQUtiMStation::SaveXlsInfoToLinkage(&copy, &link, true);
  SetCurrentSetup(nullptr);
  return 0;
}
