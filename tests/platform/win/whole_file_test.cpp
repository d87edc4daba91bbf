// Whole-file reads take only regular files and stop at their limit while
// reading: devices, pipes and folders are refused before a byte is read, and
// a file whose size says less than it holds is cut off at the limit.
#include "platform/win/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "tests/platform/win/last_error_marker.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;
using plat::WholeFileStatus;
using gridora::testing::kMarker;

class WholeFileTest : public gridora::testing::MachineTest {};

TEST_F(WholeFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::size_t limit;
    WholeFileStatus status;
    DWORD lastError;  // of ReadWholeFile by the Windows path
    std::string content;
  };
  auto file = [](std::string content) {
    return [content](const fs::path& at) { std::ofstream(at, std::ios::binary) << content; };
  };
  auto link = [](const char* target) { return [target](const fs::path& at) { fs::create_symlink(target, at); }; };
  const Case cases[] = {
      {"a regular file", file("abc"), plat::kMaxWholeFileBytes, WholeFileStatus::Ok, ERROR_SUCCESS, "abc"},
      {"exactly the limit", file("abcd"), 4, WholeFileStatus::Ok, ERROR_SUCCESS, "abcd"},
      {"one byte past the limit", file("abcde"), 4, WholeFileStatus::TooLarge, ERROR_FILE_TOO_LARGE, ""},
      {"a link to an endless device", link("/dev/zero"), plat::kMaxWholeFileBytes, WholeFileStatus::NotRegular,
       ERROR_BAD_FILE_TYPE, ""},
      {"a pipe without a writer", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       plat::kMaxWholeFileBytes, WholeFileStatus::NotRegular, ERROR_BAD_FILE_TYPE, ""},
      // A regular file whose size says 0 and that holds more than the limit.
      {"a file larger than its size", link("/proc/self/status"), 16, WholeFileStatus::TooLarge,
       ERROR_FILE_TOO_LARGE, ""},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, plat::kMaxWholeFileBytes,
       WholeFileStatus::CannotOpen, ERROR_ACCESS_DENIED, ""},
      {"nothing", [](const fs::path&) {}, plat::kMaxWholeFileBytes, WholeFileStatus::CannotOpen,
       ERROR_FILE_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = DriveC() / "read.bin";
    fs::remove_all(at);
    c.make(at);
    std::vector<BYTE> data{1, 2, 3};
    EXPECT_EQ(plat::ReadRegularFile(at.string(), data, c.limit), c.status);
    EXPECT_EQ(std::string(data.begin(), data.end()), c.content);
    data = {1, 2, 3};
    SetLastError(kMarker);
    EXPECT_EQ(plat::ReadWholeFile("C:\\read.bin", data, c.limit), c.status == WholeFileStatus::Ok);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(std::string(data.begin(), data.end()), c.content);
  }
}

// A file is held in room of its size: the read never asks past the end it
// knows, which would grow the buffer to twice the file.
TEST_F(WholeFileTest, AFileIsHeldInRoomOfItsSize) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{64} << 10, std::size_t{100'001}}) {
    SCOPED_TRACE(size);
    const fs::path at = DriveC() / "read.bin";
    std::ofstream(at, std::ios::binary) << std::string(size, 'x');
    std::vector<BYTE> data(3 * size + 7, 1);
    ASSERT_EQ(plat::ReadRegularFile(at.string(), data), WholeFileStatus::Ok);
    EXPECT_EQ(data.size(), size);
    EXPECT_EQ(data.capacity(), size);
  }
}

TEST_F(WholeFileTest, RefusalsSayWhy) {
  EXPECT_EQ(plat::RefusalText(WholeFileStatus::NotRegular), "not a regular file");
  EXPECT_EQ(plat::RefusalText(WholeFileStatus::TooLarge), "larger than the limit of 1 GiB");
  EXPECT_EQ(plat::RefusalText(WholeFileStatus::Ok), "");
}

}  // namespace
