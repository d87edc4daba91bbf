// The picture file: written piece by piece, it replaces the old picture only
// when complete; a failed write leaves the old picture and no stray file.
#include "host/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "tests/host/host_child.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::host::PictureFile;
using gridora::testing::FileText;

class PictureFileTest : public gridora::testing::MachineTest {
 protected:
  // Clears the injected write failure so that later tests write normally, then runs the base
  // teardown.
  void TearDown() override {
    plat::SetFileWriteFailure(ERROR_SUCCESS);
    MachineTest::TearDown();
  }
  // The folder's file names.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DriveC()))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Sorted so that comparisons do not depend on directory order; only regular files directly in
    // drive C are listed.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PictureFileTest, ReplacesTheOldPictureOnlyWhenComplete) {
  {
    PictureFile old("C:\\p.svg");
    ASSERT_TRUE(old.Open());
    ASSERT_TRUE(old.Write("old"));
    ASSERT_TRUE(old.Commit());
  }
  PictureFile file("C:\\p.svg");
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("<svg>"));
  ASSERT_TRUE(file.Write("</svg>"));
  EXPECT_EQ(FileText(DriveC() / "p.svg"), "old");  // not yet complete
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(FileText(DriveC() / "p.svg"), "<svg></svg>");
  // After Commit only the target remains, so the piece-by-piece write leaves no other file behind.
  EXPECT_EQ(Files(), std::vector<std::string>{"p.svg"});
}

TEST_F(PictureFileTest, AFailedOrAbandonedPictureLeavesTheOldOne) {
  {
    PictureFile old("C:\\p.svg");
    ASSERT_TRUE(old.Open() && old.Write("old") && old.Commit());
  }
  {
    // Goes out of scope without Commit, so the partial picture must be discarded.
    PictureFile abandoned("C:\\p.svg");
    ASSERT_TRUE(abandoned.Open());
    ASSERT_TRUE(abandoned.Write("<svg>"));
  }
  // From here on, file writes are made to fail with disk full until TearDown resets it.
  plat::SetFileWriteFailure(ERROR_DISK_FULL);
  {
    PictureFile full("C:\\p.svg");
    ASSERT_TRUE(full.Open());
    EXPECT_FALSE(full.Write("<svg>"));
    // The failed Write leaves the system error for the caller to read.
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  }
  EXPECT_EQ(FileText(DriveC() / "p.svg"), "old");
  EXPECT_EQ(Files(), std::vector<std::string>{"p.svg"});
}

}  // namespace
