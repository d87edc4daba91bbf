#pragma once
// Elements for tests of locating tables in the active model: lines, and cells
// named and linked like tables, each a unit-long line segment at x along y = 0
// (master units), so a data point picks what lies under it. Used by tests and
// benchmarks alike, so a failed call throws instead of asserting.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/geometry.h"
#include "platform/cad/linkages.h"

namespace gridora::testing {

// A new design file's units.
inline constexpr double kUorPerMaster = 10000;
// The string linkage key of a table's workbook path.
inline constexpr UInt16 kWorkbookPathKey = 4;

inline void SceneCall(int status, const char* what) {
  if (status != SUCCESS) throw std::logic_error(std::string("scene: ") + what + " failed");
}

inline DPoint3d Uors(double x, double y) { return {x * kUorPerMaster, y * kUorPerMaster, 0}; }

inline MSElement SceneLine(double x) {
  DPoint3d points[2] = {{x, 0, 0}, {x + 1, 0, 0}};
  MSElement line;
  SceneCall(mdlLine_create(&line, nullptr, points), "mdlLine_create");
  return line;
}

inline UInt32 AddSceneLine(double x) {
  MSElement line = SceneLine(x);
  return mdlElement_add(&line);
}

// A cell header with string linkages of the given keys, in that order.
inline MSElement SceneCellHeader(const MSWChar* name, std::initializer_list<UInt16> keys) {
  MSElement cell;
  SceneCall(mdlCell_create(&cell, name, nullptr, FALSE), "mdlCell_create");
  for (UInt16 key : keys)
    SceneCall(mdlLinkage_appendStringLinkage(&cell, key, u"C:\\Books\\plan.xlsx"), "mdlLinkage_appendStringLinkage");
  return cell;
}

// A cell header with its line at x added to the active model; its file position.
inline UInt32 AddSceneCellWithLine(const MSElement& header, double x) {
  MSElementDescr* descr = nullptr;
  SceneCall(mdlElmdscr_new(&descr, nullptr, &header), "mdlElmdscr_new");
  MSElement line = SceneLine(x);
  mdlElmdscr_appendElement(descr, &line);
  const UInt32 filePos = mdlElmdscr_add(descr);
  mdlElmdscr_freeAll(&descr);
  return filePos;
}

// The cell with its line added to the active model; its file position.
inline UInt32 AddSceneCell(const MSWChar* name, std::initializer_list<UInt16> keys, double x) {
  return AddSceneCellWithLine(SceneCellHeader(name, keys), x);
}

}  // namespace gridora::testing
