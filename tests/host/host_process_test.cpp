// gridora-host as the user starts it: a child process with its own machine,
// judged by its exit code and what it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/link/table_link_records.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/geometry.h"
#include "platform/cad/linkages.h"
#include "platform/cad/xattributes.h"
#include "platform/core/machine.h"
#include "platform/win/drives.h"
#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

using gridora::testing::HostRun;

class HostProcessTest : public gridora::testing::HostChildTest {
 protected:
  HostProcessTest() : HostChildTest("gridora-host-run") {}

  // A workbook with one sheet, "Costs".
  std::string Book() {
    gridora::testing::XlsxFixture book;
    worksheet_write_string(book.AddSheet("Costs"), 0, 0, "Total", nullptr);
    book.SaveTo(Path("book.xlsx"));
    return Path("book.xlsx");
  }
};

// Help asked for is output and success; a command line the host cannot read
// (none at all among them) exits 2 with the usage on standard error.
TEST_F(HostProcessTest, CommandLineErrorsExitWithTwoAndTheUsage) {
  const HostRun run = Host({"import", Path("book.xlsx")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.rfind("gridora-host: import needs -o DRAWING\n\nUsage: gridora-host", 0), 0u) << run.err;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool usageOut;  // the usage on standard output, else on standard error
  };
  const Case cases[] = {
      {{"--help"}, 0, true}, {{"-h"}, 0, true},       {{}, 2, false},          {{"frob"}, 2, false},
      {{"store"}, 2, false}, {{"store", "free"}, 2, false}, {{"links"}, 2, false},
  };
  for (const Case& c : cases) {
    const HostRun result = Host(c.args);
    const std::string& usage = c.usageOut ? result.out : result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
    EXPECT_NE(usage.find("Usage: gridora-host"), std::string::npos) << ::testing::PrintToString(c.args);
    EXPECT_NE(usage.find("store free DATASOURCE/PATH/FILE"), std::string::npos);
    EXPECT_EQ((c.usageOut ? result.err : result.out), "");
  }
  const HostRun version = Host({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("gridora-host ", 0), 0u) << version.out;
}

TEST_F(HostProcessTest, ImportNamesTheWorkbookSheetOrRangeItCannotUse) {
  const std::string book = Book();
  std::ofstream(Path("notes.xlsx")) << "not a workbook";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"import", Path("missing.xlsx"), "-o", Path("d.dgn")}, Path("missing.xlsx") + ": no such workbook"},
      {{"import", book, "--sheet", "Plan", "-o", Path("d.dgn")}, book + ": no sheet 'Plan'; its worksheets: 'Costs'"},
      {{"import", book, "--range", "A1:", "-o", Path("d.dgn")}, book + ": bad range 'A1:'"},
      {{"import", book, "--range", "A1:XFE2", "-o", Path("d.dgn")}, book + ": bad range 'A1:XFE2'"},
  };
  for (const Case& c : cases) {
    const HostRun run = Host(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.error;
    EXPECT_EQ(run.err, "gridora-host: " + c.error + "\n");
    EXPECT_FALSE(fs::exists(Path("d.dgn")));
  }
  // A folder, or a file the user may not read, is said to be that, not missing.
  fs::create_directory(Path("folder.xlsx"));
  const HostRun folder = Host({"import", Path("folder.xlsx"), "-o", Path("d.dgn")});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.err, "gridora-host: " + Path("folder.xlsx") + ": is a folder, not a workbook\n");
  std::ofstream(Path("locked.xlsx")) << "bytes";
  fs::permissions(Path("locked.xlsx"), fs::perms::none);
  if (geteuid() != 0) {  // the superuser reads it all the same
    const HostRun locked = Host({"import", Path("locked.xlsx"), "-o", Path("d.dgn")});
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_EQ(locked.err, "gridora-host: " + Path("locked.xlsx") + ": cannot read the workbook: Permission denied\n");
  }
  fs::create_directory(Path("drawings"));
  const HostRun drawingFolder = Host({"import", book, "-o", Path("drawings")});
  EXPECT_EQ(drawingFolder.exitCode, 1);
  EXPECT_EQ(drawingFolder.err, "gridora-host: " + Path("drawings") + ": is a folder; -o names the drawing file\n");
  EXPECT_FALSE(fs::exists(Path("d.dgn")));

  const HostRun damaged = Host({"import", Path("notes.xlsx"), "-o", Path("d.dgn")});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_EQ(damaged.err.rfind("gridora-host: " + Path("notes.xlsx") + ": ", 0), 0u) << damaged.err;
}

// Without --machine the machine lives in the user's own data folder; with
// neither HOME nor XDG_DATA_HOME there is none, and no shared folder stands in.
TEST_F(HostProcessTest, WithoutHomeTheMachineFolderMustBeGiven) {
  const std::string command = "env -u HOME -u XDG_DATA_HOME " GRIDORA_BIN_DIR "/gridora-host store list >" +
                              Path("out.txt") + " 2>" + Path("err.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(gridora::testing::FileText(Path("err.txt")),
            "gridora-host: no folder for the machine: give --machine FOLDER or set HOME\n");
}

// The add-in is installed by content: a file planted in its place, newer than
// the build's own, is replaced before Excel loads it.
TEST_F(HostProcessTest, APlantedAddinIsReplacedByTheBuildsOwn) {
  const fs::path installed = Path("machine") + "/ProgramData/Microsoft/AddIns/qnGridoraV8i.dll";
  fs::create_directories(installed.parent_path());
  std::ofstream(installed) << "not the add-in";
  fs::last_write_time(installed, fs::file_time_type::clock::now() + std::chrono::hours(24));
  const HostRun run = Host({"import", Book(), "--sheet", "Costs", "-o", Path("d.dgn")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(gridora::testing::FileText(installed), gridora::testing::FileText(GRIDORA_BIN_DIR "/qnGridoraV8i.so"));
}

// A workbook path naming a device is refused before a byte is read: the
// device has no size to check and no end.
TEST_F(HostProcessTest, ImportRefusesAWorkbookThatIsNoRegularFile) {
  fs::create_symlink("/dev/zero", Path("zero.xlsx"));
  const HostRun run = Host({"import", Path("zero.xlsx"), "-o", Path("d.dgn")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("gridora-host: " + Path("zero.xlsx") + ": ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("d.dgn")));
}

// Values in the first and the last cell of a sheet make its whole area the
// import's: it is refused by its size, and nothing is placed or saved.
TEST_F(HostProcessTest, ImportRefusesAnAreaBeyondTheTableLimit) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Far");
  worksheet_write_number(sheet, 0, 0, 1, nullptr);
  worksheet_write_number(sheet, 1048575, 16383, 2, nullptr);
  book.SaveTo(Path("far.xlsx"));
  const HostRun run = Host({"import", Path("far.xlsx"), "-o", Path("d.dgn")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE((run.out + run.err).find("The range $A$1:$XFD$1048576 has 17179869184 cells"), std::string::npos)
      << run.out << run.err;
  EXPECT_FALSE(fs::exists(Path("d.dgn")));
}

// A script saved with a byte-order mark runs; a dialog action on a control
// or page that is not there lists those that are.
TEST_F(HostProcessTest, ScriptsWithAMarkRunAndDialogErrorsListWhatIsThere) {
  std::ofstream(Path("bom.txt")) << "\xEF\xBB\xBFnew d.dgn\r\nsave d.dgn\r\n";
  const HostRun bom = Host({"run", Path("bom.txt")});
  EXPECT_EQ(bom.exitCode, 0) << bom.err;
  EXPECT_TRUE(fs::exists(Path("d.dgn")));

  const std::string book = Book();
  const std::string start = "new e.dgn\nkeyin GRIDORA CREATE\nexcel open book.xlsx\ndialog Options\n";
  std::ofstream(Path("control.txt")) << start << "  click 99999\n  click 1\nend\nexcel press Options\n";
  const HostRun control = Host({"run", Path("control.txt")});
  EXPECT_EQ(control.exitCode, 1);
  EXPECT_NE(control.err.find("control 99999 is missing; its controls: 1, 2, "), std::string::npos) << control.err;
  EXPECT_NE(control.err.find(", 103"), std::string::npos) << control.err;
  EXPECT_NE(control.err.find(", 248"), std::string::npos) << control.err;  // of the page shown

  std::ofstream(Path("page.txt")) << start << "  page Object\n  click 1\nend\nexcel press Options\n";
  const HostRun page = Host({"run", Path("page.txt")});
  EXPECT_EQ(page.exitCode, 1);
  EXPECT_NE(page.err.find("has no page 'Object'; its pages: 'Border', 'Text', 'Scale', 'Object & Font', 'Other'"),
            std::string::npos)
      << page.err;
}

TEST_F(HostProcessTest, ScriptErrorsNameTheScriptLine) {
  std::ofstream(Path("s.txt")) << "# a drawing\nnew d.dgn\nfrob d.dgn\n";
  const HostRun run = Host({"run", Path("s.txt")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "gridora-host: " + Path("s.txt") + ":3: unknown command 'frob'\n");
  const HostRun missing = Host({"run", Path("none.txt")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "gridora-host: " + Path("none.txt") + ": cannot read the script\n");
  fs::create_symlink("/dev/zero", Path("zero.txt"));
  const HostRun device = Host({"run", Path("zero.txt")});
  EXPECT_EQ(device.exitCode, 1);
  EXPECT_EQ(device.err, "gridora-host: " + Path("zero.txt") + ": the script is not a regular file\n");
}

TEST_F(HostProcessTest, ADialogToldAheadThatNeverComesFailsTheScript) {
  std::ofstream(Path("s.txt")) << "new d.dgn\ndialog Options\n  click 1\nend\nsave d.dgn\n";
  const HostRun run = Host({"run", Path("s.txt")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "gridora-host: " + Path("s.txt") + ": expected dialog 'Options' (line 2) never came\n");
}

TEST_F(HostProcessTest, DrawingCommandsNameAMissingDrawing) {
  for (const char* command : {"update", "links"}) {
    const HostRun run = Host({command, Path("none.dgn")});
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.err, "gridora-host: " + Path("none.dgn") + ": no such drawing\n") << command;
  }
}

// A drawing with three linked tables (the last linked by its XAttribute), a
// table cell without a workbook and another cell, saved by this process on a
// machine of its own. The cells' element IDs in order.
void SaveDrawingWithTables(const std::string& machine, const std::string& drawing, std::vector<ElementID>& ids) {
  plat::MachineOptions options;
  options.cDriveFolder = machine;
  plat::ResetMachine(options);
  ASSERT_EQ(plat::cad::NewDesignFile(plat::WindowsPathFromHost(drawing)), SUCCESS);
  struct Cell {
    const MSWChar* name;
    DPoint3d origin;
    std::vector<std::pair<UInt16, std::u16string>> linkages;
  };
  const Cell cells[] = {
      {u"Cell_Gridora", {10, 20, 0},
       {{2, u"A1:C3"}, {5, u"Costs"}, {3, u"12/14/2026 10:30:05 AM"}, {4, u"C:\\Books\\costs.xlsx"}}},
      {u"other", {0, 0, 0}, {{4, u"C:\\Books\\other.xlsx"}}},
      {u"Cell_Gridora", {1, 1, 0}, {{2, u"A1:B2"}}},
      {u"CELL_GRIDORA", {-5, 2.5, 0}, {{4, u"pw:\\\\server\\Books\\plan.xlsx|{42}"}}},
      // Its link XAttribute, which readers prefer, names another workbook.
      {u"Cell_Gridora", {3, 4, 0}, {{4, u"C:\\Books\\old.xlsx"}}},
  };
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
  for (const Cell& cell : cells) {
    MSElement header, part;
    ASSERT_EQ(mdlCell_create(&header, cell.name, &cell.origin, FALSE), SUCCESS);
    for (const auto& [key, text] : cell.linkages) mdlLinkage_appendStringLinkage(&header, key, text.c_str());
    MSElementDescr* descr = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&descr, nullptr, &header), SUCCESS);
    mdlLine_create(&part, nullptr, ends);
    mdlElmdscr_appendElement(descr, &part);
    mdlElmdscr_add(descr);
    ids.push_back(descr->el.elementId);
    mdlElmdscr_freeAll(&descr);
  }
  const ElementRef withAttribute = dgnCache_findElemByID(mdlModelRef_getCache(nullptr), ids.back());
  EditElemHandle edit(withAttribute, nullptr);
  const std::vector<std::uint8_t> record =
      EncodeTableLinkRecord({"C:\\Books\\moved.xlsx|{7}", "Plan", "B2:C4", "not a date"});
  ASSERT_EQ(edit.ScheduleWriteXAttribute(XAttributeHandlerId(kTableXAttributeMajor, kTableXAttributeMinor),
                                         kTableLinkXAttributeId, UInt32(record.size()), record.data()),
            SUCCESS);
  ASSERT_EQ(edit.ReplaceInModel(withAttribute), SUCCESS);
  ASSERT_EQ(plat::cad::SaveDesignFile(), SUCCESS);
}

TEST_F(HostProcessTest, LinksListsTheStoredLinkOfEachLinkedTable) {
  std::vector<ElementID> ids;
  SaveDrawingWithTables(Path("maker"), Path("d.dgn"), ids);
  ASSERT_EQ(ids.size(), 5u);
  const HostRun run = Host({"links", Path("d.dgn")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "table at position 1, element ID " + std::to_string(ids[0]) +
                ", origin (10, 20): workbook C:\\Books\\costs.xlsx, sheet Costs, "
                "range A1:C3, last saved 12/14/2026 10:30:05 AM\n"
                "table at position 4, element ID " + std::to_string(ids[3]) +
                ", origin (-5, 2.5): workbook pw:\\\\server\\Books\\plan.xlsx, sheet -, range -, last saved -\n"
                "table at position 5, element ID " + std::to_string(ids[4]) +
                ", origin (3, 4): workbook C:\\Books\\moved.xlsx, sheet Plan, range B2:C4, last saved -\n");

  plat::cad::NewDesignFile(plat::WindowsPathFromHost(Path("empty.dgn")));
  plat::cad::SaveDesignFile();
  EXPECT_EQ(Host({"links", Path("empty.dgn")}).out, "no linked tables\n");
}

}  // namespace
