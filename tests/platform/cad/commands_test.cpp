// The running command, input events and locating: inputs in, callbacks out.
#include "platform/cad/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/input.h"
#include "platform/cad/locate.h"
#include "platform/cad/views.h"
#include "platform/core/machine.h"
#include "tests/support/machine_fixture.h"

namespace {

// Uors multiplies by this, so a point at 7 master units appears as 70000 in the recorded event
// text.
constexpr double kUorPerMaster = 10000;  // a new design file's units

// The callbacks take no context argument, so they record into these file-level vectors, and SetUp
// clears both. Each test compares the whole sequence of events, which checks the order and count
// of callbacks.
std::vector<std::string> events;
std::vector<UInt32> rejected;  // file positions the filter refuses

// Coordinates are truncated to integers: (10, 20) in view 2 gives "(10,20)v2".
std::string PointText(const DPoint3d* p, int view) {
  return "(" + std::to_string(static_cast<int>(p->x)) + "," +
         std::to_string(static_cast<int>(p->y)) + ")v" + std::to_string(view);
}

int DataPoint(const DPoint3d* p, int view) {
  events.push_back("point" + PointText(p, view));
  return 1;
}
int Reset() {
  events.push_back("reset");
  return 1;
}
int Cleanup() {
  events.push_back("cleanup");
  return 1;
}
// A clean-up that starts the default command, as the deliverables' do.
int CleanupStartingDefault() {
  events.push_back("cleanup-default");
  // The test expects this call, made from inside the clean-up, not to run the clean-up a second
  // time.
  mdlState_startDefaultCommand();
  return 1;
}
// A clean-up that starts another primitive command: it is ended in turn.
int CleanupStartingPrimitive() {
  events.push_back("cleanup-primitive");
  mdlState_startPrimitive(DataPoint, Reset, 0, 0);
  // The new primitive gets its own clean-up, which the test expects to run when the next command
  // starts, giving "cleanup-primitive" then "cleanup".
  mdlState_setFunction(STATE_COMMAND_CLEANUP, Cleanup);
  return 1;
}
// Records each offered file position and checks that the model passed is the active one. It
// refuses a position listed in rejected by returning 0.
int Filter(UInt32 filePos, DgnModelRefStruct* model) {
  events.push_back("filter" + std::to_string(filePos));
  EXPECT_EQ(model, mdlModelRef_getActive());
  for (UInt32 r : rejected)
    if (r == filePos) return 0;
  return 1;
}
void NothingFound() { events.push_back("nothing"); }

// A horizontal line from (x0, y) to (x1, y) in master units; its position.
UInt32 AddLine(double x0, double x1, double y) {
  DPoint3d points[2] = {{x0, y, 0}, {x1, y, 0}};
  MSElement line;
  EXPECT_EQ(mdlLine_create(&line, nullptr, points), SUCCESS);
  return mdlElement_add(&line);
}

DPoint3d Uors(double x, double y) { return {x * kUorPerMaster, y * kUorPerMaster, 0}; }

class CommandsTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    events.clear();
    rejected.clear();
  }
  // Reset is passed as the modify command's reset function and DataPoint as its accept function.
  // mdlLocate_init comes after the filter and no-element callbacks are set.
  void StartEdit() {
    mdlState_startModifyCommand(Reset, DataPoint, nullptr, nullptr, nullptr, 0, 0, 0, 0);
    mdlState_setFunction(STATE_COMMAND_CLEANUP, Cleanup);
    mdlLocate_normal();
    mdlLocate_setFunction(LOCATE_FILTER, Filter);
    mdlLocate_setFunction(LOCATE_NOELEMENT, NothingFound);
    mdlLocate_init();
  }
};

TEST_F(CommandsTest, PrimitiveCommandGetsPointsAndResetsThenCleansUpOnce) {
  mdlState_startPrimitive(DataPoint, Reset, 0, 0);
  ASSERT_EQ(mdlState_setFunction(STATE_COMMAND_CLEANUP, Cleanup), SUCCESS);
  // A data point in view 2 also makes view 2 the current view.
  plat::cad::SendDataPoint({10, 20, 0}, 2);
  EXPECT_EQ(mdlView_getCurrent(), 2);
  plat::cad::SendReset();
  // The first call ends the primitive and runs its clean-up. The second finds nothing to end, so
  // CleanupCount stays 1, and the later point reaches no callback.
  mdlState_startDefaultCommand();
  mdlState_startDefaultCommand();  // nothing left to end
  plat::cad::SendDataPoint({1, 1, 0}, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"point(10,20)v2", "reset", "cleanup"}));
  EXPECT_EQ(plat::cad::CleanupCount(), 1);
  EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Default);
}

TEST_F(CommandsTest, CleanupRunsDetachedOnceAndMayStartCommands) {
  struct Case {
    MdlResetFunc cleanup;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {CleanupStartingDefault, {"cleanup-default"}},
      {CleanupStartingPrimitive, {"cleanup-primitive", "cleanup"}},
  };
  for (const Case& c : cases) {
    events.clear();
    mdlState_startPrimitive(DataPoint, Reset, 0, 0);
    mdlState_setFunction(STATE_COMMAND_CLEANUP, c.cleanup);
    StartEdit();  // ends the primitive (and what its clean-up started) first
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Modify);
    // Returning to the default command ends the modify command, so the next case starts from the
    // same state.
    mdlState_startDefaultCommand();
  }
}

TEST_F(CommandsTest, SetFunctionRefusesOtherTypes) {
  mdlState_startPrimitive(DataPoint, Reset, 0, 0);
  // setFunction checks both the slot and the function's type: an unknown slot, or a function of
  // the wrong kind for the slot, is refused.
  EXPECT_EQ(mdlState_setFunction(3, Reset), ERROR);
  EXPECT_EQ(mdlState_setFunction(STATE_DYNAMICS, Reset), ERROR);
  EXPECT_EQ(mdlState_setFunction(STATE_RESET, MdlDynamicsFunc{}), ERROR);
  EXPECT_EQ(mdlLocate_setFunction(LOCATE_NOELEMENT, Filter), ERROR);
  EXPECT_EQ(mdlLocate_setFunction(5, NothingFound), ERROR);
  // A reset-type function is accepted in STATE_RESET and replaces Reset, so the reset below
  // records "cleanup".
  EXPECT_EQ(mdlState_setFunction(STATE_RESET, Cleanup), SUCCESS);
  plat::cad::SendReset();
  EXPECT_EQ(events, std::vector<std::string>{"cleanup"});
}

TEST_F(CommandsTest, ModifyCycleOffersNewestFirstThroughTheFilter) {
  struct Case {
    const char* name;
    std::vector<UInt32> rejected;
    DPoint3d point;  // master units
    std::vector<std::string> expected;
    UInt32 located;
  };
  // Lines 1 and 2 overlap at x = 5; line 3 lies far away.
  const Case cases[] = {
      {"newest accepted", {}, {5, 0.2, 0}, {"filter2"}, 2},
      {"newest rejected", {2}, {5, 0.2, 0}, {"filter2", "filter1"}, 1},
      {"all rejected", {1, 2}, {5, 0, 0}, {"filter2", "filter1", "nothing"}, 0},
      {"beyond the tolerance", {}, {5, 0.6, 0}, {"nothing"}, 0},
      {"only the far one", {}, {100, 0, 0}, {"filter3"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The machine is reset for each case so the three lines get positions 1, 2 and 3 again.
    plat::ResetMachine(plat::CurrentMachine());
    events.clear();
    rejected = c.rejected;
    AddLine(0, 10, 0);
    AddLine(4, 6, 0);
    AddLine(99, 101, 0);
    StartEdit();
    plat::cad::SendDataPoint(Uors(c.point.x, c.point.y), 0);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(plat::cad::LocatedElement(), c.located);
    // A located element also becomes the current file position.
    if (c.located) {
      EXPECT_EQ(mdlElement_getFilePos(FILEPOS_CURRENT, nullptr), c.located);
    }
  }
}

TEST_F(CommandsTest, AcceptThenLocateRestarts) {
  AddLine(0, 10, 0);
  StartEdit();
  plat::cad::SendDataPoint(Uors(5, 0), 0);
  // The second point accepts the located element, calling DataPoint with this point and view. The
  // third point starts a new locate.
  plat::cad::SendDataPoint(Uors(7, 3), 1);  // accepts, wherever it is
  plat::cad::SendDataPoint(Uors(50, 50), 0);  // locates again: nothing there
  EXPECT_EQ(events, (std::vector<std::string>{"filter1", "point(70000,30000)v1", "nothing"}));
  EXPECT_EQ(plat::cad::LocatedElement(), 0u);
}

TEST_F(CommandsTest, ResetsDropTheLocatedOneThenRunTheResetFunction) {
  AddLine(0, 10, 0);
  AddLine(4, 6, 0);
  AddLine(3, 7, 0);
  // Trace: the point locates 3, the newest. The first reset offers 2, which is refused, then
  // locates 1. The second reset leaves nothing located without calling NothingFound. Only the
  // third reset reaches the command's Reset.
  rejected = {2};
  StartEdit();
  plat::cad::SendDataPoint(Uors(5, 0), 0);  // 3 located
  plat::cad::SendReset();                   // 2 refused, 1 located
  EXPECT_EQ(plat::cad::LocatedElement(), 1u);
  plat::cad::SendReset();  // none left
  EXPECT_EQ(plat::cad::LocatedElement(), 0u);
  plat::cad::SendReset();  // nothing located: the command's reset
  EXPECT_EQ(events, (std::vector<std::string>{"filter3", "filter2", "filter1", "reset"}));
}

TEST_F(CommandsTest, DeletedAndUnrangedElementsAreNotOffered) {
  UInt32 first = AddLine(0, 10, 0);
  AddLine(0, 10, 0);
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, first + 1, FALSE), SUCCESS);
  StartEdit();
  plat::cad::SetLocateTolerance(0);
  plat::cad::SendDataPoint(Uors(10, 0), 0);
  EXPECT_EQ(events, std::vector<std::string>{"filter1"});
}

// What a pick finds is what a locate would offer, without a command.
TEST_F(CommandsTest, ElementsAtAPointAreTheLiveOnesNewestFirst) {
  // At x = 6 both live lines are within tolerance, the newer one first. At x = 15 only the second
  // reaches. The deleted line overlaps the first but is never returned.
  const UInt32 first = AddLine(0, 10, 0);
  const UInt32 second = AddLine(5, 20, 0.4);
  const UInt32 deleted = AddLine(0, 10, 0);
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, deleted, FALSE), SUCCESS);
  EXPECT_EQ(plat::cad::ElementsAtPoint(Uors(6, 0)), (std::vector<UInt32>{second, first}));
  EXPECT_EQ(plat::cad::ElementsAtPoint(Uors(15, 0)), (std::vector<UInt32>{second}));
  EXPECT_TRUE(plat::cad::ElementsAtPoint(Uors(30, 0)).empty());
  EXPECT_TRUE(events.empty());  // no command was involved
}

// The dynamics show a line at the cursor, in master units, in TEMPDRAW.
void Dynamics(const DPoint3d* p, int view, int drawMode) {
  events.push_back("dynamics" + PointText(p, view) + "m" + std::to_string(drawMode));
  DPoint3d points[2] = {{p->x / kUorPerMaster, p->y / kUorPerMaster, 0},
                        {p->x / kUorPerMaster + 1, p->y / kUorPerMaster, 0}};
  MSElement line;
  mdlLine_create(&line, nullptr, points);
  MSElementDescr* descr = nullptr;
  mdlElmdscr_new(&descr, nullptr, &line);
  mdlElmdscr_display(descr, mdlModelRef_getActive(), drawMode);
  mdlElmdscr_freeAll(&descr);
}

TEST_F(CommandsTest, DynamicsFrameFollowsTheCursorAndLeavesTheModelAlone) {
  mdlState_startPrimitive(DataPoint, Reset, 0, 0);
  ASSERT_EQ(mdlState_setFunction(STATE_DYNAMICS, Dynamics), SUCCESS);
  mdlElmdscr_display(nullptr, nullptr, TEMPDRAW);
  for (double x : {2.0, 3.0}) {
    // Each cursor move replaces the frame with a single line whose first end is at the cursor.
    plat::cad::MoveCursor(Uors(x, 1), 3);
    ASSERT_EQ(plat::cad::DynamicsFrame().size(), 1u);
    DPoint3d ends[2];
    int count = 2;
    ASSERT_EQ(mdlLinear_extract(ends, &count, &plat::cad::DynamicsFrame()[0]->el, nullptr),
              SUCCESS);
    EXPECT_DOUBLE_EQ(ends[0].x, x);
    EXPECT_DOUBLE_EQ(ends[0].y, 1);
  }
  EXPECT_EQ(mdlView_getCurrent(), 3);
  // Dynamics drawing adds nothing to the model.
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
  EXPECT_EQ(events.back(), "dynamics(30000,10000)v3m3");
  mdlState_startDefaultCommand();
  // Once the default command runs, cursor moves draw no dynamics and the frame is empty.
  plat::cad::MoveCursor(Uors(4, 1), 0);
  EXPECT_TRUE(plat::cad::DynamicsFrame().empty());
}

TEST_F(CommandsTest, SnapAndAutoLocateAreRecorded) {
  // AccuSnap starts disabled; the enable calls are only recorded and read back through plat::cad.
  EXPECT_FALSE(plat::cad::AccuSnapEnabled());
  mdlAccuSnap_enableSnap(1);
  mdlAutoLocate_enable(1, 1, 1);
  EXPECT_TRUE(plat::cad::AccuSnapEnabled());
  EXPECT_TRUE(plat::cad::AutoLocateEnabled());
}

}  // namespace
