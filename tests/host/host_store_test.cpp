// gridora-host store: its words, the store it sets up on the host's machine,
// what it shows, and that a password stays out of sight.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/host_args.h"
#include "host/host_error.h"
#include "host/machine_lock.h"
#include "platform/com/guid.h"
#include "platform/core/errors.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/user_driver.h"
#include "platform/pw/client_api.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/pw/store_listing.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace gridora::host;

TEST(StoreArgsTest, ReadsEachFormAndNamesWhatIsWrong) {
  // ParseArgs yields the whole HostArgs; its store member holds what follows the word "store".
  const StoreCommand init = ParseArgs({"store", "init", "Projects"}).store;
  EXPECT_EQ(init.verb, StoreVerb::Init);
  EXPECT_EQ(init.name, "Projects");
  // A --machine given before "store" sets the machine folder and still parses the store words.
  const HostArgs user = ParseArgs({"--machine", "m", "store", "user", "add", "alice"});
  EXPECT_EQ(user.kind, CommandKind::Store);
  EXPECT_EQ(user.machineDir, "m");
  EXPECT_EQ(user.store.verb, StoreVerb::AddUser);
  EXPECT_EQ(user.store.name, "alice");
  // Slashes and backslashes both split the path: the first part is the datasource, the rest are
  // folders in order.
  const StoreCommand add = ParseArgs({"store", "add", "b.xlsx", "Projects\\Costs/2026"}).store;
  EXPECT_EQ(add.verb, StoreVerb::AddDocument);
  EXPECT_EQ(add.file, "b.xlsx");
  EXPECT_EQ(add.datasource, "Projects");
  EXPECT_EQ(add.folders, (std::vector<std::string>{"Costs", "2026"}));
  EXPECT_EQ(ParseArgs({"store", "folder", "add", "P/F"}).store.verb, StoreVerb::AddFolder);
  EXPECT_EQ(ParseArgs({"store", "list"}).store.verb, StoreVerb::List);
  // For free the file name stays the last element of folders; no separate file field is filled.
  const StoreCommand free = ParseArgs({"store", "free", "Projects/Costs\\Book.xlsx"}).store;
  EXPECT_EQ(free.verb, StoreVerb::Free);
  EXPECT_EQ(free.datasource, "Projects");
  EXPECT_EQ(free.folders, (std::vector<std::string>{"Costs", "Book.xlsx"}));

  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Each entry must throw a UsageError with exactly this text; an extra word after user add NAME
  // is refused like any other wrong form.
  const Case cases[] = {
      {{"store"}, "store needs init, user, folder, add, free or list"},
      {{"store", "drop", "P"}, "unknown store command 'drop'"},
      {{"store", "init"}, "expected: store init DATASOURCE"},
      // A password never goes on the command line.
      {{"store", "user", "add", "alice", "secret"}, "expected: store user add NAME"},
      {{"store", "user", "remove", "alice"}, "expected: store user add NAME"},
      {{"store", "add", "b.xlsx"}, "expected: store add FILE DATASOURCE/PATH"},
      {{"store", "add", "b.xlsx", "Projects"}, "'Projects' names no folder below its datasource"},
      {{"store", "add", "b.xlsx", "Projects//Costs"}, "'Projects//Costs' is no DATASOURCE/FOLDER path"},
      {{"store", "folder", "add", "Projects/"}, "'Projects/' is no DATASOURCE/FOLDER path"},
      {{"store", "list", "all"}, "expected: store list"},
      {{"store", "free"}, "expected: store free DATASOURCE/PATH/FILE"},
      {{"store", "free", "Projects"}, "'Projects' names no folder below its datasource"},
  };
  // A parse that returns records the missing error, and any exception other than UsageError
  // escapes and fails the test.
  for (const Case& c : cases) {
    try {
      ParseArgs(c.words);
      ADD_FAILURE() << c.error;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
}

class HostStoreTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, and the machine is a subfolder of it, so no store state carries
  // between tests.
  void SetUp() override { folder_ = gridora::testing::MakeTemporaryFolder("gridora-host-store"); }
  void TearDown() override {
    // Several tests set the password variable; clearing it keeps it from reaching the next test.
    unsetenv("GRIDORA_STORE_PASSWORD");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string Machine() const { return Path("machine"); }

  // Runs the command in this process: its output, or the error's text.
  std::string Store(const std::vector<std::string>& words) {
    // Every call names the machine folder explicitly, as a separate process of the host would be
    // given it.
    std::vector<std::string> args = {"--machine", Machine(), "store"};
    args.insert(args.end(), words.begin(), words.end());
    ::testing::internal::CaptureStdout();
    try {
      RunStore(ParseArgs(args));
    } catch (const HostError& error) {
      ::testing::internal::GetCapturedStdout();
      // The machine lock is released after a failing command as well, or the next call in this
      // process could not take it.
      UnlockMachineFolder();
      return std::string("error: ") + error.what();
    }
    UnlockMachineFolder();  // the command has ended, as its process would
    return ::testing::internal::GetCapturedStdout();
  }

  fs::path folder_;
};

TEST_F(HostStoreTest, SetsUpAStoreAndListsIt) {
  std::ofstream(Path("Book.xlsx")) << "book bytes";
  EXPECT_EQ(Store({"init", "Projects"}), "datasource Projects made\n");
  setenv("GRIDORA_STORE_PASSWORD", "alice-pass", 1);
  EXPECT_EQ(Store({"user", "add", "alice"}), "user alice added\n");
  EXPECT_EQ(Store({"folder", "add", "Projects/Empty"}), "folder Empty made\n");
  const std::string added = Store({"add", Path("Book.xlsx"), "Projects\\Costs/2026"});
  ASSERT_EQ(added.rfind("Projects*{", 0), 0u) << added;
  // The output is "Projects*{GUID}\n": dropping the 9 characters of "Projects*" and the final
  // newline leaves the braced GUID, e.g. 38 of 48 characters.
  const std::string guid = added.substr(9, added.size() - 10);

  // The document string it printed names the document, with the file's bytes.
  GUID document{};
  ASSERT_EQ(CLSIDFromString(plat::Utf8ToUtf16(guid).c_str(), &document), S_OK);
  const std::vector<BYTE> bytes = plat::pw::ServerBytes(document);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "book bytes");
  // A holder of 0 means the new document is checked out to no one.
  EXPECT_EQ(plat::pw::StateOf(document).holder, 0);

  // A second folder below an existing one reuses it.
  EXPECT_EQ(Store({"folder", "add", "Projects/Costs/2027"}), "folder 2027 made\n");
  // Folders and documents are listed by path with backslashes whatever separator was typed, the
  // document after the folders, then the users.
  EXPECT_EQ(Store({"list"}), "datasource Projects\n"
                             "  folder Costs\n"
                             "  folder Costs\\2026\n"
                             "  folder Costs\\2027\n"
                             "  folder Empty\n"
                             "  " + guid + "  Costs\\2026\\Book.xlsx  free\n"
                             "users: alice\n");
}

TEST_F(HostStoreTest, RefusalsNameTheCauseAndChangeNothing) {
  std::ofstream(Path("Book.xlsx")) << "book bytes";
  EXPECT_EQ(Store({"list"}), "no datasources\nusers: none\n");
  Store({"init", "Projects"});
  setenv("GRIDORA_STORE_PASSWORD", "pass", 1);
  Store({"user", "add", "alice"});
  Store({"add", Path("Book.xlsx"), "Projects/Costs"});
  // The listing before the refusals; the last check compares against it to show that none of them
  // changed the store.
  const std::string before = Store({"list"});

  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Names compare regardless of case: "projects", "ALICE", "costs" and "COSTS" all collide with
  // what exists, and the message repeats the spelling given; for Bad:Name only the "store: "
  // prefix is checked.
  const Case cases[] = {
      {{"init", "projects"}, "datasource projects exists already"},
      {{"init", "Bad:Name"}, "store: "},
      {{"user", "add", "ALICE"}, "user ALICE exists already"},
      {{"add", Path("Missing.xlsx"), "Projects/New"}, Path("Missing.xlsx") + ": no such file"},
      {{"add", Path("Book.xlsx"), "Other/Costs"}, "no datasource Other in the store (store init Other)"},
      {{"add", Path("Book.xlsx"), "Projects/costs"}, "Projects\\costs has a document Book.xlsx already"},
      {{"folder", "add", "Other/Costs"}, "no datasource Other in the store (store init Other)"},
      // A folder that is there is not made again.
      {{"folder", "add", "projects/COSTS"}, "folder projects\\COSTS exists already"},
      {{"free", "Projects/Costs/Other.xlsx"}, "no document Projects\\Costs\\Other.xlsx in the store"},
  };
  for (const Case& c : cases) {
    const std::string result = Store(c.words);
    // rfind at position 0 is a prefix test: only the start of the error text is fixed.
    EXPECT_EQ(result.rfind("error: " + c.error, 0), 0u) << result;
  }
  EXPECT_EQ(Store({"list"}), before);
}

// A document a client left checked out (its process died) is freed by the
// store command, as the administrator would; a free one is said to be so.
TEST_F(HostStoreTest, FreeEndsACheckOutLeftBehind) {
  std::ofstream(Path("Book.xlsx")) << "book bytes";
  Store({"init", "Projects"});
  setenv("GRIDORA_STORE_PASSWORD", "alice-pass", 1);
  Store({"user", "add", "alice"});
  const std::string added = Store({"add", Path("Book.xlsx"), "Projects/Costs"});
  GUID document{};
  ASSERT_TRUE(plat::ParseGuid(added.substr(9, added.size() - 10), &document)) << added;
  {
    // The scripted user answers the client's login dialog with queued values; it is installed
    // before the client API is initialized.
    auto user = std::make_shared<plat::pw::ScriptedStoreUser>();
    plat::SetUserDriver(user);
    ASSERT_TRUE(aaApi_Initialize(1));
    user->QueueLogin({u"Projects", u"alice", u"alice-pass"});
    WCHAR buffer[257] = {};
    // The login dialog returns 1 once the queued login is accepted; the check-out then writes a
    // local file path into the buffer.
    ASSERT_EQ(aaApi_LoginDlg(0, buffer, 256, nullptr, nullptr, nullptr), 1);
    WCHAR path[260] = {};
    ASSERT_TRUE(aaApi_GUIDCheckOutDocument(&document, nullptr, path, 260));
    aaApi_Uninitialize();  // the client is gone, its check-out is not
    plat::SetUserDriver(nullptr);
  }
  EXPECT_NE(Store({"list"}).find("held by alice"), std::string::npos);
  // The path is given in lower case with mixed separators and still finds the document; the
  // message uses the stored names and the former holder.
  EXPECT_EQ(Store({"free", "projects\\costs/book.xlsx"}), "document Costs\\Book.xlsx freed (it was held by alice)\n");
  EXPECT_NE(Store({"list"}).find("Costs\\Book.xlsx  free"), std::string::npos);
  // Freeing a free document prints a plain message rather than an error.
  EXPECT_EQ(Store({"free", "Projects/Costs/Book.xlsx"}), "document Costs\\Book.xlsx is free already\n");
}

TEST_F(HostStoreTest, AUserNeedsAPassword) {
  // With the variable unset, the password can only come from standard input.
  unsetenv("GRIDORA_STORE_PASSWORD");
  std::ofstream(Path("empty.txt")) << "";
  Store({"init", "Projects"});
  // The child reads standard input: an empty one gives no password.
  const std::string command = "'" GRIDORA_BIN_DIR "/gridora-host' --machine '" + Machine() +
                              "' store user add bob <'" + Path("empty.txt") + "' 2>'" + Path("err.txt") + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, decoded with the same macros as waitpid.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(Path("err.txt"));
  std::string line;
  std::getline(err, line);
  EXPECT_EQ(line, "gridora-host: no password for bob (set GRIDORA_STORE_PASSWORD or give it on standard input)");
  // The refused add made no user.
  EXPECT_EQ(plat::pw::FindUser(u"bob"), 0);

  // Latin-1 bytes are no UTF-8: kept, they would hash as U+FFFD and so match
  // any other broken bytes.
  setenv("GRIDORA_STORE_PASSWORD", "caf\xe9", 1);
  // Bytes that are not UTF-8 are refused before any user record is written.
  EXPECT_EQ(Store({"user", "add", "dave"}),
            "error: the password is not UTF-8 text; type it again with the terminal set to UTF-8");
  EXPECT_EQ(plat::pw::FindUser(u"dave"), 0);
}

// Ctrl-C at the prompt ends the command as the terminal's interrupt does,
// and the terminal's echo is back on afterwards.
TEST_F(HostStoreTest, CtrlCAtThePasswordPromptLeavesTheEchoOn) {
  unsetenv("GRIDORA_STORE_PASSWORD");
  Store({"init", "Projects"});
  const std::string machine = Machine();
  int terminal = -1;
  // forkpty gives the child a new pseudo-terminal as its controlling terminal and returns its
  // master side here.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(GRIDORA_BIN_DIR "/gridora-host", "gridora-host", "--machine", machine.c_str(), "store", "user", "add", "erin",
          static_cast<char*>(nullptr));
    // _exit, not exit, so a failed exec does not run the forked test process's cleanup; 127 marks
    // that failure.
    _exit(127);
  }
  // The prompt shows once the echo is off.
  std::string shown;
  char buffer[256];
  // Output is read until the prompt appears; a 20 second timeout or end of output stops the loop
  // and the assertion after it reports what was shown.
  while (shown.find("Password: ") == std::string::npos) {
    pollfd wait{terminal, POLLIN, 0};
    if (poll(&wait, 1, 20000) <= 0) break;
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  ASSERT_NE(shown.find("Password: "), std::string::npos) << shown;
  // Writing the interrupt character to the master makes the terminal send SIGINT to the child, as
  // typing Ctrl-C would.
  ASSERT_EQ(write(terminal, "\x03", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The child must die by SIGINT itself, not exit with a status.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  termios after{};
  // tcgetattr on the master reads the terminal's settings after the child is gone, so ECHO being
  // set shows the host restored it.
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  close(terminal);
  // The interrupted add made no user.
  EXPECT_EQ(plat::pw::FindUser(u"erin"), 0);
}

// A password read from standard input is neither shown nor kept in the clear
// anywhere on the machine.
TEST_F(HostStoreTest, APasswordFromStandardInputStaysOutOfSight) {
  unsetenv("GRIDORA_STORE_PASSWORD");
  const std::string password = "S3cret-Passw0rd";
  std::ofstream(Path("password.txt")) << password << "\n";
  // The two commands are joined with &&, so the user is added only after init succeeds; stdout and
  // stderr both go to out.txt, so any echo of the password would be seen.
  const std::string command = "'" GRIDORA_BIN_DIR "/gridora-host' --machine '" + Machine() +
                              "' store init Projects >/dev/null && '" GRIDORA_BIN_DIR "/gridora-host' --machine '" +
                              Machine() + "' store user add carol <'" + Path("password.txt") + "' >'" +
                              Path("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::ifstream out(Path("out.txt"));
  std::stringstream shown;
  shown << out.rdbuf();
  // Only the confirmation was printed: no prompt and no password.
  EXPECT_EQ(shown.str(), "user carol added\n");
  // Every regular file under the machine folder is read in binary and must not contain the
  // password as plain text.
  for (const auto& entry : fs::recursive_directory_iterator(Machine())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str().find(password), std::string::npos) << entry.path();
  }
}

}  // namespace
