#pragma once
// A fresh machine, a table whose setup is the current one, and an empty table
// cell for shapes to write into.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "cad/model/table/gridora.h"
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

class ShapeTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetCurrentSetup(&table.setup);
    NewCell();
  }
  void TearDown() override {
    cell_.reset();
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }

  // Starts again with an empty cell.
  void NewCell() {
    cell_.reset();
    MSElement cell;
    ASSERT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    MSElementDescr* made = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&made, nullptr, &cell), SUCCESS);
    cell_.reset(made);
  }
  MSElementDescr* Cell() { return cell_.get(); }
  // Hands the cell over (placing a table frees it).
  MSElementDescrPtr TakeCell() { return std::move(cell_); }
  // The elements written into the cell, in order.
  std::vector<MSElement> Written() const {
    std::vector<MSElement> elements;
    for (const auto& component : cell_->components) elements.push_back(component->el);
    return elements;
  }

  CGridora table;

 private:
  MSElementDescrPtr cell_;
};

// Shape records read as version 14 of the spreadsheet writes them; msoTrue in
// their flags.
inline constexpr int kExcel14 = 14;
inline constexpr std::int32_t kMsoTrue = -1;

// Points compared within rounding of the trigonometry.
inline constexpr double kNear = 1e-9;

inline void ExpectPoint(const DPoint3d& actual, double x, double y, double tolerance = kNear) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
}

struct XY {
  double x, y;
};

inline void ExpectPoints(const std::vector<DPoint3d>& actual, const std::vector<XY>& expected,
                         double tolerance = kNear) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoint(actual[i], expected[i].x, expected[i].y, tolerance);
  }
}

}  // namespace gridora::testing
