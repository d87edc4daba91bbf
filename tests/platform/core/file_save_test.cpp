/*
 * Checks saving a whole file by way of a temporary file beside the target: the target stays as it
 * was until a commit puts the new bytes in place, and a failure leaves it untouched with no
 * temporary behind. SaveWholeFile does it in one call; FileSave splits it into Begin, Write and
 * WriteAt, an optional Prepare, and Commit, and a FileSave dropped uncommitted removes its
 * temporary. The tests also show symbolic links followed and kept, modes kept, read-only and
 * non-regular targets refused, stale temporaries of killed saves cleared, and every running save's
 * temporary removable at once.
 */
#include "platform/core/file_save.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

using gridora::testing::FileText;

namespace fs = std::filesystem;

// Creates or truncates the file, in binary mode so the bytes land as given.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

mode_t ModeOf(const fs::path& path) {
  // lstat reports a link itself rather than what it points to.
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode;
}

// Sets a file's modification time `seconds` ago.
void Age(const fs::path& path, std::time_t seconds) {
  // Access and modification times both go back; with AT_SYMLINK_NOFOLLOW a link would get its own
  // times changed rather than its target's.
  const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

plat::SaveResult Save(const fs::path& path, const std::string& text) {
  return plat::SaveWholeFile(path.string(), text.data(), text.size());
}

class FileSaveTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder, so OthersThan sees only what that test made.
  void SetUp() override { folder_ = gridora::testing::MakeTemporaryFolder("gridora-save"); }
  void TearDown() override {
    // Errors while removing are ignored, so cleanup cannot fail a test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path At(const std::string& name) const { return folder_ / name; }
  // Names in the folder other than the ones given.
  std::vector<std::string> OthersThan(const std::vector<std::string>& known) const {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // Anything not named is reported, which is how the tests find temporary files left behind.
      if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
  }

 private:
  fs::path folder_;
};

TEST_F(FileSaveTest, LinksAreFollowedAndStayLinks) {
  fs::create_directory(At("sub"));
  Write(At("sub/real.dgn"), "old");
  struct Case {
    const char* link;
    const char* to;
  };
  const Case cases[] = {
      {"relative.dgn", "sub/real.dgn"},
      {"absolute.dgn", nullptr},        // the real file's absolute path
      {"chained.dgn", "relative.dgn"},  // a link to a link
  };
  for (const Case& c : cases) {
    // A relative link target is resolved from the link's folder, so each of these reaches
    // sub/real.dgn.
    fs::create_symlink(c.to ? fs::path(c.to) : At("sub/real.dgn"), At(c.link));
    // Each save writes the link's own name, so the text shows which save reached the real file.
    ASSERT_TRUE(Save(At(c.link), c.link).Ok()) << c.link;
    EXPECT_TRUE(fs::is_symlink(At(c.link))) << c.link;
    EXPECT_EQ(FileText(At("sub/real.dgn")), c.link);
  }
  // The links were not replaced and no temporary file remains.
  EXPECT_EQ(OthersThan({"sub", "relative.dgn", "absolute.dgn", "chained.dgn"}), std::vector<std::string>{});

  // A dangling link names the file to make.
  fs::create_symlink("sub/new.dgn", At("dangling.dgn"));
  ASSERT_TRUE(Save(At("dangling.dgn"), "made").Ok());
  // The link itself is kept rather than replaced by the new file.
  EXPECT_TRUE(fs::is_symlink(At("dangling.dgn")));
  EXPECT_EQ(FileText(At("sub/new.dgn")), "made");
}

TEST_F(FileSaveTest, TheTargetKeepsItsMode) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
    Write(At("d.dgn"), "old");
    ASSERT_EQ(chmod(At("d.dgn").c_str(), mode), 0);
    ASSERT_TRUE(Save(At("d.dgn"), "new").Ok());
    // Masking with 07777 drops the file-type bits and keeps the permissions with setuid, setgid
    // and sticky.
    EXPECT_EQ(ModeOf(At("d.dgn")) & 07777, mode);
    EXPECT_EQ(FileText(At("d.dgn")), "new");
  }
}

TEST_F(FileSaveTest, ReadOnlyAndOtherThanRegularTargetsAreRefusedAndKept) {
  Write(At("locked.xlsx"), "old");
  ASSERT_EQ(chmod(At("locked.xlsx").c_str(), 0444), 0);
  fs::create_directory(At("folder.svg"));
  ASSERT_EQ(mkfifo(At("pipe.svg").c_str(), 0644), 0);
  fs::create_symlink("pipe.svg", At("to-pipe.svg"));
  struct Case {
    const char* name;
    plat::SaveStatus status;
    const char* text;
  };
  // Each refusal has its own status and text; a link to a pipe is judged by the pipe.
  const Case cases[] = {
      {"locked.xlsx", plat::SaveStatus::ReadOnly, "it is read-only"},
      {"folder.svg", plat::SaveStatus::NotRegularFile, "it is not a regular file"},
      {"pipe.svg", plat::SaveStatus::NotRegularFile, "it is not a regular file"},
      {"to-pipe.svg", plat::SaveStatus::NotRegularFile, "it is not a regular file"},
  };
  for (const Case& c : cases) {
    const plat::SaveResult result = Save(At(c.name), "new");
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(plat::SaveFailureText(result), c.text) << c.name;
  }
  // Nothing refused was changed and no temporary was left.
  EXPECT_EQ(FileText(At("locked.xlsx")), "old");
  EXPECT_EQ(ModeOf(At("locked.xlsx")) & 07777, 0444u);
  EXPECT_TRUE(fs::is_directory(At("folder.svg")));
  EXPECT_TRUE(S_ISFIFO(ModeOf(At("pipe.svg"))));
  EXPECT_EQ(OthersThan({"locked.xlsx", "folder.svg", "pipe.svg", "to-pipe.svg"}), std::vector<std::string>{});
}

TEST_F(FileSaveTest, ALinkPlantedAtAnOldTemporaryNameIsNotWrittenThrough) {
  Write(At("victim.txt"), "victim");
  // Links at names a save might take for its temporary point at victim.txt; the save must make its
  // own file rather than write through them.
  for (const char* planted : {"pic.svg.gridora-tmp", "pic.svg.saving", "pic.svg.tmp"})
    fs::create_symlink("victim.txt", At(planted));
  ASSERT_TRUE(Save(At("pic.svg"), "<svg/>").Ok());
  EXPECT_EQ(FileText(At("victim.txt")), "victim");
  EXPECT_EQ(FileText(At("pic.svg")), "<svg/>");
  // pic.svg ends up a regular file, not a link to victim.txt.
  EXPECT_FALSE(fs::is_symlink(At("pic.svg")));
}

TEST_F(FileSaveTest, StaleTemporaryFilesOfKilledSavesGoAndLiveOnesStay) {
  const std::string prefix = plat::SaveTemporaryPrefix("d.dgn");
  const std::string suffix = plat::kSaveTemporarySuffix;
  // Temporary names are the target's prefix, twelve hex digits and the suffix; only `stale` is
  // old, unlocked, hex and for d.dgn, and it alone goes.
  const std::string stale = prefix + "0123456789ab" + suffix;
  const std::string fresh = prefix + "00000000000f" + suffix;   // may be a save that just began
  const std::string locked = prefix + "abcdefabcdef" + suffix;  // a save still running
  const std::string otherTarget = plat::SaveTemporaryPrefix("e.dgn") + "0123456789ab" + suffix;
  const std::string notOurs = prefix + "not-hex-here" + suffix;
  for (const std::string& name : {stale, fresh, locked, otherTarget, notOurs}) Write(At(name), "half a drawing");
  // Aged one hour; `fresh` keeps its new time and so stays.
  for (const std::string& name : {stale, locked, otherTarget, notOurs}) Age(At(name), 3600);
  const int holder = open(At(locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // An exclusive flock held on the file marks it as in use, so it stays though it is old.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);

  ASSERT_TRUE(Save(At("d.dgn"), "drawing").Ok());
  // The lock is held until the save has run.
  close(holder);
  EXPECT_EQ(FileText(At("d.dgn")), "drawing");
  EXPECT_FALSE(fs::exists(At(stale)));
  for (const std::string& kept : {fresh, locked, otherTarget, notOurs}) EXPECT_TRUE(fs::exists(At(kept))) << kept;
}

// A header whose lengths are known last is written again in its place;
// nowhere but over what is written, else the save is dropped.
TEST_F(FileSaveTest, BytesAreWrittenAgainOnlyOverWhatIsWritten) {
  Write(At("d.dgn"), "old");
  {
    plat::FileSave save;
    ASSERT_TRUE(save.Begin(At("d.dgn").string()).Ok());
    // The 11 bytes get 42 over the two question marks at offsets 4 and 5, then " end" makes 15
    // bytes and LEN goes over the first three.
    ASSERT_TRUE(save.Write("len=?? body", 11).Ok());
    ASSERT_TRUE(save.WriteAt(4, "42", 2).Ok());
    ASSERT_TRUE(save.Write(" end", 4).Ok());
    ASSERT_TRUE(save.WriteAt(0, "LEN", 3).Ok());
    ASSERT_TRUE(save.Commit().Ok());
  }
  EXPECT_EQ(FileText(At("d.dgn")), "LEN=42 body end");
  // With 4 bytes written, 2 bytes at 3 would end at 5 and at 4 would start at the end, both past
  // what is written, and the largest offset lies beyond any file; each fails with EINVAL and the
  // save can no longer commit.
  for (const std::uint64_t offset : {std::uint64_t{3}, std::uint64_t{4}, ~std::uint64_t{0}}) {
    plat::FileSave save;
    ASSERT_TRUE(save.Begin(At("d.dgn").string()).Ok());
    ASSERT_TRUE(save.Write("four", 4).Ok());
    const plat::SaveResult past = save.WriteAt(offset, "xy", 2);
    EXPECT_EQ(past.status, plat::SaveStatus::Failed) << offset;
    EXPECT_EQ(past.error, EINVAL) << offset;
    EXPECT_FALSE(save.Commit().Ok()) << offset;
  }
  // The failed saves left the committed text and removed their temporaries.
  EXPECT_EQ(FileText(At("d.dgn")), "LEN=42 body end");
  EXPECT_EQ(OthersThan({"d.dgn"}), std::vector<std::string>{});
}

TEST_F(FileSaveTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  Write(At("d.dgn"), "old");
  // A folder that does not exist fails with ENOENT; two links pointing at each other fail with
  // ELOOP.
  const plat::SaveResult missingFolder = Save(At("none/d.dgn"), "new");
  EXPECT_EQ(missingFolder.status, plat::SaveStatus::Failed);
  EXPECT_EQ(missingFolder.error, ENOENT);
  fs::create_symlink("loop-b", At("loop-a"));
  fs::create_symlink("loop-a", At("loop-b"));
  const plat::SaveResult loop = Save(At("loop-a"), "new");
  EXPECT_EQ(loop.status, plat::SaveStatus::Failed);
  EXPECT_EQ(loop.error, ELOOP);
  EXPECT_EQ(FileText(At("d.dgn")), "old");
  EXPECT_EQ(OthersThan({"d.dgn", "loop-a", "loop-b"}), std::vector<std::string>{});
}

// A prepared save is whole on the disk and takes no more bytes; only its
// Commit puts it in place, and dropped it leaves the target as it was.
TEST_F(FileSaveTest, APreparedSaveChangesNothingUntilItsCommit) {
  Write(At("d.dgn"), "old");
  {
    plat::FileSave save;
    ASSERT_TRUE(save.Begin(At("d.dgn").string()).Ok());
    ASSERT_TRUE(save.Write("new", 3).Ok());
    ASSERT_TRUE(save.Prepare().Ok());
    // Prepare ends writing: a later Write fails with EBADF.
    EXPECT_EQ(save.Write("more", 4).error, EBADF);
    EXPECT_EQ(FileText(At("d.dgn")), "old");
    // The prepared temporary exists beside an unchanged target.
    EXPECT_EQ(OthersThan({"d.dgn"}).size(), 1u);
  }
  // Leaving the scope without Commit removed the temporary and kept the old text.
  EXPECT_EQ(FileText(At("d.dgn")), "old");
  EXPECT_EQ(OthersThan({"d.dgn"}), std::vector<std::string>{});
  plat::FileSave save;
  ASSERT_TRUE(save.Begin(At("d.dgn").string()).Ok());
  ASSERT_TRUE(save.Write("new", 3).Ok());
  ASSERT_TRUE(save.Prepare().Ok());
  // Commit after Prepare puts the new bytes in place and leaves no temporary.
  ASSERT_TRUE(save.Commit().Ok());
  EXPECT_EQ(FileText(At("d.dgn")), "new");
  EXPECT_EQ(OthersThan({"d.dgn"}), std::vector<std::string>{});
}

// What a signal's handler calls: the temporary files of the saves running
// go, and the saves then fail rather than put anything in place.
TEST_F(FileSaveTest, TheTemporaryFilesOfRunningSavesCanBeRemovedAtOnce) {
  plat::FileSave first, second;
  ASSERT_TRUE(first.Begin(At("a.dgn").string()).Ok());
  ASSERT_TRUE(second.Begin(At("b.dgn").string()).Ok());
  ASSERT_TRUE(second.Write("b", 1).Ok());
  ASSERT_TRUE(second.Prepare().Ok());
  // A begun save has a temporary even before any byte is written, so both saves show here.
  EXPECT_EQ(OthersThan({}).size(), 2u);
  // Both temporaries go, the prepared one too.
  plat::RemoveLiveSaveTemporaries();
  EXPECT_EQ(OthersThan({}), std::vector<std::string>{});
  // The save whose temporary went fails to commit and makes nothing anew.
  EXPECT_FALSE(second.Commit().Ok());
  EXPECT_EQ(OthersThan({}), std::vector<std::string>{});
}

}  // namespace
