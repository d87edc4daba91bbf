/*
 * Tests CFile::GetStatus and CTime against files on drive C whose modification time is set on the
 * host with utimensat. The fixture writes a five-byte file at a chosen UTC moment, and each time
 * test first sets the machine's UTC offset. The tests check that time is kept in whole seconds but
 * read out in local fields, and that a failed lookup leaves the status untouched. They also check
 * that folders have a status.
 */
#include "platform/win/file_status.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/win/files.h"
#include "platform/win/ole_date_time.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

class FileStatusTest : public gridora::testing::MachineTest {
 protected:
  // A file on drive C: modified at a UTC moment with a fraction of a second.
  void PutFile(const fs::path& relative, std::time_t modifiedUtc, long nanoseconds) {
    // Parent folders are made first so that nested relative paths can be written.
    fs::create_directories((DriveC() / relative).parent_path());
    std::ofstream(DriveC() / relative, std::ios::binary) << "12345";
    // Access and modification times are both set to the same moment.
    const timespec times[2] = {{modifiedUtc, nanoseconds}, {modifiedUtc, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, (DriveC() / relative).c_str(), times, 0), 0);
  }
  // timegm reads the fields as UTC, so the result does not depend on the host's own time zone.
  static std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return timegm(&fields);
  }
};

TEST_F(FileStatusTest, ModificationTimeIsLocalWholeSecondsAsADateTimeValue) {
  // A +60 minute offset makes 09:30:05 UTC read as 10:30:05 local.
  plat::SetUtcOffsetMinutes(60);
  PutFile("Books/Report.xlsx", Utc(2026, 12, 14, 9, 30, 5), 700000000);

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus("c:\\books\\REPORT.XLSX", status));  // case ignored
  // The 700000000 nanoseconds are dropped, so GetTime equals the whole-second value.
  EXPECT_EQ(status.m_mtime.GetTime(), Utc(2026, 12, 14, 9, 30, 5));  // fraction dropped
  EXPECT_EQ(status.m_mtime.GetHour(), 10);
  EXPECT_EQ(status.m_mtime.GetSecond(), 5);
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY, 0);

  // Both ways to a date-time value give the local moment a stored link keeps.
  const COleDateTime expected(2026, 12, 14, 10, 30, 5);
  EXPECT_EQ(COleDateTime(status.m_mtime.GetTime()), expected);
  SYSTEMTIME local;
  ASSERT_TRUE(status.m_mtime.GetAsSystemTime(local));
  EXPECT_EQ(COleDateTime(local), expected);
  EXPECT_EQ(CTime(2026, 12, 14, 10, 30, 5), status.m_mtime);
}

TEST_F(FileStatusTest, MissingPathGivesFalseAndLeavesTheStatus) {
  CFileStatus status;
  // Marker values that any write by a failing call would overwrite.
  status.m_size = 0xdeadbeef;
  status.m_szFullName = "marker";
  for (const char* path : {"C:\\Books\\none.xlsx", "C:\\no folder\\a.xlsx", "", "Q:\\a.xlsx"}) {
    EXPECT_FALSE(CFile::GetStatus(path, status)) << path;
    EXPECT_EQ(status.m_size, 0xdeadbeefu) << path;
    EXPECT_EQ(status.m_szFullName, "marker") << path;
  }
  EXPECT_FALSE(CFile::GetStatus(nullptr, status));
}

TEST_F(FileStatusTest, AFolderHasAStatus) {
  fs::create_directories(DriveC() / "Books");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus("C:\\Books", status));
  EXPECT_NE(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY, 0);
  EXPECT_EQ(status.m_szFullName, "C:\\Books");
}

TEST_F(FileStatusTest, TimeFieldsFollowTheMachineTimeZone) {
  // At -300 minutes, time 0 (1970-01-01 00:00 UTC) is 1969-12-31 19:00 local. Building a CTime
  // from those local fields gives 0 back.
  plat::SetUtcOffsetMinutes(-300);
  const CTime value(static_cast<std::time_t>(0));
  EXPECT_EQ(value.GetYear(), 1969);
  EXPECT_EQ(value.GetMonth(), 12);
  EXPECT_EQ(value.GetDay(), 31);
  EXPECT_EQ(value.GetHour(), 19);
  EXPECT_EQ(CTime(1969, 12, 31, 19, 0, 0).GetTime(), 0);
}

}  // namespace
