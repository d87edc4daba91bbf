/*
 * Tests the Windows file calls against a host folder that serves as drive C. It covers how drive
 * letters become host paths and back, case-blind lookup, and full paths resolved against a current
 * directory. It also covers CreateFile dispositions, reads, writes and seeks, folder operations
 * and their error codes, and moves and copies. The whole-file helpers are tested with their
 * write-failure seam, along with special folders and system message texts. The Put and Get helpers
 * work on host paths directly, so test setup never goes through the calls under test.
 */
#include "platform/win/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/drives.h"
#include "platform/win/file_error.h"
#include "platform/win/format_message.h"
#include "platform/win/last_error.h"
#include "platform/win/shell_folders.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::kMarker;
namespace fs = std::filesystem;

class FilesTest : public gridora::testing::MachineTest {
 protected:
  // Writes the content straight to the host path, making parent folders first.
  void Put(const fs::path& relative, const std::string& content) {
    fs::create_directories((DriveC() / relative).parent_path());
    std::ofstream(DriveC() / relative, std::ios::binary) << content;
  }
  std::string Get(const fs::path& relative) {
    std::ifstream in(DriveC() / relative, std::ios::binary);
    // Reads the whole file. A missing file gives an empty string, because the stream fails at
    // once.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FilesTest, DrivesMapLikeWine) {
  std::string host;
  // C: maps below DriveC and Z: maps to the host root; the drive letter's case does not matter.
  ASSERT_TRUE(plat::HostPathFromWindows("C:\\a\\b.txt", host));
  EXPECT_EQ(host, (DriveC() / "a/b.txt").string());
  ASSERT_TRUE(plat::HostPathFromWindows("z:\\tmp\\x", host));
  EXPECT_EQ(host, "/tmp/x");
  ASSERT_TRUE(plat::HostPathFromWindows("Z:\\", host));
  EXPECT_EQ(host, "/");

  struct Case { const char* path; DWORD error; };
  // An unmapped drive and an empty path give ERROR_PATH_NOT_FOUND, and a UNC path gives
  // ERROR_BAD_NETPATH. The output is left as "unchanged" each time.
  const Case failures[] = {{"D:\\x", ERROR_PATH_NOT_FOUND}, {"\\\\srv\\share\\x", ERROR_BAD_NETPATH},
                           {"", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : failures) {
    host = "unchanged";
    SetLastError(kMarker);
    EXPECT_FALSE(plat::HostPathFromWindows(c.path, host)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_EQ(host, "unchanged");
  }
  // Going back, paths below DriveC become C: paths and any other host path becomes a Z: path, with
  // backslashes.
  EXPECT_EQ(plat::WindowsPathFromHost((DriveC() / "x/y.dgn").string()), "C:\\x\\y.dgn");
  EXPECT_EQ(plat::WindowsPathFromHost(DriveC().string()), "C:\\");
  EXPECT_EQ(plat::WindowsPathFromHost("/usr/lib"), "Z:\\usr\\lib");
}

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCase) {
  Put("Drawings/Plan.XLS", "data");
  std::string host;
  ASSERT_TRUE(plat::HostPathFromWindows("C:\\DRAWINGS\\plan.xls", host));
  EXPECT_EQ(host, (DriveC() / "Drawings/Plan.XLS").string());
  // Existing parts take their on-disk spelling ("drawings" becomes "Drawings"). The missing "New"
  // and "file.txt" are kept as written.
  ASSERT_TRUE(plat::HostPathFromWindows("C:\\drawings\\New\\file.txt", host));  // missing parts kept as written
  EXPECT_EQ(host, (DriveC() / "Drawings/New/file.txt").string());
  EXPECT_TRUE(PathFileExists("c:\\drawings\\PLAN.xls"));
}

TEST_F(FilesTest, FullPathAndCurrentDirectory) {
  fs::create_directories(DriveC() / "work/sub");
  ASSERT_TRUE(SetCurrentDirectory("C:\\Work"));
  char buffer[MAX_PATH];
  // The folder was made as "work", but the answer keeps the spelling given to SetCurrentDirectory.
  // Its 7 characters are counted without the terminator.
  EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), 7u);
  EXPECT_STREQ(buffer, "C:\\Work");
  // A 3-character buffer is too small, so the call returns 8: 7 characters plus the terminator.
  EXPECT_EQ(GetCurrentDirectory(3, buffer), 8u);  // too small: the size needed with the terminator

  struct Case { const char* in; const char* expected; };
  // From C:\Work, "..\f.txt" climbs to C:\f.txt and "\f.txt" roots on the current drive. "C:f.txt"
  // joins the current directory because C is the current drive. "Z:x" has no current directory
  // there, so it roots at Z:\. "D:\a\..\b" is normalized even though D is unmapped, and forward
  // slashes become backslashes with the trailing one kept.
  const Case cases[] = {
      {"sub\\f.txt", "C:\\Work\\sub\\f.txt"},
      {"..\\f.txt", "C:\\f.txt"},
      {".\\", "C:\\Work\\"},
      {"\\f.txt", "C:\\f.txt"},
      {"C:f.txt", "C:\\Work\\f.txt"},  // drive-relative on the current drive
      {"Z:x", "Z:\\x"},                // drive-relative on another drive
      {"D:\\a\\..\\b", "D:\\b"},
      {"C:/a/b/", "C:\\a\\b\\"},
  };
  for (const auto& c : cases) {
    char* filePart = nullptr;
    const DWORD length = GetFullPathName(c.in, sizeof buffer, buffer, &filePart);
    EXPECT_STREQ(buffer, c.expected) << c.in;
    // The returned length excludes the terminator.
    EXPECT_EQ(length, std::strlen(c.expected)) << c.in;
  }
  char* filePart = nullptr;
  GetFullPathName("sub\\f.txt", sizeof buffer, buffer, &filePart);
  // filePart points into the buffer at the last component.
  EXPECT_STREQ(filePart, "f.txt");

  struct Failure { const char* path; DWORD error; };
  // A missing last component gives ERROR_FILE_NOT_FOUND, and a missing parent gives
  // ERROR_PATH_NOT_FOUND.
  const Failure failures[] = {{"C:\\Missing", ERROR_FILE_NOT_FOUND}, {"C:\\Missing\\deeper", ERROR_PATH_NOT_FOUND}};
  for (const auto& f : failures) {
    SetLastError(kMarker);
    EXPECT_FALSE(SetCurrentDirectory(f.path));
    EXPECT_EQ(GetLastError(), f.error) << f.path;
  }
  GetCurrentDirectory(sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "C:\\Work");  // unchanged after failures
}

TEST_F(FilesTest, CreateFileDispositions) {
  Put("exists.bin", "old");
  struct Case { const char* path; DWORD disposition; bool opens; DWORD error; };
  // Cases run in order on the same files, so CREATE_ALWAYS truncates exists.bin before the later
  // cases open it. CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file yet set
  // ERROR_ALREADY_EXISTS. A drive root refuses with ERROR_ACCESS_DENIED, and a disposition of 0 is
  // invalid.
  const Case cases[] = {
      {"C:\\exists.bin", CREATE_NEW, false, ERROR_FILE_EXISTS},
      {"C:\\exists.bin", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {"C:\\exists.bin", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
      {"C:\\exists.bin", OPEN_EXISTING, true, ERROR_SUCCESS},
      {"C:\\new.bin", OPEN_ALWAYS, true, ERROR_SUCCESS},
      {"C:\\missing.bin", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
      {"C:\\nofolder\\x.bin", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
      {"C:\\", OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
      {"C:\\exists.bin", 0, false, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(kMarker);
    HANDLE file = CreateFile(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.path << " " << c.disposition;
    EXPECT_EQ(GetLastError(), c.error) << c.path << " " << c.disposition;
    // Each handle is closed at once, so the next case finds no open handle on the file.
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
  }
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
  HANDLE file = CreateFile("C:\\data.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = kMarker;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  char buffer[16];
  DWORD read = kMarker;
  SetLastError(kMarker);
  // A handle opened for writing only cannot read. The count is still set to 0 over the marker.
  EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // opened for writing only
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(read, 0u);
  ASSERT_TRUE(CloseHandle(file));
  // Closing a handle a second time gives ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Reopening through a different letter case finds the same file.
  file = CreateFile("C:\\DATA.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD high = kMarker;
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // at the end: TRUE, nothing read
  EXPECT_EQ(read, 0u);
  // Moving 20 back from the end of an 11-byte file lands at -9, before the start. That gives
  // INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);  // position kept by the failed seek
  FILETIME written_at{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written_at));
  EXPECT_NE(FileTimeToUInt64(written_at), 0u);
  CloseHandle(file);
}

TEST_F(FilesTest, FolderOperationsGiveTheDocumentedCodes) {
  // The steps depend on each other and run in order: make the folder, put a file in it, then
  // delete and remove. The error code is checked only for steps expected to fail.
  struct Step { const char* what; BOOL (*run)(); BOOL result; DWORD error; };
  const Step steps[] = {
      {"create", [] { return CreateDirectory("C:\\Folder", nullptr); }, TRUE, kMarker},
      {"create again", [] { return CreateDirectory("C:\\folder", nullptr); }, FALSE, ERROR_ALREADY_EXISTS},
      {"create without parent", [] { return CreateDirectory("C:\\none\\x", nullptr); }, FALSE, ERROR_PATH_NOT_FOUND},
      {"create on unmapped drive", [] { return CreateDirectory("Q:\\x", nullptr); }, FALSE, ERROR_PATH_NOT_FOUND},
      {"file inside", [] { return plat::WriteWholeFile("C:\\Folder\\f.txt", "x", 1) ? TRUE : FALSE; }, TRUE,
       ERROR_SUCCESS},
      {"remove non-empty", [] { return RemoveDirectory("C:\\Folder"); }, FALSE, ERROR_DIR_NOT_EMPTY},
      {"delete a folder as a file", [] { return DeleteFile("C:\\Folder"); }, FALSE, ERROR_ACCESS_DENIED},
      {"delete file", [] { return DeleteFile("C:\\FOLDER\\F.TXT"); }, TRUE, ERROR_SUCCESS},
      {"delete again", [] { return DeleteFile("C:\\Folder\\f.txt"); }, FALSE, ERROR_FILE_NOT_FOUND},
      {"delete in missing folder", [] { return DeleteFile("C:\\none\\f.txt"); }, FALSE, ERROR_PATH_NOT_FOUND},
      {"remove empty", [] { return RemoveDirectory("C:\\Folder"); }, TRUE, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& step : steps) {
    SetLastError(kMarker);
    EXPECT_EQ(step.run(), step.result) << step.what;
    if (!step.result) {
      EXPECT_EQ(GetLastError(), step.error) << step.what;
    }
  }
  // After the last step removed the folder, its attributes are gone with ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetFileAttributes("C:\\Folder"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes("C:\\") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FilesTest, MoveFileExReplacesOnlyWhenAsked) {
  Put("a.opt", "new");
  Put("b.opt", "old");
  SetLastError(kMarker);
  // Without MOVEFILE_REPLACE_EXISTING, an existing target refuses the move with
  // ERROR_ALREADY_EXISTS and keeps its content.
  EXPECT_FALSE(MoveFileEx("C:\\a.opt", "C:\\b.opt", 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Get("b.opt"), "old");
  EXPECT_TRUE(MoveFileEx("C:\\a.opt", "C:\\b.opt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("b.opt"), "new");
  EXPECT_FALSE(PathFileExists("C:\\a.opt"));
  // The source is gone after the move, so a second move finds no file.
  EXPECT_FALSE(MoveFileEx("C:\\a.opt", "C:\\c.opt", 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // With TRUE the copy must not overwrite. The second copy fails with ERROR_FILE_EXISTS, unlike
  // MoveFileEx's ERROR_ALREADY_EXISTS.
  EXPECT_TRUE(CopyFile("C:\\b.opt", "C:\\c.opt", TRUE));
  EXPECT_FALSE(CopyFile("C:\\b.opt", "C:\\c.opt", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(Get("c.opt"), "new");
}

TEST_F(FilesTest, WholeFileHelpers) {
  // The content has an embedded NUL, which shows the helpers go by the given size and not by a
  // terminator.
  const std::string content("a\0b", 3);
  ASSERT_TRUE(plat::WriteWholeFile("C:\\whole.bin", content.data(), content.size()));
  std::vector<BYTE> data;
  ASSERT_TRUE(plat::ReadWholeFile("C:\\whole.bin", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), content);
  // Only whole.bin was written, so the drive's first entry being whole.bin shows no temporary file
  // came first.
  EXPECT_EQ(fs::directory_iterator(DriveC())->path().filename(), "whole.bin");  // no temporary left

  SetLastError(kMarker);
  EXPECT_FALSE(plat::WriteWholeFile("C:\\none\\whole.bin", "x", 1));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  try {
    plat::LoadFile("C:\\missing.bin");
    ADD_FAILURE() << "no exception";
  } catch (const plat::FileError& error) {
    EXPECT_EQ(error.code(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(error.path(), "C:\\missing.bin");
    // what() joins the path, ": " and the system text for the code, without its trailing line
    // break.
    EXPECT_STREQ(error.what(), "C:\\missing.bin: The system cannot find the file specified.");
  }
  FILETIME time{};
  EXPECT_TRUE(plat::GetFileModificationTime("C:\\whole.bin", time));
  EXPECT_FALSE(plat::GetFileModificationTime("C:\\missing.bin", time));
}

// A save the desktop would refuse: a read-only file (its attribute set), a
// folder. The file stays as it was.
TEST_F(FilesTest, WholeFileWriteRefusesReadOnlyFilesAndFolders) {
  ASSERT_TRUE(plat::WriteWholeFile("C:\\locked.xlsx", "old", 3));
  // Read bits only, with no write bit, are reported as FILE_ATTRIBUTE_READONLY.
  fs::permissions(DriveC() / "locked.xlsx", fs::perms::owner_read | fs::perms::group_read);
  ASSERT_NE(GetFileAttributes("C:\\locked.xlsx") & FILE_ATTRIBUTE_READONLY, 0u);
  ASSERT_TRUE(CreateDirectory("C:\\Folder.svg", nullptr));
  for (const char* path : {"C:\\locked.xlsx", "C:\\Folder.svg"}) {
    SetLastError(kMarker);
    // Both the read-only file and the folder are refused with ERROR_ACCESS_DENIED.
    EXPECT_FALSE(plat::WriteWholeFile(path, "new", 3)) << path;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << path;
  }
  EXPECT_EQ(Get("locked.xlsx"), "old");
  EXPECT_TRUE(PathIsDirectory("C:\\Folder.svg"));
}

// The failure seam: writes fail with the chosen code once their file is open,
// a whole-file write leaves the old file, and a machine reset clears it.
TEST_F(FilesTest, AnInjectedWriteFailureKeepsTheOldFile) {
  ASSERT_TRUE(plat::WriteWholeFile("C:\\kept.bin", "old", 3));
  // The seam stays armed across calls until it is set to ERROR_SUCCESS or the machine is reset.
  plat::SetFileWriteFailure(ERROR_DISK_FULL);
  SetLastError(kMarker);
  EXPECT_FALSE(plat::WriteWholeFile("C:\\kept.bin", "new content", 11));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(Get("kept.bin"), "old");
  // No file named with the "kept.bin." prefix may remain after the failed write.
  for (const auto& entry : fs::directory_iterator(DriveC()))
    EXPECT_EQ(entry.path().filename().string().rfind("kept.bin.", 0), std::string::npos) << "temporary left";

  // CreateFile still succeeds under the seam, because only writes to an open file fail. WriteFile
  // then reports 0 bytes written.
  HANDLE file = CreateFile("C:\\handle.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = kMarker;
  EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(written, 0u);
  CloseHandle(file);

  plat::SetFileWriteFailure(ERROR_SUCCESS);
  EXPECT_TRUE(plat::WriteWholeFile("C:\\kept.bin", "new", 3));
  EXPECT_EQ(Get("kept.bin"), "new");
  // The seam is armed with ERROR_WRITE_FAULT and then ResetMachine is called. The write after it
  // succeeds, which shows the reset cleared the seam.
  plat::SetFileWriteFailure(ERROR_WRITE_FAULT);
  plat::MachineOptions options;
  options.cDriveFolder = DriveC().string();
  options.persistentRegistry = false;
  plat::ResetMachine(options);
  EXPECT_TRUE(plat::WriteWholeFile("C:\\after-reset.bin", "x", 1));
}

TEST_F(FilesTest, SpecialFoldersAreMadeOnDrive_C) {
  struct Case { int csidl; const char* path; };
  const Case cases[] = {
      {CSIDL_PERSONAL, "C:\\users\\user\\Documents"},
      {CSIDL_APPDATA | CSIDL_FLAG_CREATE, "C:\\users\\user\\AppData\\Roaming"},
      {CSIDL_LOCAL_APPDATA, "C:\\users\\user\\AppData\\Local"},
      {CSIDL_COMMON_APPDATA, "C:\\ProgramData"},
      {CSIDL_PROGRAM_FILES, "C:\\Program Files"},
  };
  for (const auto& c : cases) {
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPath(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_STREQ(path, c.path);
    EXPECT_TRUE(PathIsDirectory(path)) << path;
  }
  char path[MAX_PATH] = "x";
  // A CSIDL the call does not know gives E_INVALIDARG and empties the buffer.
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7F, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
  EXPECT_STREQ(path, "");
  // With create set to TRUE, SHGetSpecialFolderPath gives the same path as SHGetFolderPath.
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_STREQ(path, "C:\\users\\user\\Documents");

  char temp[MAX_PATH];
  // The temp path ends in a backslash and its length matches strlen. A 2-character buffer gets
  // back the size needed with the terminator, length + 1.
  const DWORD length = GetTempPath(sizeof temp, temp);
  EXPECT_EQ(length, std::strlen(temp));
  EXPECT_EQ(temp[length - 1], '\\');
  EXPECT_TRUE(PathIsDirectory(temp));
  EXPECT_EQ(GetTempPath(2, temp), length + 1);
}

TEST(FormatMessage, GivesTheSystemTexts) {
  struct Case { DWORD code; const char* text; };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)),
       "Cannot create a file when that file already exists.\r\n"},
      {static_cast<DWORD>(E_FAIL), "Unspecified error\r\n"},
  };
  for (const auto& c : cases) {
    char buffer[256];
    const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code,
                                       0, buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(length, std::strlen(c.text));
  }
  char* allocated = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER, the buffer argument receives a pointer to a new
  // allocation. LocalFree frees it and returns null on success.
  ASSERT_GT(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_ACCESS_DENIED, 0,
                          reinterpret_cast<char*>(&allocated), 0, nullptr), 0u);
  EXPECT_STREQ(allocated, "Access is denied.\r\n");
  EXPECT_EQ(LocalFree(allocated), nullptr);

  char small[4];
  SetLastError(kMarker);
  // A 4-byte buffer cannot hold the text, so the call gives 0 and ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, sizeof small, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A code with no message text gives 0 and ERROR_MR_MID_NOT_FOUND.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x1234567, 0, small, sizeof small, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
}

}  // namespace
