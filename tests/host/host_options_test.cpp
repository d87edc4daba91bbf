// The options sheet end to end, through gridora-host run with the real
// libraries: the user picks the border options in the sheet the ribbon opens
// and saves them as a template; the table placed next carries them. Then,
// after the registry changed, a table placed with that template loaded
// automatically carries the template's values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/levels.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "platform/win/registry.h"
#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOptionsKey[] = "Software\\Velmora\\VelmoraQNV8i\\Gridora";
constexpr int kNamedColour = 5;
constexpr RGBColorDef kNamedColourRgb = {10, 20, 30};

// How a border line is drawn: level name, weight, colour index.
using LineLook = std::tuple<std::string, UInt32, UInt32>;

void CollectLineLooks(const MSElementDescr& descr, std::set<LineLook>& looks) {
  if (mdlElement_getType(&descr.el) == LINE_ELM) {
    LevelID level = LEVEL_NULL_ID;
    UInt32 colour = 0, weight = 0;
    mdlElement_getProperties(&level, nullptr, nullptr, &descr.el);
    mdlElement_getSymbology(&colour, &weight, nullptr, &descr.el);
    MSWChar name[MAX_LEVEL_NAME_LENGTH + 1] = {};
    mdlLevel_getName(name, MAX_LEVEL_NAME_LENGTH + 1, mdlModelRef_getActive(), level);
    looks.emplace(plat::Utf16ToUtf8(name), weight, colour);
  }
  for (const auto& component : descr.components) CollectLineLooks(*component, looks);
}

void SetValue(HKEY key, const char* name, const std::string& text) {
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                static_cast<DWORD>(text.size() + 1));
}

void SetValue(HKEY key, const char* name, DWORD number) {
  RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

class HostOptionsTest : public gridora::testing::HostChildTest {
 protected:
  HostOptionsTest() : HostChildTest("gridora-host-options") {}

  // Starts this process's own machine on drive C: `drive` (a folder of the
  // test's); the host's registry is kept in its file there.
  static void StartMachine(const std::string& drive, bool persistentRegistry) {
    plat::MachineOptions options;
    options.cDriveFolder = drive;
    options.persistentRegistry = persistentRegistry;
    plat::ResetMachine(options);
  }

  // A drawing with the levels Default (active) and Walls, and colour 5 made
  // (10, 20, 30).
  void MakeDrawing(const std::string& drawing) {
    StartMachine(Path("maker"), false);
    ASSERT_EQ(plat::cad::NewDesignFile(plat::WindowsPathFromHost(drawing)), SUCCESS);
    LevelID walls = LEVEL_NULL_ID;
    ASSERT_EQ(mdlLevel_create(&walls, mdlModelRef_getActive(), u"Walls", LEVEL_NULL_ID), SUCCESS);
    RGBColorDef colours[256];
    mdlColor_getColorTable(colours, mdlModelRef_getActive());
    colours[kNamedColour] = kNamedColourRgb;
    mdlColor_setColorTable(colours, mdlModelRef_getActive());
    ASSERT_EQ(plat::cad::SaveDesignFile(), SUCCESS);
  }

  // A sheet whose four cells have thin borders all round.
  std::string Book() {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Costs");
    lxw_format* bordered = book.AddFormat();
    format_set_border(bordered, LXW_BORDER_THIN);
    worksheet_write_string(sheet, 0, 0, "Item", bordered);
    worksheet_write_string(sheet, 0, 1, "Cost", bordered);
    worksheet_write_string(sheet, 1, 0, "Steel", bordered);
    worksheet_write_number(sheet, 1, 1, 12.5, bordered);
    book.SaveTo(Path("book.xlsx"));
    return Path("book.xlsx");
  }

  void RunScript(const std::string& name, const std::string& script) {
    std::ofstream(Path(name), std::ios::binary) << script;
    const gridora::testing::HostRun run = Host({"run", Path(name)});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  }

  // The border options of the host's machine, changed between two runs, and
  // the automatic template switched on.
  void ChangeRegistryForTheAutomaticTemplate() {
    StartMachine(Path("machine"), true);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kOptionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    SetValue(key, "BorderLayer", "Default");
    SetValue(key, "BorderThinWeight", 1);
    SetValue(key, "ThinColorIndex", 2);
    SetValue(key, "AutoLoadOptTemplate", 1);
    RegCloseKey(key);
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  }

  // The looks of the border lines of each linked table in the drawing, in
  // file order, read on this process's own machine.
  std::vector<std::set<LineLook>> TableLineLooks(const std::string& drawing) {
    StartMachine(Path("reader"), false);
    std::vector<std::set<LineLook>> tables;
    if (plat::cad::OpenDesignFile(plat::WindowsPathFromHost(drawing)) != SUCCESS) return tables;
    for (UInt32 position : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
      MSElementDescr* cell = nullptr;
      if (mdlElmdscr_read(&cell, position, mdlModelRef_getActive(), FALSE, nullptr) == 0) continue;
      MSWChar name[64] = {};
      mdlCell_extractName(name, 64, &cell->el);
      if (plat::Utf16ToUtf8(name) == "Cell_Gridora") CollectLineLooks(*cell, tables.emplace_back());
      mdlElmdscr_freeAll(&cell);
    }
    return tables;
  }
};

// The user's choices: the Border page lists both levels and names colour 5
// "5", painted in the drawing's (10, 20, 30); thin borders on Walls, weight
// 3, coloured by weight with colour 5; saved as a template, then OK.
constexpr char kChooseAndSave[] = R"(open d.dgn
keyin GRIDORA CREATE
excel open book.xlsx
excel sheet Costs
dialog Options
  page Border
  see-count 248 2
  pick 248 Default
  pick 248 Walls
  type 252 3
  click 239
  pick 260 5
  see-selection 260 5
  render 260 5 selected
  expect "FillSolidRect 2,82,14,94 #0a141e"
  menu Save to file
  file walls.opt
  click 103
  click 1
end
excel press Options
excel press Finish
point 0 0
save d.dgn
)";

TEST_F(HostOptionsTest, BordersAreDrawnWithTheChosenOptionsAndLaterWithTheAutomaticTemplate) {
  MakeDrawing(Path("d.dgn"));
  Book();
  RunScript("choose.txt", kChooseAndSave);
  ASSERT_TRUE(fs::exists(Path("walls.opt")));
  const LineLook chosen{"Walls", 3, kNamedColour};
  EXPECT_EQ(TableLineLooks(Path("d.dgn")), (std::vector<std::set<LineLook>>{{chosen}}));

  ChangeRegistryForTheAutomaticTemplate();
  const std::string automatic =
      "open d.dgn\n"
      "cfgvar VELMORA_ZQ_OPT \"" + plat::WindowsPathFromHost(Path("walls.opt")) + "\"\n"
      "keyin GRIDORA CREATE\n"
      "excel open book.xlsx\n"
      "excel sheet Costs\n"
      "dialog \"Options - walls.opt\"\n"
      "  page Border\n"
      "  see 248 Walls\n"
      "  see 252 3\n"
      "  click 2\n"
      "end\n"
      "excel press Options\n"
      "excel press Finish\n"
      "expect \"walls.opt is loaded.\"\n"
      "point 50 0\n"
      "save d.dgn\n";
  RunScript("automatic.txt", automatic);
  EXPECT_EQ(TableLineLooks(Path("d.dgn")), (std::vector<std::set<LineLook>>{{chosen}, {chosen}}));
}

}  // namespace
