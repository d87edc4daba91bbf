// The selection set, highlighting and undo groups.
#include "platform/cad/selection.h"

#include <gtest/gtest.h>

#include "platform/cad/commands.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/input.h"
#include "platform/cad/levels.h"
#include "platform/cad/locate.h"
#include "platform/cad/undo_groups.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"

namespace {

// Builds a one-unit line on the x axis from x to x + 1 and adds it to the active model, returning
// the position mdlElement_add gives it. EXPECT_EQ is used instead of ASSERT_EQ because gtest's
// ASSERT macros only compile in functions returning void.
UInt32 AddLine(double x) {
  DPoint3d points[2] = {{x, 0, 0}, {x + 1, 0, 0}};
  MSElement line;
  EXPECT_EQ(mdlLine_create(&line, nullptr, points), SUCCESS);
  return mdlElement_add(&line);
}

class SelectionTest : public gridora::testing::MachineTest {};

// Selection keeps insertion order: b, selected first, reads at index 0. A null model and the
// active model name the same entry, so re-selecting a leaves the count at 2.
TEST_F(SelectionTest, GetElementGivesReferenceAndModelAndRefusesBadIndexes) {
  UInt32 a = AddLine(0), b = AddLine(5);
  EXPECT_FALSE(mdlSelect_isActive());
  ASSERT_TRUE(plat::cad::SelectElement(b, nullptr));
  ASSERT_TRUE(plat::cad::SelectElement(a, mdlModelRef_getActive()));
  EXPECT_TRUE(plat::cad::SelectElement(a, nullptr));  // already in: kept once
  // Only two lines exist, so a + 10 is a position with no element and is refused.
  EXPECT_FALSE(plat::cad::SelectElement(a + 10, nullptr));
  EXPECT_TRUE(mdlSelect_isActive());
  ASSERT_EQ(mdlSelect_numSelected(), 2);
  for (int index : {0, 1}) {
    ElementRef ref = nullptr;
    DgnModelRefP model = nullptr;
    ASSERT_EQ(mdlSelect_getElement(index, &ref, &model), SUCCESS);
    EXPECT_EQ(elementRef_getFilePos(ref), index == 0 ? b : a);
    EXPECT_EQ(model, mdlModelRef_getActive());
  }
  // Index 2 is one past the end; each bad index fails and leaves both outputs at their preset
  // nullptr.
  for (int bad : {-1, 2, 100}) {
    ElementRef ref = nullptr;
    DgnModelRefP model = nullptr;
    EXPECT_NE(mdlSelect_getElement(bad, &ref, &model), SUCCESS) << bad;
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(model, nullptr);
  }
  EXPECT_EQ(mdlSelect_freeAll(), SUCCESS);
  EXPECT_FALSE(mdlSelect_isActive());
}

// Deleting a selected element drops it at once. Opening another design file empties the set even
// though the new lines take the same positions as a and b.
TEST_F(SelectionTest, DeletedElementsAndElementsOfAnotherFileLeaveTheSet) {
  UInt32 a = AddLine(0), b = AddLine(5);
  ASSERT_EQ(mdlSelect_allElements(), SUCCESS);
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, a, FALSE), SUCCESS);
  EXPECT_EQ(plat::cad::SelectedElements(),
            (std::vector<std::pair<UInt32, DgnModelRefP>>{{b, mdlModelRef_getActive()}}));
  // Not an element of the level library; another design file replaces the model.
  EXPECT_FALSE(plat::cad::SelectElement(b, mdlLevelLibrary_getModelRefEx(nullptr)));
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  AddLine(0);
  AddLine(5);  // same position as b, in another model
  EXPECT_EQ(mdlSelect_numSelected(), 0);
}

TEST_F(SelectionTest, AnElementOfTheLevelLibraryIsSelectedWithItsModel) {
  const UInt32 active = AddLine(0);
  DgnModelRefP library = mdlLevelLibrary_getModelRefEx(nullptr);
  DPoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
  MSElement line;
  ASSERT_EQ(mdlLine_create(&line, nullptr, points), SUCCESS);
  const UInt32 other = plat::cad::AddElementToModel(library, &line);
  // Positions are counted per model, so the library line gets the same number as the active one
  // and only the model pointer tells them apart.
  ASSERT_EQ(other, active);  // the same position in another model
  ASSERT_TRUE(plat::cad::SelectElement(other, library));
  ElementRef ref = nullptr;
  DgnModelRefP model = nullptr;
  ASSERT_EQ(mdlSelect_getElement(0, &ref, &model), SUCCESS);
  EXPECT_EQ(model, library);
  // The element ID is compared because the position alone would also match the active model's
  // line.
  EXPECT_EQ(elementRef_getElemID(ref), line.elementId);
  EXPECT_TRUE(plat::cad::HighlightedElements().empty());  // only the active model's are lit
}

// The set is read by index once per element, so it must notice every way an
// element goes (or comes back) between two reads.
TEST_F(SelectionTest, ReadsAfterDeletionsAndUndoSeeOnlyLiveElements) {
  using Selected = std::vector<std::pair<UInt32, DgnModelRefP>>;
  DgnModelRefP model = mdlModelRef_getActive();
  // Each OpenUndoGroup starts the group that later changes join: first a's add, then the adds of b
  // and c, then b's deletion. Each UndoLastGroup reverts the newest group.
  plat::cad::OpenUndoGroup();
  UInt32 a = AddLine(0);
  plat::cad::OpenUndoGroup();
  UInt32 b = AddLine(5), c = AddLine(10);
  ASSERT_EQ(mdlSelect_allElements(), SUCCESS);
  ASSERT_EQ(mdlSelect_numSelected(), 3);
  plat::cad::OpenUndoGroup();
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, b, FALSE), SUCCESS);
  // The count drops right after the deletion, before any read by index.
  EXPECT_EQ(mdlSelect_numSelected(), 2);
  ASSERT_EQ(plat::cad::UndoLastGroup(), SUCCESS);  // b is back, not in the set
  EXPECT_EQ(plat::cad::SelectedElements(), (Selected{{a, model}, {c, model}}));
  ASSERT_EQ(mdlSelect_allElements(), SUCCESS);  // takes b, keeps a and c once
  EXPECT_EQ(plat::cad::SelectedElements(), (Selected{{a, model}, {c, model}, {b, model}}));
  ASSERT_EQ(plat::cad::UndoLastGroup(), SUCCESS);  // the adds of b and c
  ElementRef ref = nullptr;
  // The model output may be nullptr when only the reference is wanted.
  ASSERT_EQ(mdlSelect_getElement(0, &ref, nullptr), SUCCESS);
  EXPECT_EQ(elementRef_getFilePos(ref), a);
  // With the adds of b and c undone, only a is left, so index 1 is past the end.
  EXPECT_NE(mdlSelect_getElement(1, &ref, nullptr), SUCCESS);
}

TEST_F(SelectionTest, SelectAllCanBeMadeToFail) {
  AddLine(0);
  // While this switch is on, select-all fails and leaves no selection; turning it off makes
  // select-all work again.
  plat::cad::SetSelectAllFails(true);
  EXPECT_NE(mdlSelect_allElements(), SUCCESS);
  EXPECT_FALSE(mdlSelect_isActive());
  plat::cad::SetSelectAllFails(false);
  EXPECT_EQ(mdlSelect_allElements(), SUCCESS);
  EXPECT_EQ(mdlSelect_numSelected(), 1);
}

// Locate filter and data-point handler that accept every candidate and point by returning 1.
int AcceptAll(UInt32, DgnModelRefStruct*) { return 1; }
int Accept(const DPoint3d*, int) { return 1; }

TEST_F(SelectionTest, LocatedAndSelectedElementsAreHighlighted) {
  UInt32 a = AddLine(0), b = AddLine(5);
  plat::cad::SelectElement(a, nullptr);
  mdlState_startModifyCommand(nullptr, Accept);
  mdlLocate_setFunction(LOCATE_FILTER, AcceptAll);
  // 55000 is 5.5 in AddLine's coordinate (AddAndDelete divides by 10000), a point on b, which
  // spans 5 to 6.
  plat::cad::SendDataPoint({55000, 0, 0}, 0);
  // The located element is listed before the selected one.
  EXPECT_EQ(plat::cad::HighlightedElements(), (std::vector<UInt32>{b, a}));
  // Leaving the modify command drops b's locate highlight, but a stays lit because it is still
  // selected.
  mdlState_startDefaultCommand();
  EXPECT_EQ(plat::cad::HighlightedElements(), std::vector<UInt32>{a});
}

// A primitive command whose data point adds a line and deletes the oldest one.
int AddAndDelete(const DPoint3d* point, int) {
  AddLine(point->x / 10000);
  // front() is the oldest live position. The handler returns 1 only if the delete succeeded.
  return mdlElement_undoableDelete(nullptr, plat::cad::ElementPositions().front(), TRUE) ==
         SUCCESS;
}

TEST_F(SelectionTest, OneUndoGroupRevertsAnAddAndADeleteTogether) {
  UInt32 first = AddLine(0);
  mdlState_startPrimitive(AddAndDelete, nullptr, 0, 0);
  // 30000 / 10000 adds a line at x = 3; the same data point deletes first.
  plat::cad::SendDataPoint({30000, 0, 0}, 0);
  plat::cad::SendReset();  // an empty group
  ASSERT_EQ(plat::cad::ElementPositions(), std::vector<UInt32>{first + 1});
  // The reset's empty group is passed over: this undo reverts the data point's add and delete
  // together.
  EXPECT_EQ(plat::cad::UndoLastGroup(), SUCCESS);
  EXPECT_EQ(plat::cad::ElementPositions(), std::vector<UInt32>{first});
  EXPECT_EQ(plat::cad::UndoLastGroup(), SUCCESS);  // the add before any event
  EXPECT_TRUE(plat::cad::ElementPositions().empty());
  EXPECT_EQ(plat::cad::UndoLastGroup(), ERROR);
}

// Window procedure that adds one line for each WM_USER message and returns 0 for every message.
LRESULT AddOnMessage(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_USER) AddLine(0);
  return 0;
}

TEST_F(SelectionTest, EachPostedMessageIsItsOwnUndoGroup) {
  HWND window = plat::CreateProcWindow("Test", "Test", nullptr, AddOnMessage);
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 2; ++i) PostMessage(window, WM_USER, 0, 0);
  // PumpMessages returns the number of messages it dispatched, here the two posted ones.
  ASSERT_EQ(plat::PumpMessages(), 2);
  ASSERT_EQ(plat::cad::ElementPositions().size(), 2u);
  // One undo removes only the line added by the last message.
  EXPECT_EQ(plat::cad::UndoLastGroup(), SUCCESS);
  EXPECT_EQ(plat::cad::ElementPositions().size(), 1u);
}

}  // namespace
