// The host's machine folder as users share it: several commands at once, a
// registry file that cannot be read or written, and an add-in registration
// left incomplete by an earlier run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_save.h"
#include "platform/core/machine.h"
#include "platform/win/registry.h"
#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

using gridora::testing::HostRun;

class HostMachineTest : public gridora::testing::HostChildTest {
 protected:
  HostMachineTest() : HostChildTest("gridora-host-machine") {}

  std::string Book() {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Costs");
    worksheet_write_string(sheet, 0, 0, "Item", nullptr);
    worksheet_write_number(sheet, 0, 1, 12.5, nullptr);
    book.SaveTo(Path("book.xlsx"));
    return Path("book.xlsx");
  }

  HostRun Import(const std::string& drawing) { return Host({"import", Book(), "-o", Path(drawing)}); }

  fs::path RegistryFile() const { return fs::path(Path("machine")) / "windows" / "gridora-registry.txt"; }

  // Names in the machine's folder of the registry file other than the file.
  std::vector<std::string> BesideTheRegistry() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(RegistryFile().parent_path()))
      if (entry.path() != RegistryFile()) names.push_back(entry.path().filename().string());
    return names;
  }

  // Opens the host's machine in this process, lets `change` edit its registry
  // and writes it back.
  template <typename Change>
  void EditMachineRegistry(Change change) {
    plat::MachineOptions options;
    options.cDriveFolder = Path("machine");
    options.persistentRegistry = true;
    plat::ResetMachine(options);
    ASSERT_EQ(plat::RegistryFileError(), "");
    change();
    ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  }
};

// Starts the host in a child process of its own, its output in files named
// after `tag`; waits for none.
pid_t StartHost(const fs::path& folder, const std::string& tag, const std::vector<std::string>& args) {
  std::string command = gridora::testing::ShellQuoted(GRIDORA_BIN_DIR "/gridora-host") + " --machine " +
                        gridora::testing::ShellQuoted((folder / "machine").string());
  for (const std::string& arg : args) command += " " + gridora::testing::ShellQuoted(arg);
  command += " >" + gridora::testing::ShellQuoted((folder / (tag + ".out")).string()) + " 2>" +
             gridora::testing::ShellQuoted((folder / (tag + ".err")).string());
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

HostRun WaitForHost(pid_t child, const fs::path& folder, const std::string& tag) {
  int status = 0;
  HostRun run;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = gridora::testing::FileText(folder / (tag + ".out"));
  run.err = gridora::testing::FileText(folder / (tag + ".err"));
  return run;
}

// Four imports into one drawing, started at once on a fresh machine: they
// take the machine in turn, so each finds the add-in registered (or registers
// it) and adds its table to what the one before saved.
TEST_F(HostMachineTest, ConcurrentCommandsOnOneMachineTakeTurns) {
  const std::string book = Book();
  const fs::path folder = fs::path(Path("."));
  constexpr int kCommands = 4;
  std::vector<pid_t> children;
  for (int i = 0; i < kCommands; ++i)
    children.push_back(StartHost(folder, "import" + std::to_string(i),
                                 {"import", book, "-o", Path("d.dgn"), "--origin", std::to_string(i * 100) + ",0"}));
  for (int i = 0; i < kCommands; ++i) {
    const HostRun run = WaitForHost(children[i], folder, "import" + std::to_string(i));
    // Each either did all it set out to do, or failed saying why.
    if (run.exitCode == 0) {
      EXPECT_NE(run.out.find("placed "), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find("registry"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.rfind("gridora-host: ", 0), 0u) << run.err;
      ADD_FAILURE() << "import " << i << " failed: " << run.err;  // with the lock none should
    }
  }
  const HostRun links = Host({"links", Path("d.dgn")});
  ASSERT_EQ(links.exitCode, 0) << links.err;
  std::size_t tables = 0;
  for (std::size_t at = links.out.find("table at"); at != std::string::npos; at = links.out.find("table at", at + 1))
    ++tables;
  EXPECT_EQ(tables, static_cast<std::size_t>(kCommands)) << links.out;
  EXPECT_EQ(BesideTheRegistry(), std::vector<std::string>{});  // no damaged copy, no temporary file
}

// A command that finds the machine held by another waits, says so, and runs
// once the other has ended.
TEST_F(HostMachineTest, ACommandWaitsForTheMachineAndSaysSo) {
  const std::string book = Book();
  fs::create_directories(Path("machine"));
  const int held = open(Path("machine").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const fs::path folder = fs::path(Path("."));
  const pid_t child = StartHost(folder, "waiting", {"import", book, "-o", Path("d.dgn")});
  const std::string message = "gridora-host: the machine folder " + Path("machine") +
                              " is in use by another command; waiting for it to end\n";
  // Until it says so (a bound against a hang, not a measure of time).
  for (int tries = 0; tries < 600 && gridora::testing::FileText(folder / "waiting.err") != message; ++tries)
    usleep(50'000);
  EXPECT_EQ(gridora::testing::FileText(folder / "waiting.err"), message);
  EXPECT_FALSE(fs::exists(Path("d.dgn")));
  close(held);
  const HostRun run = WaitForHost(child, folder, "waiting");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("placed "), std::string::npos) << run.out;
}

TEST_F(HostMachineTest, AnUnreadableRegistryStopsTheCommandAndChangesNothing) {
  fs::create_directories(RegistryFile());  // no file can be read there
  const HostRun run = Import("d.dgn");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("gridora-host: cannot read the registry file " + RegistryFile().string() + ": ", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("d.dgn")));
  EXPECT_TRUE(fs::is_directory(RegistryFile()));
  EXPECT_FALSE(fs::exists(fs::path(Path("machine")) / "ProgramData"));  // the add-in was not installed
}

TEST_F(HostMachineTest, ARegistryThatCannotBeWrittenFailsTheCommand) {
  ASSERT_EQ(Import("first.dgn").exitCode, 0);
  ASSERT_EQ(chmod(RegistryFile().c_str(), 0444), 0);
  const HostRun run = Import("second.dgn");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.err.find("cannot write the registry file " + RegistryFile().string() + ": it is read-only"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("gridora-host: the registry changes of this command could not be saved"),
            std::string::npos)
      << run.err;
}

// An earlier run killed while the add-in registered itself could leave its
// class key and not the rest: the next command completes the registration.
TEST_F(HostMachineTest, AnIncompleteAddinRegistrationIsCompleted) {
  ASSERT_EQ(Import("first.dgn").exitCode, 0);
  const char* classKey = "CLSID\\{E6857144-E272-44DC-A20B-6CEAA62B903E}";
  EditMachineRegistry([&] {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, classKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    for (const char* part : {"InprocServer32", "ProgID", "TypeLib", "VersionIndependentProgID", "Programmable"})
      ASSERT_EQ(RegDeleteTree(key, part), ERROR_SUCCESS) << part;
    RegCloseKey(key);
    ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Gridora.qnGridoraV8i"), ERROR_SUCCESS);
  });
  const HostRun run = Import("second.dgn");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("placed "), std::string::npos) << run.out;
  EXPECT_NE(gridora::testing::FileText(RegistryFile()).find("InprocServer32"), std::string::npos);
}

}  // namespace
