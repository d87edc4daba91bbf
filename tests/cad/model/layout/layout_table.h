#pragma once
// The fixture of the tests of the layout passes and the border resolution: a
// fresh machine and one table whose setup is the current one, as during the
// output of a table. The tables are built with tests/support/table_builder.h.
#include "cad/model/table/gridora.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/table_builder.h"

namespace gridora::testing {

class TableTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetCurrentSetup(&table.setup);
  }
  void TearDown() override {
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }
  GridoraSetup& Options() { return table.setup; }

  CGridora table;
};

}  // namespace gridora::testing
