// File exceptions report themselves with the class library's texts.
#include <gtest/gtest.h>

#include "platform/archive/archive.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace {

using FileExceptionTest = gridora::testing::MachineTest;

// ReportError shows one message box with the cause's text naming the file, and returns the box's
// result. An empty name reads "an unnamed file", and none shares the text of genericException.
TEST_F(FileExceptionTest, ReportErrorShowsTheCausesTextNamingTheFile) {
  struct Case {
    int cause;
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {CFileException::fileNotFound, "C:\\a.gfm", "C:\\a.gfm was not found."},
      {CFileException::badPath, "C:\\x\\a.gfm", "C:\\x\\a.gfm contains an invalid path."},
      {CFileException::accessDenied, "C:\\a.gfm", "Access to C:\\a.gfm was denied."},
      {CFileException::sharingViolation, "C:\\a.gfm", "A sharing violation occurred while accessing C:\\a.gfm."},
      {CFileException::diskFull, "C:\\a.gfm", "Disk full while accessing C:\\a.gfm."},
      {CFileException::endOfFile, "C:\\a.gfm", "An attempt was made to access C:\\a.gfm past its end."},
      {CFileException::hardIO, "", "A hardware I/O error was reported while accessing an unnamed file."},
      {CFileException::genericException, "C:\\a.gfm", "An unknown error occurred while accessing C:\\a.gfm."},
      {CFileException::none, "C:\\a.gfm", "An unknown error occurred while accessing C:\\a.gfm."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing first makes the count of one refer to this report alone.
    plat::ClearMessageBoxes();
    // The middle argument is the OS error code, zero here, and it does not appear in the text.
    const CFileException error(c.cause, 0, c.file);
    // The style flags given to ReportError are passed to the box unchanged.
    EXPECT_EQ(error.ReportError(MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(plat::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::MessageBoxes()[0].text, c.text);
    EXPECT_EQ(plat::MessageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
  }
}

// The third constructor argument is a detail for the log and does not appear in the box text.
// ReportError is called without arguments here, and still returns IDOK.
TEST_F(FileExceptionTest, AnArchiveExceptionReportsItsCauseNamingTheFile) {
  struct Case {
    int cause;
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {CArchiveException::endOfFile, "C:\\t.opt", "Attempted to read past the end of C:\\t.opt while loading."},
      {CArchiveException::badSchema, "C:\\t.opt", "C:\\t.opt contains an incorrect version of an object."},
      {CArchiveException::endOfFile, "", "Attempted to read past the end of an unnamed file while loading."},
      {CArchiveException::genericException, "C:\\t.opt", "An unexpected error occurred while accessing C:\\t.opt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plat::ClearMessageBoxes();
    const CArchiveException error(c.cause, c.file, "detail for the log");
    EXPECT_EQ(error.ReportError(), IDOK);
    ASSERT_EQ(plat::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::MessageBoxes()[0].text, c.text);
  }
}

}  // namespace
