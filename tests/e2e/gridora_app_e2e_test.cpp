// The CAD host loads the CAD library by path, a key-in starts the edit
// command, and the user's data points locate only linked tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/cad_host.h"
#include "platform/cad/commands.h"
#include "platform/cad/input.h"
#include "platform/cad/locate.h"
#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/e2e/built_library.h"
#include "tests/support/locate_scene.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace gridora::testing;
using plat::cad::CommandKind;

constexpr const char* kNothingFound = "No Gridoras Found.";

class GridoraAppE2eTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    module_ = plat::cad::LoadApplication(plat::WindowsPathFromHost(kCadLibrary));
    ASSERT_NE(module_, nullptr) << plat::LastModuleLoadError();
    ASSERT_TRUE(plat::cad::DefineKeyin("Gridora_Edit", module_, "Gridora_Edit"));
  }
  void TearDown() override {
    if (module_) plat::cad::UnloadApplication(module_);
    MachineTest::TearDown();
  }
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message); }

  HMODULE module_ = nullptr;
};

TEST_F(GridoraAppE2eTest, EditLocatesOnlyLinkedTables) {
  const UInt32 table = AddSceneCell(u"Cell_Gridora", {kWorkbookPathKey}, 0);
  AddSceneCell(u"Cell_Gridora", {2, 5}, 10);  // saved without its workbook
  AddSceneLine(20);
  // A stack, newest on top: a line over an unsaved table cell over a table.
  const UInt32 stackedTable = AddSceneCell(u"cell_gridora", {kWorkbookPathKey}, 30);
  AddSceneCell(u"Cell_Gridora", {}, 30);
  AddSceneLine(30);

  ASSERT_EQ(plat::cad::SendKeyin("gridora_edit"), 1);
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "Identify an Gridora:");

  struct Step {
    double x;
    UInt32 located;
    const char* message;  // the message field afterwards
  };
  const Step steps[] = {
      {20.5, 0, kNothingFound},      // a line
      {10.5, 0, kNothingFound},      // a table cell that names no workbook
      {30.5, stackedTable, ""},      // under the line and the cell
  };
  for (const Step& step : steps) {
    plat::cad::ClearTranscript();
    plat::cad::SendDataPoint(Uors(step.x, 0), 1);
    EXPECT_EQ(plat::cad::LocatedElement(), step.located) << step.x;
    EXPECT_EQ(Messages(), step.message[0] ? std::vector<std::string>{step.message} : std::vector<std::string>{})
        << step.x;
  }

  // A reset drops the table (nothing else is there); the next ends the command.
  const int cleanups = plat::cad::CleanupCount();
  plat::cad::SendReset();
  EXPECT_EQ(plat::cad::LocatedElement(), 0u);
  EXPECT_EQ(plat::cad::RunningCommand(), CommandKind::Modify);
  plat::cad::SendReset();
  EXPECT_EQ(plat::cad::RunningCommand(), CommandKind::Default);
  EXPECT_EQ(plat::cad::CleanupCount(), cleanups + 1);

  // Accepting a located table whose workbook is not on disk ends the command.
  ASSERT_EQ(plat::cad::SendKeyin("gridora_edit"), 1);
  plat::cad::SendDataPoint(Uors(0.5, 0), 1);
  EXPECT_EQ(plat::cad::LocatedElement(), table);
  plat::cad::ClearTranscript();
  plat::cad::SendDataPoint(Uors(50, 0), 1);
  std::vector<std::string> advice;
  for (const auto& record : plat::cad::Transcript())
    if (record.kind == plat::cad::OutputKind::AdvisoryBox) advice.push_back(record.detail);
  ASSERT_EQ(advice.size(), 1u);
  EXPECT_EQ(advice[0].rfind("Unable to update. Cannot find ", 0), 0u) << advice[0];
  EXPECT_EQ(plat::cad::RunningCommand(), CommandKind::Default);
}

// The host ends the command and calls UnloadApplicationDll; the application
// object's end releases the session a second time, which finds nothing to do.
TEST_F(GridoraAppE2eTest, UnloadWithACommandRunningReleasesTwiceHarmlessly) {
  constexpr const char* kAddinKey = "Software\\Microsoft\\Office\\Excel\\Addins\\Gridora.qnGridoraV8i";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kAddinKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD loadBehavior = 3;
  RegSetValueEx(key, "LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior), sizeof loadBehavior);
  ASSERT_EQ(plat::cad::SendKeyin("Gridora_Edit"), 1);
  const int cleanups = plat::cad::CleanupCount();
  ASSERT_TRUE(plat::cad::UnloadApplication(module_));
  module_ = nullptr;
  EXPECT_EQ(plat::cad::CleanupCount(), cleanups + 1);
  EXPECT_EQ(plat::cad::RunningCommand(), CommandKind::Default);
  EXPECT_EQ(GetModuleHandle("qnlGridora.dll"), nullptr);
  EXPECT_TRUE(plat::MessageBoxes().empty());
  EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::Error).empty());
  EXPECT_EQ(plat::cad::SendKeyin("Gridora_Edit"), -1);
  // The release turned the add-in's loading off.
  DWORD size = sizeof loadBehavior;
  ASSERT_EQ(RegQueryValueEx(key, "LoadBehavior", nullptr, nullptr, reinterpret_cast<BYTE*>(&loadBehavior), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(loadBehavior, 0u);
  RegCloseKey(key);
}

}  // namespace
