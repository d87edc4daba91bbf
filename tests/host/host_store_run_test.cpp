// The document store through gridora-host run with the real libraries: the
// host installs the document-management component, a table is re-pointed to
// a store document picked in the link manager, edited (checked out, changed,
// checked in) and updated (copied out), and the store's state is checked
// after each step, both as the script's `store list` shows it and as the
// store keeps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/core/textconv.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/registry.h"
#include "tests/host/host_child.h"
#include "tests/host/placed_tables.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "Alice-Secret-7301";

std::vector<std::string> CompleteLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The document's line of what a `store list` printed ("" when none).
std::string DocumentLine(const std::string& out, const std::string& guid) {
  std::string found;
  for (const std::string& line : CompleteLines(out))
    if (line.rfind("  " + guid + "  ", 0) == 0) found = line;  // the last listing's
  return found;
}

class HostStoreRunTest : public gridora::testing::HostChildTest {
 protected:
  HostStoreRunTest() : HostChildTest("gridora-host-store-run") {}
  void SetUp() override {
    HostChildTest::SetUp();
    setenv("GRIDORA_STORE_PASSWORD", kPassword, 1);
  }
  void TearDown() override {
    unsetenv("GRIDORA_STORE_PASSWORD");
    HostChildTest::TearDown();
  }

  static std::vector<BYTE> BookBytes(const std::string& path, const char* item, double cost) {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Costs");
    // A filled header: the edit locates the table by a point on its fill.
    lxw_format* header = book.AddFormat();
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xDDEBF7);
    worksheet_write_string(sheet, 0, 0, "Item", header);
    worksheet_write_string(sheet, 0, 1, "Cost", header);
    worksheet_write_string(sheet, 1, 0, item, nullptr);
    worksheet_write_number(sheet, 1, 1, cost, nullptr);
    book.SaveTo(path);
    const std::string bytes = gridora::testing::FileText(path);
    return {bytes.begin(), bytes.end()};
  }

  gridora::testing::HostRun Script(const std::string& name, const std::string& script) {
    std::ofstream(Path(name), std::ios::binary) << script;
    return Host({"run", Path(name)});
  }

  void OpenHostMachine() { gridora::testing::OpenMachineAt(Path("machine")); }
  std::string RegistryText(const char* key, const char* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
    char value[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    return value;
  }

  // A store with the user alice and a document made from a book, and
  // plan.dgn with a table of a local book re-pointed in the link manager to
  // that document, picked from the store (a login of the CAD process).
  struct LinkedDocument {
    std::string documentString;  // "Projects*{GUID}"
    std::string guid;
    gridora::testing::HostRun link;  // the run of the script that linked it
  };
  LinkedDocument LinkTableToStoreDocument() {
    LinkedDocument linked;
    BookBytes(Path("Book.xlsx"), "Local", 1);
    EXPECT_EQ(Host({"store", "init", "Projects"}).exitCode, 0);
    EXPECT_EQ(Host({"store", "user", "add", "alice"}).exitCode, 0);
    fs::create_directories(Path("stored"));
    BookBytes(Path("stored/Book.xlsx"), "Stored", 42);
    const gridora::testing::HostRun added = Host({"store", "add", Path("stored/Book.xlsx"), "Projects/Costs"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    linked.documentString = added.out.substr(0, added.out.empty() ? 0 : added.out.size() - 1);
    linked.guid = linked.documentString.substr(linked.documentString.find('*') + 1);
    linked.link = Script("link.txt", R"(new plan.dgn
keyin GRIDORA CREATE
excel open Book.xlsx
excel sheet Costs
excel range A1:B2
excel press Range Import
point 0 0
select all
dialog Link Manager
  rows 211 0
  login alice Projects
  document Costs\Book.xlsx
  click 202
  click 248
  click 1
end
keyin GRIDORA LINKS
save plan.dgn
store list
)");
    return linked;
  }
  std::vector<std::vector<std::string>> Tables() {
    return gridora::testing::PlacedTableTexts(Path("machine"), Path("plan.dgn"));
  }
};

TEST_F(HostStoreRunTest, ATableOfAStoreDocumentIsEditedAndUpdatedThroughScripts) {
  const LinkedDocument linked = LinkTableToStoreDocument();
  const std::string& documentString = linked.documentString;
  const std::string& guid = linked.guid;
  gridora::testing::HostRun run = linked.link;
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find(kPassword), std::string::npos);
  EXPECT_EQ(DocumentLine(run.out, guid), "  " + guid + "  Costs\\Book.xlsx  free") << run.out;
  const gridora::testing::HostRun links = Host({"links", Path("plan.dgn")});
  EXPECT_NE(links.out.find("workbook " + documentString + ", sheet Costs"), std::string::npos) << links.out;
  // The run installed the component as its installer would.
  OpenHostMachine();
  EXPECT_EQ(RegistryText("SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", "GridoraPWPath"),
            plat::WindowsPathFromHost(GRIDORA_BIN_DIR "/GridoraPW.so"));

  // The edit checks the document out to Excel (its process logs in); Finish
  // asks what to do with it, and Check In puts the change on the server.
  run = Script("edit.txt", R"(open plan.dgn
login alice
keyin GRIDORA EDIT
point 0.5 -0.1
point 50 0
store list
expect held by alice
excel set A2 Edited
dialog "#215"
  click 1
end
excel press Finish
store list
expect free
save plan.dgn
)");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("  " + guid + "  Costs\\Book.xlsx  held by alice at C:\\"), std::string::npos) << run.out;
  // Checked in, it keeps a copy-out of the file the edit used, which is gone.
  EXPECT_EQ(DocumentLine(run.out, guid).rfind("  " + guid + "  Costs\\Book.xlsx  free; copied out by alice to C:\\", 0),
            0u)
      << run.out;
  EXPECT_EQ(Tables(), (std::vector<std::vector<std::string>>{{"Item", "Cost", "Edited", "42"}}));

  // Someone else checks in a change; an update copies the document out,
  // redraws the table from it and leaves the document free.
  OpenHostMachine();
  GUID document{};
  ASSERT_EQ(CLSIDFromString(plat::Utf8ToUtf16(guid).c_str(), &document), S_OK);
  plat::pw::SetServerBytes(document, BookBytes(Path("bobs.xlsx"), "Changed by bob", 7));
  run = Script("update.txt", R"(open plan.dgn
login alice
keyin GRIDORA UPDATE ALL
store list
save plan.dgn
)");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const std::string line = DocumentLine(run.out, guid);
  EXPECT_EQ(line.rfind("  " + guid + "  Costs\\Book.xlsx  free; copied out by alice to C:\\", 0), 0u) << run.out;
  EXPECT_EQ(Tables(), (std::vector<std::vector<std::string>>{{"Item", "Cost", "Changed by bob", "7"}}));
  EXPECT_EQ(plat::pw::StateOf(document).holder, 0);
}

// A login the store refuses and a document another user holds end the
// script's command, and the script fails naming what the system said.
TEST_F(HostStoreRunTest, AFailedLoginOrAHeldDocumentFailsTheScript) {
  const LinkedDocument linked = LinkTableToStoreDocument();
  ASSERT_EQ(linked.link.exitCode, 0) << linked.link.err << linked.link.out;
  ASSERT_EQ(Host({"store", "user", "add", "bob"}).exitCode, 0);

  setenv("GRIDORA_STORE_PASSWORD", "not-alices", 1);
  gridora::testing::HostRun run = Script("update.txt", "open plan.dgn\nlogin alice\nkeyin GRIDORA UPDATE ALL\n");
  setenv("GRIDORA_STORE_PASSWORD", kPassword, 1);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("Failed to login the data source: Projects."), std::string::npos) << run.out;
  EXPECT_EQ(run.err.rfind("gridora-host: " + Path("update.txt") + ":3: Failed to login the data source: Projects.\n", 0),
            0u)
      << run.err;

  // bob's edit holds the document: his script ends with Excel still editing.
  const char* edit = "open plan.dgn\nlogin %s\nkeyin GRIDORA EDIT\npoint 0.5 -0.1\npoint 50 0\n";
  char script[128];
  std::snprintf(script, sizeof script, edit, "bob");
  run = Script("bob.txt", script);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the script ended while a command still waited for input"), std::string::npos) << run.err;
  std::snprintf(script, sizeof script, edit, "alice");
  run = Script("alice.txt", script);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(Path("alice.txt") + ":5: Cannot open " + linked.documentString +
                         ": The document is checked out by another user.\n"),
            std::string::npos)
      << run.err;
}

// `update` logs in to the store as the user would: as its one user, or the
// user named with --user, with the password of GRIDORA_STORE_PASSWORD.
TEST_F(HostStoreRunTest, UpdateLogsInAsTheStoresUserOrTheUserNamed) {
  const LinkedDocument linked = LinkTableToStoreDocument();
  ASSERT_EQ(linked.link.exitCode, 0) << linked.link.err << linked.link.out;
  OpenHostMachine();
  GUID document{};
  ASSERT_EQ(CLSIDFromString(plat::Utf8ToUtf16(linked.guid).c_str(), &document), S_OK);
  plat::pw::SetServerBytes(document, BookBytes(Path("bobs.xlsx"), "Changed by bob", 7));

  gridora::testing::HostRun run = Host({"update", Path("plan.dgn")});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ((run.out + run.err).find(kPassword), std::string::npos);
  EXPECT_EQ(Tables(), (std::vector<std::vector<std::string>>{{"Item", "Cost", "Changed by bob", "7"}}));

  setenv("GRIDORA_STORE_PASSWORD", "not-alices", 1);
  run = Host({"update", Path("plan.dgn")});
  setenv("GRIDORA_STORE_PASSWORD", kPassword, 1);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Failed to login the data source: Projects."), std::string::npos) << run.err;

  ASSERT_EQ(Host({"store", "user", "add", "bob"}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string error;
  };
  const Case cases[] = {
      {{"update", Path("plan.dgn")}, 1,
       "gridora-host: a table names a store document and the store has several users (alice, bob): name one with "
       "--user\n"},
      {{"update", Path("plan.dgn"), "--user", "carol"}, 1, "gridora-host: no user carol in the store\n"},
      {{"update", Path("plan.dgn"), "--user", "Alice"}, 0, ""},
  };
  for (const Case& c : cases) {
    run = Host(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
    EXPECT_EQ(run.err, c.error);
  }
}

}  // namespace
