// Text files: the line ends text mode writes and drops, and the file
// exceptions of failures.
#include "platform/win/stdio_file.h"

#include <gtest/gtest.h>

#include "platform/win/files.h"
#include "tests/support/machine_fixture.h"

namespace {

using StdioFileTest = gridora::testing::MachineTest;

constexpr const char* kPath = "C:\\list.txt";

// Reads the raw bytes through the platform loader, which bypasses any line-end translation in the
// stdio layer.
std::string FileBytes(const char* path) {
  const std::vector<BYTE> bytes = plat::LoadFile(path);
  return {bytes.begin(), bytes.end()};
}

// Collects lines until ReadString returns false, in the given mode. The file closes when it leaves
// scope.
std::vector<std::string> FileLines(const char* path, UINT type) {
  CStdioFile file(path, CFile::modeRead | type);
  std::vector<std::string> lines;
  for (std::string line; file.ReadString(line);) lines.push_back(line);
  return lines;
}

// On a text read each CR LF becomes a single '\n' before the split, so "first\r\r\n" yields
// "first\r". A binary read splits at '\n' and keeps every '\r'. A final line with no line end
// still comes back as a line.
TEST_F(StdioFileTest, TextModeWritesCrLfAndReadsLinesWithoutIt) {
  {
    CStdioFile file(kPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString("first\r\n");  // a CR LF already in the text gains a CR
    file.WriteString("second\nlast");
    file.Close();
  }
  EXPECT_EQ(FileBytes(kPath), "first\r\r\nsecond\r\nlast");
  EXPECT_EQ(FileLines(kPath, CFile::typeText), (std::vector<std::string>{"first\r", "second", "last"}));
  EXPECT_EQ(FileLines(kPath, CFile::typeBinary), (std::vector<std::string>{"first\r\r", "second\r", "last"}));
}

// The 10000-character line must come back as one string. An empty line between two '\n' comes back
// as an empty string. A binary write adds no '\r'.
TEST_F(StdioFileTest, BinaryModeKeepsBytesAndLongLinesCrossTheBuffer) {
  const std::string longLine(10000, 'x');
  {
    CStdioFile file(kPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString((longLine + "\n\nend\n").c_str());
  }
  EXPECT_EQ(FileBytes(kPath), longLine + "\n\nend\n");
  EXPECT_EQ(FileLines(kPath, CFile::typeText), (std::vector<std::string>{longLine, "", "end"}));
}

// When modeCreate opens an existing file, modeNoTruncate keeps its content. Without it the file is
// emptied, even though nothing is written.
TEST_F(StdioFileTest, CreateEmptiesAnOldFileUnlessNoTruncate) {
  const char old[] = "old\r\n";
  // Subtracting 1 leaves out the array's terminating zero.
  ASSERT_TRUE(plat::WriteWholeFile(kPath, old, sizeof old - 1));
  { CStdioFile file(kPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead); }
  EXPECT_EQ(FileBytes(kPath), "old\r\n");
  { CStdioFile file(kPath, CFile::modeCreate | CFile::modeWrite); }
  EXPECT_EQ(FileBytes(kPath), "");
}

// Each failure is checked two ways. Open with an exception object returns FALSE and fills in the
// cause, the Win32 code and the file name. The constructor throws a CFileException with the same
// cause.
TEST_F(StdioFileTest, FailuresAreFileExceptionsWithTheWin32Code) {
  struct Case {
    const char* path;
    UINT flags;
    int cause;
    LONG osError;
  };
  const Case cases[] = {
      {"C:\\missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"C:\\NoFolder\\list.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
       ERROR_PATH_NOT_FOUND},
      {"C:\\", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CStdioFile file;
    // Starting from none and 0 ensures that the checked values come from the failed Open.
    CFileException error(CFileException::none, 0, "");
    EXPECT_FALSE(file.Open(c.path, c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.osError);
    EXPECT_EQ(error.m_strFileName, c.path);
    try {
      CStdioFile thrown(c.path, c.flags);
      ADD_FAILURE() << "opened";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
  }
}

// A forced ERROR_DISK_FULL makes WriteString throw diskFull with the Win32 code and the path. The
// failure is cleared afterwards, so the read that follows can fail only because of the open mode.
TEST_F(StdioFileTest, AFullDiskFailsTheWrite) {
  CStdioFile file(kPath, CFile::modeCreate | CFile::modeWrite);
  plat::SetFileWriteFailure(ERROR_DISK_FULL);
  try {
    file.WriteString("line\n");
    ADD_FAILURE() << "written";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    EXPECT_EQ(e.m_lOsError, static_cast<LONG>(ERROR_DISK_FULL));
    EXPECT_EQ(e.m_strFileName, kPath);
  }
  plat::SetFileWriteFailure(ERROR_SUCCESS);
  std::string line;
  EXPECT_THROW(file.ReadString(line), CFileException);  // opened for writing only
}

}  // namespace
