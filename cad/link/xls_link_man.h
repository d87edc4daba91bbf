#pragma once
// The link manager's collection: one entry per distinct link (workbook,
// sheet and range, letter case ignored) with the file positions of the
// active model's tables that carry it, and the operations that re-point,
// break and redraw those tables.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/model/table/xls_link_info.h"
#include "platform/cad/elements.h"

class CXlsLinkMan {
 public:
  CXlsLinkMan() = default;
  // Every entry is copied with its positions and date.
  CXlsLinkMan(const CXlsLinkMan& other);
  CXlsLinkMan& operator=(const CXlsLinkMan& other);
  virtual ~CXlsLinkMan() = default;

  int GetSize() const { return static_cast<int>(entries_.size()); }
  const xlslinkinfo& GetAt(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  const xlslinkinfo& operator[](int index) const { return GetAt(index); }

  // Workbook, sheet and range equal, letter case ignored.
  static bool SameLink(const xlslinkinfo& a, const xlslinkinfo& b);

  // Adds the position to the entry of the link, or a new entry; nothing for
  // an empty workbook or position 0, or a position the entry already holds.
  // Found by a hashed key, so collecting n tables is not quadratic.
  void AddLink(const xlslinkinfo& link, UInt32 filePos);
  // The index of the first entry equal to the link, or -1.
  int FindLink(const xlslinkinfo& link) const;
  // Whether the entry at the index holds the position.
  bool HasElement(int entry, UInt32 filePos) const;

  // Re-points every table of the entries equal to `oldLink` to `newLink`
  // (the link XAttribute keeps its date text; the linkages get the current
  // date and time). 1, or 0 for an empty workbook, a damaged link record, or
  // a text longer than its stored field (then nothing is changed).
  int ModifyLink(const xlslinkinfo& newLink, const xlslinkinfo& oldLink);
  // Deletes the link's linkages (keys 4, 5, 2, 3) from every table of the
  // entries equal to it and removes them. 1, or 0 for an empty workbook.
  int BreakLink(const xlslinkinfo& link);
  // In memory only: a workbook beginning with `oldFolder` (case ignored) gets
  // `newFolder` in its place, unless the result would not fit a table of the
  // entry. 1.
  int ReplaceFolder(const std::string& oldFolder, const std::string& newFolder);
  // Redraws every table, then the tables of the link highlighted.
  void Highlight(const xlslinkinfo& link) const;
  void RedrawAll() const;

 private:
  // The index again from the entries, after any change but AddLink.
  void Rebuild();
  void Draw(const xlslinkinfo& entry, int drawMode) const;

  std::vector<xlslinkinfo> entries_;
  // The link's key (letter case folded) to the first entry holding it, and
  // the (entry, position) pairs.
  std::unordered_map<std::string, int> byKey_;
  std::unordered_set<std::uint64_t> positions_;
};
