#pragma once
// A linked table in the active model as the end-to-end tests place it, and
// what a redrawn one holds: its texts and its stored workbook path.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/linkages.h"
#include "platform/core/textconv.h"
#include "tests/support/locate_scene.h"

namespace gridora::testing {

// A table cell linked to a range (A1:B1) of Sheet1 of the workbook, at (5, 2)
// master units, with a line at x 5 to locate it by.
inline UInt32 AddLinkedTable(const char16_t* workbookPath, const char16_t* range = u"$A$1:$B$1") {
  const DPoint3d origin = Uors(5, 2);
  MSElement header;
  SceneCall(mdlCell_create(&header, u"Cell_Gridora", &origin, FALSE), "mdlCell_create");
  const std::pair<UInt16, const char16_t*> keys[] = {{2, range}, {5, u"Sheet1"}, {4, workbookPath}};
  for (const auto& [key, text] : keys)
    SceneCall(mdlLinkage_appendStringLinkage(&header, key, text), "mdlLinkage_appendStringLinkage");
  return AddSceneCellWithLine(header, 5);
}

inline void CollectCellTexts(const MSElementDescr& descr, std::vector<std::string>& texts) {
  // The writer marks its wide texts with a leading U+FEFF.
  std::u16string_view text = descr.el.text;
  if (text.starts_with(u'\uFEFF')) text.remove_prefix(1);
  if (!text.empty()) texts.push_back(plat::Utf16ToUtf8(std::u16string(text)));
  for (const auto& child : descr.components) CollectCellTexts(*child, texts);
}

// The texts of the cell's tree, in order.
inline std::vector<std::string> CellTexts(UInt32 filePos) {
  MSElementDescr* descr = nullptr;
  std::vector<std::string> texts;
  if (mdlElmdscr_read(&descr, filePos, mdlModelRef_getActive(), FALSE, nullptr) == 0) return texts;
  CollectCellTexts(*descr, texts);
  mdlElmdscr_freeAll(&descr);
  return texts;
}

// The workbook path the cell stores; "<none>" without one.
inline std::string StoredWorkbookPath(UInt32 filePos) {
  MSElement cell;
  mdlElement_read(&cell, mdlModelRef_getActive(), filePos);
  for (const auto& linkage : cell.stringLinkages)
    if (linkage.key == kWorkbookPathKey) return plat::Utf16ToUtf8(linkage.text);
  return "<none>";
}

}  // namespace gridora::testing
