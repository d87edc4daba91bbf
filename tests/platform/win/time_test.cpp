/*
 * Checks the machine's clock and the date-time value type. A fixed clock with a set UTC offset
 * feeds the local, system and current-time calls, and file times convert between UTC and local.
 * Values are validated by calendar range, and formatting and parsing follow the user date and time
 * patterns set on the machine. Resetting the machine clears the offset and lets the clock run
 * again.
 */
#include "platform/win/time.h"

#include <gtest/gtest.h>

#include "platform/win/ole_date_time.h"
#include "tests/support/machine_fixture.h"

namespace {

using TimeTest = gridora::testing::MachineTest;

// Fills in only the given fields; the day of week and the milliseconds are left uninitialized.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME time;
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  return time;
}

TEST_F(TimeTest, FixedClockAndTimeZone) {
  // With a 60-minute offset, local 10:30 corresponds to UTC 9:30, which is what the following
  // checks expect.
  plat::SetUtcOffsetMinutes(60);
  plat::SetFixedTime(Time(2026, 12, 14, 10, 30, 5));
  SYSTEMTIME local, utc;
  GetLocalTime(&local);
  GetSystemTime(&utc);
  EXPECT_EQ(local.wHour, 10);
  EXPECT_EQ(local.wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(utc.wHour, 9);
  EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2026, 12, 14, 10, 30, 5));

  // A file time is UTC; as a date-time value it is local.
  FILETIME file;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &file));
  // Converting the UTC file time to a date-time value gives local hour 10, not UTC hour 9, so the
  // conversion applies the offset.
  EXPECT_EQ(COleDateTime(file), COleDateTime(2026, 12, 14, 10, 30, 5));
  FILETIME local_file;
  ASSERT_TRUE(FileTimeToLocalFileTime(&file, &local_file));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&local_file, &back));
  EXPECT_EQ(back.wHour, 10);

  // February 29 in a non-leap year is rejected by the conversion.
  SYSTEMTIME bad = Time(2026, 2, 29, 0, 0, 0);
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &file));

  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_EQ(plat::UtcOffsetMinutes(), 0);
  GetLocalTime(&local);
  // After the reset the fixed time no longer holds, so the local time must differ from the value
  // set earlier.
  EXPECT_NE(COleDateTime(local), COleDateTime(2026, 12, 14, 10, 30, 5));  // the clock runs again
}

// Years 100 through 9999 are valid. An invalid value reports year -1. A serial number as large as
// 1e7 is out of range and formats as invalid text.
TEST_F(TimeTest, ValidAndInvalidValues) {
  struct Case { int year, month, day, hour, minute, second; bool valid; };
  const Case cases[] = {
      {2026, 12, 14, 23, 59, 59, true},
      {2024, 2, 29, 0, 0, 0, true},
      {100, 1, 1, 0, 0, 0, true},
      {9999, 12, 31, 0, 0, 0, true},
      {2026, 2, 29, 0, 0, 0, false},
      {2026, 13, 1, 0, 0, 0, false},
      {2026, 1, 1, 24, 0, 0, false},
      {99, 12, 31, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    COleDateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(value.GetStatus() == COleDateTime::valid, c.valid) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(value.GetYear(), c.valid ? c.year : -1);
  }
  EXPECT_EQ(COleDateTime(1e7).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(1e7).Format(), "Invalid DateTime");
  // Before day 0 the fraction still counts forward: -1.25 is 1899-12-29 06:00.
  const COleDateTime before(-1.25);
  EXPECT_EQ(before.GetDay(), 29);
  EXPECT_EQ(before.GetHour(), 6);
  EXPECT_GT(COleDateTime(-1.75), before);  // 18:00 of the same day: later, though the number is smaller
}

// Format() without a pattern follows the user patterns set for each case. The explicit patterns
// afterwards use strftime-style codes, where %#d drops the leading zero and %j is the day of the
// year, here 31 + 28 + 4 = 063.
TEST_F(TimeTest, FormatsInTheUsersFormats) {
  struct Case { const char* date; const char* time; COleDateTime value; const char* text; };
  const Case cases[] = {
      {"M/d/yyyy", "h:mm:ss tt", COleDateTime(2026, 3, 4, 15, 6, 7), "3/4/2026 3:06:07 PM"},
      {"M/d/yyyy", "h:mm:ss tt", COleDateTime(2026, 3, 4, 0, 0, 0), "3/4/2026"},  // midnight: date alone
      {"M/d/yyyy", "h:mm:ss tt", COleDateTime(1899, 12, 30, 0, 30, 0), "12:30:00 AM"},  // day 0: time alone
      {"dd.MM.yyyy", "HH:mm:ss", COleDateTime(2026, 3, 4, 15, 6, 7), "04.03.2026 15:06:07"},
      {"yyyy-MM-dd", "HH:mm", COleDateTime(2026, 12, 24, 9, 5, 0), "2026-12-24 09:05"},
      {"dddd, MMMM d 'of' yy", "H'h'", COleDateTime(2026, 12, 14, 8, 0, 1), "Monday, December 14 of 26 8h"},
  };
  for (const auto& c : cases) {
    plat::SetUserDateTimeFormat(c.date, c.time);
    EXPECT_EQ(c.value.Format(), c.text);
  }
  const COleDateTime value(2026, 3, 4, 15, 6, 7);
  EXPECT_EQ(value.Format("%Y-%m-%d %H:%M:%S"), "2026-03-04 15:06:07");
  EXPECT_EQ(value.Format("%#d/%#m %I%p %A %b %j %%"), "4/3 03PM Wednesday Mar 063 %");
}

// Each value, formatted under each pattern pair, must parse back to the same value. Seconds are
// zero because "H:mm" drops them. The years stay inside the two-digit window, so 99 parses back to
// 1999.
TEST_F(TimeTest, ParsesWhatItFormats) {
  struct Format { const char* date; const char* time; };
  const Format formats[] = {{"M/d/yyyy", "h:mm:ss tt"}, {"dd.MM.yyyy", "HH:mm:ss"}, {"d/M/yy", "H:mm"}};
  const COleDateTime values[] = {COleDateTime(2026, 3, 4, 15, 6, 0), COleDateTime(2026, 11, 30, 0, 0, 0),
                                 COleDateTime(1999, 1, 31, 12, 59, 0)};
  for (const auto& format : formats) {
    plat::SetUserDateTimeFormat(format.date, format.time);
    for (const auto& value : values) {
      COleDateTime parsed;
      EXPECT_TRUE(parsed.ParseDateTime(value.Format().c_str())) << value.Format();
      EXPECT_EQ(parsed, value) << value.Format() << " in " << format.date;
    }
  }
}

TEST_F(TimeTest, ParseAcceptsCommonFormsAndRejectsOthers) {
  // The fixed clock supplies the year when the text gives only the month and day.
  plat::SetFixedTime(Time(2026, 6, 1, 0, 0, 0));
  struct Case { const char* text; COleDateTime expected; };
  // Two-digit years up to 29 map to 20xx and from 30 on to 19xx. A time alone lands on day 0.
  const Case accepted[] = {
      {"12/14/2026", COleDateTime(2026, 12, 14, 0, 0, 0)},
      {"2026-12-14 08:09:10", COleDateTime(2026, 12, 14, 8, 9, 10)},
      {"Dec 14, 2026 3 PM", COleDateTime(2026, 12, 14, 15, 0, 0)},
      {"12/14", COleDateTime(2026, 12, 14, 0, 0, 0)},    // this year
      {"1/2/29", COleDateTime(2029, 1, 2, 0, 0, 0)},     // two-digit years
      {"1/2/30", COleDateTime(1930, 1, 2, 0, 0, 0)},
      {"12:00:00 AM", COleDateTime(1899, 12, 30, 0, 0, 0)},
      {"12:30 PM", COleDateTime(1899, 12, 30, 12, 30, 0)},
  };
  for (const auto& c : accepted) {
    COleDateTime value;
    EXPECT_TRUE(value.ParseDateTime(c.text)) << c.text;
    EXPECT_EQ(value, c.expected) << c.text << " gave " << value.Format("%Y-%m-%d %H:%M:%S");
  }
  const char* rejectedTexts[] = {"", "hello", "2/30/2026", "13/1/2026", "1/2/3/4", "25:00", "12/14/2026 10:00 xx",
                            "1;2;2026"};
  // Each rejected text must leave the value invalid with m_dt set to 0, even though the value
  // started valid.
  for (const char* text : rejectedTexts) {
    COleDateTime value(2026, 1, 1, 0, 0, 0);
    EXPECT_FALSE(value.ParseDateTime(text)) << text;
    EXPECT_EQ(value.GetStatus(), COleDateTime::invalid) << text;
    EXPECT_EQ(value.m_dt, 0.0);
  }
  COleDateTime dateOnly;
  // VAR_DATEVALUEONLY drops the time part of the parsed text.
  EXPECT_TRUE(dateOnly.ParseDateTime("12/14/2026 10:00:00 AM", VAR_DATEVALUEONLY));
  EXPECT_EQ(dateOnly, COleDateTime(2026, 12, 14, 0, 0, 0));
}

// Values order by their time. An invalid status makes a value unequal to a default-constructed
// one.
TEST_F(TimeTest, ComparisonsOrderByTime) {
  const COleDateTime early(2026, 1, 1, 0, 0, 0), late(2026, 1, 1, 0, 0, 1);
  EXPECT_LT(early, late);
  EXPECT_GT(late, early);
  EXPECT_LE(early, early);
  EXPECT_NE(early, late);
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  EXPECT_NE(invalid, COleDateTime());
}

}  // namespace
