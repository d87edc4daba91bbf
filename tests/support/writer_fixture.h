#pragma once
// A fresh machine with a table setup made current and an empty table cell to
// write into, for the tests of the table writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

class WriterTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetCurrentSetup(&setup_);
    MSElement header;
    ASSERT_EQ(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    ASSERT_EQ(mdlElmdscr_new(&cell_, nullptr, &header), SUCCESS);
  }
  void TearDown() override {
    mdlElmdscr_freeAll(&cell_);
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }

  // A cell at (left, top) of the given size (merged size the same), text in
  // a 10 x 10 TrueType font (every character 10 wide, narrow ones 5).
  static CGrdCell TextCell(std::u16string_view text, double left = 100, double top = 50,
                           double width = 80, double height = 30) {
    CGrdCell cell;
    cell.SetLeft(left);
    cell.SetTop(top);
    cell.SetWidth(width);
    cell.SetHeight(height);
    cell.SetMergeWidth(width);
    cell.SetMergeHeight(height);
    cell.SetText(text);
    cell.GetFont().name = "Arial";
    cell.GetFont().size = 10;
    cell.GetFont().width = 10;
    return cell;
  }

  // The components appended to the table cell, in order.
  std::vector<const MSElementDescr*> Components() const {
    std::vector<const MSElementDescr*> out;
    for (const auto& component : cell_->components) out.push_back(component.get());
    return out;
  }

  GridoraSetup setup_;
  MSElementDescr* cell_ = nullptr;
};

}  // namespace gridora::testing
