// The multi-table import with the real libraries: the list dialog is
// answered with "Import", the CAD library starts Excel, which connects the
// registered add-in; each item's range arrives as its own table and data
// points place the tables one after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/cad_host.h"
#include "platform/cad/cells.h"
#include "platform/cad/commands.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/input.h"
#include "platform/cad/linkages.h"
#include "platform/cad/transcript.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/drives.h"
#include "platform/win/messages.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "tests/e2e/built_library.h"
#include "tests/support/built_addin.h"
#include "tests/support/locate_scene.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace gridora::testing;
using Texts = std::vector<std::string>;

constexpr char kSavedItemsKey[] = "Software\\Velmora\\VelmoraQNV8i\\Gridora\\MultiImportList";
constexpr int kMostDataPoints = 6;

class MultiImportE2eTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    std::filesystem::create_directories(DriveC() / "Data");
    for (const char* name : {"A", "B", "C"}) SaveBook(name);
    ASSERT_TRUE(RegisterBuiltAddin());
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
    module_ = plat::cad::LoadApplication(plat::WindowsPathFromHost(kCadLibrary));
    ASSERT_NE(module_, nullptr) << plat::LastModuleLoadError();
    ASSERT_TRUE(plat::cad::DefineKeyin("Gridora_ImportMultiTables", module_, "Gridora_ImportMultiTables"));
    user_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(user_);
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    if (module_) plat::cad::UnloadApplication(module_);
    MachineTest::TearDown();
  }
  // C:\Data\<name>.xlsx: Sheet1 holds "<name>1" and 1 in A1:B1, Sheet2 "<name>2" in A1.
  void SaveBook(const std::string& name) {
    XlsxFixture book;
    lxw_worksheet* first = book.AddSheet("Sheet1");
    worksheet_write_string(first, 0, 0, (name + "1").c_str(), nullptr);
    worksheet_write_number(first, 0, 1, 1, nullptr);
    worksheet_write_string(book.AddSheet("Sheet2"), 0, 0, (name + "2").c_str(), nullptr);
    book.SaveTo((DriveC() / "Data" / (name + ".xlsx")).string());
  }
  static void SaveItems(const Texts& texts) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSavedItemsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const std::string& text : texts) RegSetValueEx(key, text.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);
  }
  // Imports the saved items and places every table that comes with data
  // points 30 units apart; the texts of each placed table, in placing order.
  std::vector<Texts> ImportAndPlace() {
    user_->ExpectModal(plat::DialogExpectation("#2001", {plat::Click(IDOK)}));
    EXPECT_EQ(plat::cad::SendKeyin("gridora_importmultitables"), 1);
    plat::PumpMessages();
    user_->Verify();
    for (int point = 0; point < kMostDataPoints && plat::cad::RunningCommand() == plat::cad::CommandKind::Primitive;
         ++point) {
      plat::cad::SendDataPoint(Uors(30.0 * point, 0), 1);
      plat::PumpMessages();
    }
    std::vector<Texts> tables;
    for (UInt32 filePos : plat::cad::ElementPositions(CELL_HEADER_ELM)) tables.push_back(CellTexts(filePos));
    return tables;
  }
  // Whether the cell stores the options it was made with (the options'
  // format version, linkage key 50, leads them).
  static bool StoresItsOptions(UInt32 filePos) {
    MSElement cell;
    if (mdlElement_read(&cell, mdlModelRef_getActive(), filePos) != SUCCESS) return false;
    for (const auto& linkage : cell.stringLinkages)
      if (linkage.key == 50) return true;
    return false;
  }
  static Texts CellTexts(UInt32 filePos) {
    MSElementDescr* descr = nullptr;
    Texts texts;
    if (mdlElmdscr_read(&descr, filePos, mdlModelRef_getActive(), FALSE, nullptr) == 0) return texts;
    CollectTexts(*descr, texts);
    mdlElmdscr_freeAll(&descr);
    return texts;
  }
  static void CollectTexts(const MSElementDescr& descr, Texts& texts) {
    std::u16string_view text = descr.el.text;
    if (text.starts_with(u'\uFEFF')) text.remove_prefix(1);
    if (!text.empty()) texts.push_back(plat::Utf16ToUtf8(std::u16string(text)));
    for (const auto& child : descr.components) CollectTexts(*child, texts);
  }

  HMODULE module_ = nullptr;
  std::shared_ptr<plat::ScriptedUserDriver> user_;
};

// Which tables are placed when an item fails, each storing its options, and
// that the session always ends with Excel gone and the default command running.
TEST_F(MultiImportE2eTest, AFailingItemLeavesTheOthersToBePlaced) {
  const struct {
    const char* name;
    Texts items;
    std::vector<Texts> placed;
  } cases[] = {
      {"one workbook, three items",
       {"C:\\Data\\A.xlsx*Sheet1*A1:B1", "C:\\Data\\A.xlsx*Sheet2*A1", "C:\\Data\\A.xlsx*Sheet1*A1"},
       {{"A1", "1"}, {"A2"}, {"A1"}}},
      {"first fails",
       {"C:\\Data\\A.xlsx*NoSheet*", "C:\\Data\\B.xlsx*Sheet1*A1:B1", "C:\\Data\\C.xlsx*Sheet2*A1"},
       {{"B1", "1"}, {"C2"}}},
      {"middle fails",
       {"C:\\Data\\A.xlsx*Sheet1*A1:B1", "C:\\Data\\B.xlsx*Sheet1*NoSuchName", "C:\\Data\\C.xlsx*Sheet2*A1"},
       {{"A1", "1"}, {"C2"}}},
      {"last fails",
       {"C:\\Data\\A.xlsx*Sheet1*A1:B1", "C:\\Data\\B.xlsx*Sheet2*A1", "C:\\Data\\Gone.xlsx*Sheet1*"},
       {{"A1", "1"}, {"B2"}}},
      // The failed item closed the workbook its neighbour shares.
      {"failing item of a shared workbook",
       {"C:\\Data\\A.xlsx*Sheet1*A1:B1", "C:\\Data\\A.xlsx*NoSheet*", "C:\\Data\\A.xlsx*Sheet2*A1"},
       {{"A1", "1"}, {"A2"}}},
      {"all fail", {"C:\\Data\\Gone.xlsx*Sheet1*", "C:\\Data\\A.xlsx*NoSheet*"}, {}},
      {"empty list", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plan.dgn"), SUCCESS);
    RegDeleteTree(HKEY_CURRENT_USER, kSavedItemsKey);
    SaveItems(c.items);
    plat::cad::ClearTranscript();
    EXPECT_EQ(ImportAndPlace(), c.placed)
        << ::testing::PrintToString(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message));
    EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Default);
    EXPECT_TRUE(plat::RunningExcelProcesses().empty());
    for (UInt32 filePos : plat::cad::ElementPositions(CELL_HEADER_ELM)) EXPECT_TRUE(StoresItsOptions(filePos));
  }
}

// With "split rows to columns" set, the first table waits for its two corners
// and is written once, at the second; the areas after it are dropped, as a
// create's split placement does.
TEST_F(MultiImportE2eTest, SplitModePlacesTheFirstTableOnceAtItsCorners) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD split = 1;
  RegSetValueEx(key, "SplitRowsToColumns", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&split), sizeof split);
  RegCloseKey(key);
  SaveItems({"C:\\Data\\A.xlsx*Sheet1*A1:B1", "C:\\Data\\B.xlsx*Sheet2*A1"});
  EXPECT_EQ(ImportAndPlace(), (std::vector<Texts>{{"A1", "1"}}))
      << ::testing::PrintToString(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message));
  EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Default);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
}

}  // namespace
