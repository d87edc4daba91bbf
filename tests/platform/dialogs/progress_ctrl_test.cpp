// The progress bar: range, clamped positions, steps and the wrap past the top.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/progress_ctrl.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/one_control_dialog.h"

namespace {

// Each test gets a smooth progress bar as the only control of a fresh dialog.
class ProgressCtrlTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    gridora::testing::MakeOneControlDialog(dialog_, bar_, PROGRESS_CLASS, PBS_SMOOTH);
  }
  CDialog dialog_;
  CProgressCtrl bar_;
};

// The steps run in order on one bar, each starting from the state the previous one left; answer is
// what the call returns, position is GetPos afterwards.
TEST_F(ProgressCtrlTest, OperationsAnswerThePreviousValueAndKeepThePositionInRange) {
  struct Step {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to.
    int (*apply)(CProgressCtrl&);
    int answer;
    int position;
  };
  // Traced: after the range 0-6 and a step of 1, StepIt goes from 0 to 1 and answers 0; from 6 a
  // step past the top lands at 1; SetPos clamps 40 to 6 and -3 to 0; narrowing to 2-4 pulls 6 down
  // to 4.
  const Step steps[] = {
      {"range 0-6 keeps 0", [](CProgressCtrl& b) { b.SetRange32(0, 6); return b.GetPos(); }, 0, 0},
      {"step 1 answers the old step 10", [](CProgressCtrl& b) { return b.SetStep(1); }, 10, 0},
      {"step it", [](CProgressCtrl& b) { return b.StepIt(); }, 0, 1},
      {"set 5", [](CProgressCtrl& b) { return b.SetPos(5); }, 1, 5},
      {"step to the top", [](CProgressCtrl& b) { return b.StepIt(); }, 5, 6},
      {"past the top starts over", [](CProgressCtrl& b) { return b.StepIt(); }, 6, 1},
      {"above the range is held at the top", [](CProgressCtrl& b) { return b.SetPos(40); }, 1, 6},
      {"below the range is held at the bottom", [](CProgressCtrl& b) { return b.SetPos(-3); }, 6, 0},
      {"a narrower range pulls the position in",
       [](CProgressCtrl& b) { b.SetPos(6); b.SetRange32(2, 4); return b.GetPos(); }, 4, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.apply(bar_), step.answer);
    EXPECT_EQ(bar_.GetPos(), step.position);
  }
  int low = 0, high = 0;
  bar_.GetRange(low, high);
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 4);
}

}  // namespace

namespace {

// SetMarquee with an interval of 0 keeps the 30 already set, and stopping reads back 0 whatever
// interval is passed.
TEST_F(ProgressCtrlTest, MarqueeRunsAtItsIntervalUntilStopped) {
  EXPECT_EQ(plat::ProgressMarqueeInterval(bar_.GetSafeHwnd()), 0u);
  EXPECT_TRUE(bar_.SetMarquee(TRUE, 30));
  EXPECT_EQ(plat::ProgressMarqueeInterval(bar_.GetSafeHwnd()), 30u);
  EXPECT_TRUE(bar_.SetMarquee(TRUE, 0));  // 0: the control's own interval
  EXPECT_EQ(plat::ProgressMarqueeInterval(bar_.GetSafeHwnd()), 30u);
  EXPECT_TRUE(bar_.SetMarquee(FALSE, 50));
  EXPECT_EQ(plat::ProgressMarqueeInterval(bar_.GetSafeHwnd()), 0u);
  EXPECT_EQ(bar_.GetPos(), 0);  // the marquee leaves the position alone
}

}  // namespace
