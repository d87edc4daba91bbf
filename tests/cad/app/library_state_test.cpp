#include "cad/app/library_state.h"

#include <gtest/gtest.h>

#include "cad/app/trace.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "tests/support/table_cell.h"
#include "platform/core/machine.h"
#include "tests/support/machine_fixture.h"

namespace {

using LibraryStateTest = gridora::testing::MachineTest;

// Every process-wide value of the library is back at its start after a
// machine reset, so tests that run after one another in a process do not see
// each other's commands, windows or tables.
TEST_F(LibraryStateTest, AMachineResetStartsTheLibraryAfresh) {
  FuncState = kFuncStateUpdate;
  SetTracePoint("CAcadFunc::UpdateGridora_Start", 77);
  ErrorTraceFunction = "OnOutputToDgn";
  ErrorTraceLine = 12;
  ReceiverWindow = new CSignalDlg;
  CommandTable.rows.resize(2);
  SetCurrentSetup(&CommandTable.setup);
  PlacementDescriptor = gridora::testing::NewTableCell();
  ASSERT_NE(PlacementDescriptor, nullptr);
  DataPointView = 3;
  PictureTagCounter = 9;
  HatchTemplateElement();

  plat::ResetMachine(plat::CurrentMachine());

  EXPECT_EQ(FuncState, kFuncStateCreate);
  EXPECT_EQ(CrashTracePointText(), "");
  EXPECT_EQ(ErrorTraceFunction, "MdlGridora");
  EXPECT_EQ(ErrorTraceLine, 0);
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_TRUE(CommandTable.rows.empty());
  EXPECT_EQ(GetCurrentSetup(), nullptr);
  EXPECT_EQ(PlacementDescriptor, nullptr);
  EXPECT_EQ(DataPointView, -1);
  EXPECT_EQ(PictureTagCounter, 0u);
  EXPECT_EQ(TemplateElementStorage().type, 0);
}

}  // namespace
