#pragma once
// A fresh machine with a table setup made current and an empty table cell to
// write into, for the tests of the table writer. No cell waits for placement
// before or after a test.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cad/model/table/grd_cell.h"
#include "cad/model/table/gridora.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/table_cell.h"
#include "tests/support/table_builder.h"

namespace gridora::testing {

class WriterTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetCurrentSetup(&setup_);
    cell_ = NewTableCell();
    ASSERT_NE(cell_, nullptr);
  }
  void TearDown() override {
    cell_.reset();
    PlacementDescriptor.reset();
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }

  // Writes the table into the fixture's cell without an origin, as the
  // create command does, and takes the cell back from where it waits.
  int WriteTable(CGridora& table) {
    const int result = CZQUtiMStation::OutputTableToDgn(table, std::move(cell_), nullptr);
    cell_ = std::move(PlacementDescriptor);
    return result;
  }

  // A grid cell at (left, top) of the given size, text in a 10 x 10 TrueType
  // font (every character 10 wide, narrow ones 5).
  static CGrdCell TextCell(std::u16string_view text, double left = 100, double top = 50,
                           double width = 80, double height = 30) {
    CGrdCell cell = GridCell(0, 0, width, height, left, top);
    cell.SetText(text);
    cell.EditLook().Font().size = 10;
    cell.EditLook().Font().width = 10;
    return cell;
  }

  // The components appended to the table cell, in order.
  std::vector<const MSElementDescr*> Components() const {
    std::vector<const MSElementDescr*> out;
    for (const auto& component : cell_->components) out.push_back(component.get());
    return out;
  }

  GridoraSetup setup_;
  MSElementDescrPtr cell_;
};

}  // namespace gridora::testing
