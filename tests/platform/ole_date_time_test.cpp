/*
 * Checks that a default COleDateTime holds zero and is valid, and that assigning a date value
 * stores it as valid while SetStatus can still change the status afterwards.
 */
#include "platform/com/ole_date_time.h"

#include <gtest/gtest.h>

namespace {

TEST(OleDateTimeTest, DefaultIsMidnightOfTheEpochAndValid) {
  const COleDateTime time;
  EXPECT_EQ(time.m_dt, 0.0);
  EXPECT_EQ(time.GetStatus(), COleDateTime::valid);
}

TEST(OleDateTimeTest, DateValueConvertsAsValidAndStatusIsKept) {
  COleDateTime time = 36526.75;  // 1 January 2000, 18:00
  EXPECT_EQ(time.m_dt, 36526.75);
  EXPECT_EQ(time.GetStatus(), COleDateTime::valid);
  time.SetStatus(COleDateTime::null);
  EXPECT_EQ(time.GetStatus(), COleDateTime::null);
  // The status constants are checked by number as well as by name.
  EXPECT_EQ(COleDateTime::error, -1);
  EXPECT_EQ(COleDateTime::invalid, 1);
}

}  // namespace
