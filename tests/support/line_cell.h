#pragma once
// A cell of many lines of distinct ends (which zero runs hardly shorten)
// added to the active model, as design file tests build a table's bulk.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/linkages.h"

namespace gridora::testing {

// The cell's position; each line carries `linkage` when it is not empty.
inline UInt32 AddLineCell(int count, const std::u16string& linkage = u"") {
  MSElement cell, part;
  EXPECT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
  MSElementDescr* descr = nullptr;
  EXPECT_EQ(mdlElmdscr_new(&descr, nullptr, &cell), SUCCESS);
  MSElementDescrPtr owned(descr);
  for (int i = 0; i < count; ++i) {
    const DPoint3d ends[2] = {{i * 0.37, i * 1.91, i * 0.013}, {i * 2.03 + 0.5, i * 0.77, i * 1.3}};
    EXPECT_EQ(mdlLine_create(&part, nullptr, ends), SUCCESS);
    if (!linkage.empty()) {
      EXPECT_EQ(mdlLinkage_appendStringLinkage(&part, 9, linkage.c_str()), SUCCESS);
    }
    mdlElmdscr_appendElement(descr, &part);
  }
  return mdlElmdscr_add(descr);
}

}  // namespace gridora::testing
