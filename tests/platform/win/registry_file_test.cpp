// The registry file of a persistent machine: when it is written, what happens
// when it cannot be read, and the limits on keys it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/registry.h"
#include "tests/support/file_text.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::FileText;

namespace fs = std::filesystem;

// Creates or opens the key with full access and closes the handle at once on success, so callers
// see only the status while the key itself stays in the registry.
LSTATUS CreateKey(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  const LSTATUS status =
      RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status;
}

// Creates the key under HKEY_CURRENT_USER if it is missing and stores a four-byte REG_DWORD there,
// returning the first status that is not ERROR_SUCCESS.
LSTATUS SetNumber(const char* path, const char* name, DWORD number) {
  HKEY key = nullptr;
  LSTATUS status =
      RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  return status;
}

// Any failure to open counts as absent, so a key that exists but refuses KEY_READ would also read
// as missing.
bool KeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// `depth` keys named "k", each below the one before.
std::string Nested(std::size_t depth) {
  // Nested(3) gives "k\\k\\k": 3 levels in 2*3-1 = 5 characters, so Nested(512) is 512 levels in
  // 1023 characters.
  std::string path = "k";
  for (std::size_t i = 1; i < depth; ++i) path += "\\k";
  return path;
}

class RegistryFileTest : public gridora::testing::MachineTest {
 protected:
  // Rebuilds the machine on the same drive folder with the registry kept in a file, so the next
  // run reads only what a flush wrote and loses every change since.
  void Restart() {
    plat::MachineOptions options;
    options.cDriveFolder = DriveC().string();
    options.persistentRegistry = true;
    plat::ResetMachine(options);
  }
  fs::path File() const { return plat::RegistryFilePath(); }
};

TEST_F(RegistryFileTest, ChangesAreWrittenOnceWhenFlushed) {
  Restart();
  for (DWORD i = 0; i < 20; ++i) ASSERT_EQ(SetNumber("Software\\Velmora", "n", i), ERROR_SUCCESS);
  EXPECT_FALSE(fs::exists(File()));  // nothing written per change
  // The file exists only from the first flush on; the 20 sets above left the last value, 19, to be
  // written.
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  const auto written = fs::last_write_time(File());
  // A flush naming the other hive writes nothing either, since one file holds both hives (see the
  // "key HKLM" and "key HKCU" lines the last test writes).
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // nothing changed since: not written again
  EXPECT_EQ(fs::last_write_time(File()), written);

  Restart();  // a run that ends without flushing leaves the file as it was
  ASSERT_EQ(SetNumber("Software\\Velmora", "n", 99), ERROR_SUCCESS);
  ASSERT_EQ(SetNumber("Software\\Lost", "n", 1), ERROR_SUCCESS);
  Restart();
  // The key survives from the first run's flush; the value 99 and the key Lost were never flushed
  // and are gone.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Velmora"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Lost"));
}

TEST_F(RegistryFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directories(File());  // a folder where the file should be: readable by no one
  Restart();
  // rfind at position 0 is a prefix check: the message must begin with this text, and whatever
  // reason follows the colon is left open.
  EXPECT_EQ(plat::RegistryFileError().rfind("cannot read the registry file " + File().string() + ": ", 0), 0u)
      << plat::RegistryFileError();
  ASSERT_EQ(SetNumber("Software\\Velmora", "n", 1), ERROR_SUCCESS);  // the machine still runs, in memory
  // The flush reports success, yet the folder stays in place and no ".damaged" copy appears: a
  // file that could not be read is neither replaced nor moved aside.
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_FALSE(fs::exists(File().string() + ".damaged"));

  fs::remove(File());
  Restart();
  // With nothing at the path, a restart reports no error, so a missing file counts as an empty
  // registry rather than a failure.
  EXPECT_EQ(plat::RegistryFileError(), "");
}

TEST_F(RegistryFileTest, AFlushThatCannotWriteFailsAndKeepsTheChanges) {
  Restart();
  ASSERT_EQ(SetNumber("Software\\Velmora", "n", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  ASSERT_EQ(chmod(File().c_str(), 0444), 0);
  ASSERT_EQ(SetNumber("Software\\Velmora", "n", 2), ERROR_SUCCESS);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_CANTWRITE);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
  ASSERT_EQ(chmod(File().c_str(), 0644), 0);
  // Restoring write access lets the pending change go out. The line holds the value's name, its
  // size of 4 bytes, and the hex bytes of the number 2 with the lowest byte first.
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // still to be written
  EXPECT_NE(FileText(File()).find("value n 4 02000000"), std::string::npos);
}

TEST_F(RegistryFileTest, KeysKeepTheDesktopsLimits) {
  struct Case {
    std::string path;
    LSTATUS status;
  };
  // A name of 255 characters is the longest accepted, and 256 is refused. The third case shows the
  // limit counts characters, not bytes. The deepest accepted path has 512 levels.
  const Case cases[] = {
      {std::string(255, 'n'), ERROR_SUCCESS},
      {std::string(256, 'n'), ERROR_INVALID_PARAMETER},
      {"Software\\" + std::string(254, 'n') + "\xC3\xA9", ERROR_SUCCESS},  // 255 characters in 256 bytes
      {Nested(512), ERROR_SUCCESS},
      {Nested(513), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) EXPECT_EQ(CreateKey(HKEY_CURRENT_USER, c.path), c.status) << c.path.size();
  // Below an open key, its own depth counts too.
  HKEY deep = nullptr;
  // `deep` sits 500 levels down. Below it, "x" plus Nested(11) reaches 500 + 1 + 11 = 512 and is
  // accepted, while Nested(12) reaches 513 and is refused.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, Nested(500).c_str(), 0, KEY_ALL_ACCESS, &deep), ERROR_SUCCESS);
  EXPECT_EQ(CreateKey(deep, "x\\" + Nested(11)), ERROR_SUCCESS);
  EXPECT_EQ(CreateKey(deep, "x\\" + Nested(12)), ERROR_INVALID_PARAMETER);
  RegCloseKey(deep);
}

TEST_F(RegistryFileTest, TheDeepestKeyIsWrittenAndReadBack) {
  Restart();
  // The deepest key allowed is written on flush and read back after restart, so writer and reader
  // both accept the full 512 levels.
  ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, Nested(512)), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  Restart();
  EXPECT_EQ(plat::RegistryFileError(), "");
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, Nested(512)));
}

TEST_F(RegistryFileTest, AFileBeyondTheLimitsIsDamaged) {
  const std::string cases[] = {
      "key HKCU " + Nested(513) + "\n",
      "key HKCU " + Nested(100000) + "\n",
      "key HKCU " + std::string(256, 'n') + "\n",
  };
  fs::create_directories(File().parent_path());
  for (const std::string& keyLine : cases) {
    // A well-formed header and both hive lines surround the bad key line, so only that line can
    // make the file damaged.
    std::ofstream(File(), std::ios::binary) << "Gridora Registry 1\nkey HKLM\nkey HKCU\n" << keyLine << "end\n";
    ::testing::internal::CaptureStderr();
    Restart();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("damaged"), std::string::npos) << keyLine.size();
    // The first case's shallower levels are not loaded either: the whole file is dropped, not just
    // the line past the limit.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "k")) << keyLine.size();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::string(256, 'n'))) << keyLine.size();
    // Removing each round's copy keeps the damaged copies from piling up across rounds.
    fs::remove(File().string() + ".damaged");
  }
}

}  // namespace
