// The link manager's collection of links and the changes it writes to the
// tables that carry them.
#include "cad/link/xls_link_man.h"

#include "cad/link/link_rewrite.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/core/textconv.h"

namespace {

// Each part with its length, so no text can run into the next part.
std::string LinkKey(const xlslinkinfo& link) {
  // A length before each part keeps ("ab","c") and ("a","bc") apart as "2:ab1:c" and "1:a2:bc";
  // the texts are lower-cased so that keys ignore letter case, as SameLink does.
  std::string key;
  for (const std::string* part : {&link.workbookPath, &link.sheet, &link.range}) {
    key += std::to_string(part->size());
    key += ':';
    key += plat::ToLowerAscii(*part);
  }
  return key;
}

// The entry goes in the high 32 bits and the position in the low 32; casting through uint32 first
// stops a negative entry from sign-extending over the position bits.
std::uint64_t PairKey(int entry, UInt32 filePos) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry)) << 32) | filePos;
}

// The form every table of the entry carries its link in: a table that keeps
// it in linkages makes the narrower field the limit.
StoredLinkForm NarrowestForm(const xlslinkinfo& entry) {
  // Starts from Record and drops to Linkages if any table of the entry keeps its link in linkages;
  // tables with no stored form leave it unchanged.
  StoredLinkForm form = StoredLinkForm::Record;
  for (const DWORD filePos : entry.elementPositions.values)
    if (StoredLinkFormAt(filePos) == StoredLinkForm::Linkages) form = StoredLinkForm::Linkages;
  return form;
}

// Writes the new link to the table at the position. False only for a
// damaged link record, which stops the whole change.
bool RepointTable(UInt32 filePos, const xlslinkinfo& link) {
  const StoredLinkForm form = StoredLinkFormAt(filePos);
  // A table with no stored link is skipped and counts as done.
  if (form == StoredLinkForm::None) return true;
  if (form == StoredLinkForm::Record) {
    // Only the three link texts are replaced; the record's date text stays as stored.
    const LinkWrite result = RewriteLinkRecord(filePos, [&](TableLinkRecord& record) {
      record.workbookPath = link.workbookPath;
      record.sheetName = link.sheet;
      record.range = link.range;
    });
    return result != LinkWrite::Corrupted;
  }
  // Unlike the record path, linkage tables also get the current date text as their last save time.
  RewriteLinkLinkages(filePos, {{table_link_key::kWorkbookPath, link.workbookPath},
                                {table_link_key::kSheet, link.sheet},
                                {table_link_key::kRange, link.range},
                                {table_link_key::kLastSaveTime, CurrentLinkDateText()}});
  return true;
}

}  // namespace

// The index maps are rebuilt from the copied entries rather than copied.
CXlsLinkMan::CXlsLinkMan(const CXlsLinkMan& other) : entries_(other.entries_) { Rebuild(); }

CXlsLinkMan& CXlsLinkMan::operator=(const CXlsLinkMan& other) {
  if (this != &other) {
    entries_ = other.entries_;
    Rebuild();
  }
  return *this;
}

bool CXlsLinkMan::SameLink(const xlslinkinfo& a, const xlslinkinfo& b) {
  return plat::EqualsNoCase(a.workbookPath, b.workbookPath) && plat::EqualsNoCase(a.sheet, b.sheet) &&
         plat::EqualsNoCase(a.range, b.range);
}

void CXlsLinkMan::Rebuild() {
  byKey_.clear();
  positions_.clear();
  // When two entries share a key, emplace keeps the first index.
  for (int i = 0; i < GetSize(); ++i) {
    byKey_.emplace(LinkKey(GetAt(i)), i);
    for (const DWORD filePos : GetAt(i).elementPositions.values) positions_.insert(PairKey(i, filePos));
  }
}

void CXlsLinkMan::AddLink(const xlslinkinfo& link, UInt32 filePos) {
  if (link.workbookPath.empty() || filePos == 0) return;
  // When the key is new, GetSize() was taken before the push below, so found->second is the new
  // entry's index; when the key exists, found->second is the existing entry.
  const auto [found, added] = byKey_.emplace(LinkKey(link), GetSize());
  if (!added) {
    // The pair set refuses a position the entry already holds, so its position list gets no
    // duplicates.
    if (positions_.insert(PairKey(found->second, filePos)).second)
      entries_[static_cast<std::size_t>(found->second)].elementPositions.Add(filePos);
    return;
  }
  xlslinkinfo& entry = entries_.emplace_back();
  entry.workbookPath = link.workbookPath;
  entry.sheet = link.sheet;
  entry.range = link.range;
  entry.elementPositions.Add(filePos);
  positions_.insert(PairKey(found->second, filePos));
}

int CXlsLinkMan::FindLink(const xlslinkinfo& link) const {
  const auto found = byKey_.find(LinkKey(link));
  return found == byKey_.end() ? -1 : found->second;
}

bool CXlsLinkMan::HasElement(int entry, UInt32 filePos) const { return positions_.count(PairKey(entry, filePos)) > 0; }

int CXlsLinkMan::ModifyLink(const xlslinkinfo& newLink, const xlslinkinfo& oldLink) {
  if (newLink.workbookPath.empty() || oldLink.workbookPath.empty()) return 0;
  // Links that are equal with case ignored need no writes and count as success.
  if (SameLink(newLink, oldLink)) return 1;
  // Checked before anything is written: a text cut to its field is a broken link.
  for (const xlslinkinfo& entry : entries_)
    if (SameLink(entry, oldLink) &&
        !LinkTextsFit(NarrowestForm(entry), {&newLink.workbookPath, &newLink.sheet, &newLink.range}))
      return 0;
  // Each matching entry's tables are rewritten before its own texts change, so a damaged record
  // stops the loop with that entry still under the old link.
  for (xlslinkinfo& entry : entries_) {
    if (!SameLink(entry, oldLink)) continue;
    for (const DWORD filePos : entry.elementPositions.values)
      if (!RepointTable(filePos, newLink)) {
        Rebuild();
        return 0;
      }
    entry.workbookPath = newLink.workbookPath;
    entry.sheet = newLink.sheet;
    entry.range = newLink.range;
  }
  // Keys change with the texts, and two entries may now share a key; the index then maps it to the
  // first of them.
  Rebuild();
  return 1;
}

int CXlsLinkMan::BreakLink(const xlslinkinfo& link) {
  if (link.workbookPath.empty()) return 0;
  // Walking backward means erasing entry i leaves the indexes still to be visited unchanged.
  for (int i = GetSize() - 1; i >= 0; --i) {
    if (!SameLink(GetAt(i), link)) continue;
    // Only linkages are deleted here; a link XAttribute on the table is not written.
    for (const DWORD filePos : GetAt(i).elementPositions.values)
      DeleteLinkLinkages(filePos, {table_link_key::kWorkbookPath, table_link_key::kSheet, table_link_key::kRange,
                                   table_link_key::kLastSaveTime});
    entries_.erase(entries_.begin() + i);
  }
  Rebuild();
  return 1;
}

// Entries whose path does not start with the old folder, or whose new path would not fit, keep
// their path; the call always returns 1.
int CXlsLinkMan::ReplaceFolder(const std::string& oldFolder, const std::string& newFolder) {
  for (xlslinkinfo& entry : entries_) {
    std::string replaced;
    if (!ReplaceLeadingFolder(entry.workbookPath, oldFolder, newFolder, replaced)) continue;
    // The drawing kept such tables as they were; so does the list.
    if (!LinkTextsFit(NarrowestForm(entry), {&replaced})) continue;
    entry.workbookPath = replaced;
  }
  Rebuild();
  return 1;
}

// Each table is read from the active model at its file position and shown in the mode; a position
// that fails to read is skipped.
void CXlsLinkMan::Draw(const xlslinkinfo& entry, int drawMode) const {
  for (const DWORD filePos : entry.elementPositions.values) {
    MSElement element;
    if (mdlElement_read(&element, mdlModelRef_getActive(), filePos) == SUCCESS)
      mdlElement_display(&element, mdlModelRef_getActive(), drawMode);
  }
}

void CXlsLinkMan::RedrawAll() const {
  for (const xlslinkinfo& entry : entries_) Draw(entry, NORMALDRAW);
}

void CXlsLinkMan::Highlight(const xlslinkinfo& link) const {
  // Drawing everything normally first clears any earlier highlight before the matching tables are
  // highlighted.
  RedrawAll();
  for (const xlslinkinfo& entry : entries_)
    if (SameLink(entry, link)) Draw(entry, HILITE);
}
