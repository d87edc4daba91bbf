/*
 * Tests string linkages and XAttributes on a cell element. The fixture creates a fresh cell named
 * Cell_Gridora before each test. The linkage tests edit that cell directly or add it to the model
 * and read it back. The XAttribute test adds it, finds its ElementRef by ID and changes records
 * through EditElemHandle, whose scheduled writes and deletes take effect only at ReplaceInModel.
 */
#include "platform/cad/linkages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/xattributes.h"
#include "tests/support/machine_fixture.h"

namespace {

class LinkageTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ASSERT_EQ(mdlCell_create(&cell_, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
  }
  MSElement cell_;
};

TEST_F(LinkageTest, LinkagesKeepTheirOrderThroughTheModel) {
  const std::pair<UInt16, std::u16string> written[] = {
      {2, u"$A$1:$C$4"}, {5, u"Sheet1"}, {3, u"2026-12-14"}, {4, u"C:\\book.xlsx"}, {2, u"again"}};
  for (const auto& [key, text] : written)
    ASSERT_EQ(mdlLinkage_appendStringLinkage(&cell_, key, text.c_str()), SUCCESS);
  const UInt32 pos = mdlElement_add(&cell_);
  MSElement read;
  ASSERT_EQ(mdlElement_read(&read, nullptr, pos), SUCCESS);
  for (int i = 0; i < 5; ++i) {
    UInt16 key = 0;
    MSWChar text[512];
    // Index i returns the i-th linkage in append order, kept through adding and reading the
    // element.
    ASSERT_EQ(mdlLinkage_extractStringLinkageByIndex(&key, text, 511, &read, i), SUCCESS);
    EXPECT_EQ(key, written[i].first);
    EXPECT_EQ(std::u16string(text), written[i].second);
  }
  UInt16 key = 0xBEEF;
  MSWChar text[4] = {u'x', 0};
  // Index 5 is one past the last of the five linkages, so the call fails without touching the key
  // or the text.
  EXPECT_EQ(mdlLinkage_extractStringLinkageByIndex(&key, text, 3, &read, 5), ERROR);
  EXPECT_EQ(key, 0xBEEF);
  EXPECT_EQ(text[0], u'x');

  MSWChar named[16];
  // Key 2 with occurrence 1 skips the first linkage of that key and returns the fifth one, again.
  ASSERT_EQ(mdlLinkage_extractNamedStringLinkageByIndex(named, 15, &read, 2, 1), SUCCESS);
  EXPECT_EQ(std::u16string(named), u"again");
  EXPECT_EQ(mdlLinkage_extractNamedStringLinkageByIndex(named, 15, &read, 7, 0), ERROR);
}

TEST_F(LinkageTest, ReadsAreCutToTheMaximumWithACanaryKept) {
  const std::u16string longText(600, u'w');
  mdlLinkage_appendStringLinkage(&cell_, 87, longText.c_str());
  mdlLinkage_appendStringLinkage(&cell_, 88, u"ab\U0001F600");  // ends in a surrogate pair
  MSWChar buffer[513];
  buffer[512] = u'#';
  // With a maximum of 511 the text is cut to 511 characters plus a terminator at index 511, so the
  // canary at 512 must survive.
  ASSERT_EQ(mdlLinkage_extractStringLinkageByIndex(nullptr, buffer, 511, &cell_, 0), SUCCESS);
  EXPECT_EQ(std::u16string(buffer), longText.substr(0, 511));
  EXPECT_EQ(buffer[512], u'#');
  // A maximum of 3 would take the first half of the surrogate pair as the third unit, so the copy
  // stops after ab.
  ASSERT_EQ(mdlLinkage_extractNamedStringLinkageByIndex(buffer, 3, &cell_, 88, 0), SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"ab");  // never half a pair
}

TEST_F(LinkageTest, SetReplacesInPlaceAndDeleteRemovesOne) {
  mdlLinkage_appendStringLinkage(&cell_, 4, u"old");
  mdlLinkage_appendStringLinkage(&cell_, 5, u"sheet");
  // Setting key 4 replaces its text in place at index 0; setting key 2, which is absent, appends a
  // new linkage.
  ASSERT_EQ(mdlLinkage_setStringLinkage(&cell_, 4, u"new"), SUCCESS);
  ASSERT_EQ(mdlLinkage_setStringLinkage(&cell_, 2, u"range"), SUCCESS);
  ASSERT_EQ(mdlLinkage_deleteStringLinkage(&cell_, 5, 0), SUCCESS);
  EXPECT_EQ(mdlLinkage_deleteStringLinkage(&cell_, 5, 0), ERROR);
  ASSERT_EQ(mdlLinkage_numStringLinkages(&cell_), 2);
  EXPECT_EQ(cell_.stringLinkages[0], (StringLinkage{4, u"new"}));
  EXPECT_EQ(cell_.stringLinkages[1], (StringLinkage{2, u"range"}));
}

TEST_F(LinkageTest, XAttributesAreWrittenReplacedAndDeletedThroughTheModel) {
  const UInt32 pos = mdlElement_add(&cell_);
  ElementRef ref = dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cell_.elementId);
  ASSERT_NE(ref, nullptr);
  const XAttributeHandlerId handler(3900, 0);
  XAttributeHandle missing(ref, handler, 0);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.GetSize(), 0u);
  EXPECT_EQ(missing.PeekData(), nullptr);

  std::vector<std::uint8_t> record(2088, 0x11);
  EditElemHandle edit(ref, nullptr);
  ASSERT_EQ(edit.ScheduleWriteXAttribute(handler, 0, UInt32(record.size()), record.data()), SUCCESS);
  EXPECT_FALSE(XAttributeHandle(ref, handler, 0).IsValid());  // scheduled, not yet written
  ASSERT_EQ(edit.ReplaceInModel(ref), SUCCESS);
  XAttributeHandle written(ref, handler, 0);
  ASSERT_TRUE(written.IsValid());
  ASSERT_EQ(written.GetSize(), 2088u);
  EXPECT_EQ(std::memcmp(written.PeekData(), record.data(), record.size()), 0);
  // A handler ID that differs only in its second value does not find the record.
  EXPECT_FALSE(XAttributeHandle(ref, XAttributeHandlerId(3900, 1), 0).IsValid());

  record.assign(10, 0x22);
  EditElemHandle again(ref, nullptr);
  again.ScheduleWriteXAttribute(handler, 0, 10, record.data());
  // A record of zero bytes with no data still counts as a valid record at ID 1, and the replace is
  // logged as a Modify.
  again.ScheduleWriteXAttribute(handler, 1, 0, nullptr);
  ASSERT_EQ(again.ReplaceInModel(ref), SUCCESS);
  EXPECT_EQ(XAttributeHandle(ref, handler, 0).GetSize(), 10u);
  EXPECT_TRUE(XAttributeHandle(ref, handler, 1).IsValid());
  EXPECT_EQ(plat::cad::UndoLog().back().action, plat::cad::UndoAction::Modify);

  EditElemHandle remove(ref, nullptr);
  remove.ScheduleDeleteXAttribute(handler, 0);
  ASSERT_EQ(remove.ReplaceInModel(ref), SUCCESS);
  EXPECT_FALSE(XAttributeHandle(ref, handler, 0).IsValid());

  // Deleting the element takes its remaining XAttributes with it, and an edit handle on the old
  // ref is no longer valid.
  ASSERT_EQ(mdlElement_undoableDelete(nullptr, pos, FALSE), SUCCESS);
  EXPECT_FALSE(XAttributeHandle(ref, handler, 1).IsValid());
  EXPECT_FALSE(EditElemHandle(ref, nullptr).IsValid());
}

}  // namespace
