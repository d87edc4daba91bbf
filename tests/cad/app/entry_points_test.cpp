// The library's entry points called as the CAD host calls them: their results,
// the command each leaves running, and the registry values they read.
#include "cad/app/entry_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/output/writer_state.h"
#include "platform/cad/commands.h"
#include "platform/cad/output.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

using plat::cad::CommandKind;

class EntryPointsTest : public gridora::testing::MachineTest {
 protected:
  static void StartSomeModifyCommand() {
    mdlState_startModifyCommand([] { return 1; }, [](const DPoint3d*, int) { return 1; });
  }
  static void SetMachineValue(const char* name, DWORD type, const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

// Each entry point's result and the command it leaves running, started while
// a modify command runs. The create command is still to come and fails. The
// update starts its locate; updating all ends where the session could not
// be opened (no add-in here), leaving the command as it was.
TEST_F(EntryPointsTest, ResultsAndTheCommandLeftRunning) {
  struct Case {
    const char* name;
    int (*entry)();
    int result;
    CommandKind after;
  };
  const Case cases[] = {
      {"InitApplicationDll", InitApplicationDll, 0, CommandKind::Modify},
      {"UnloadApplicationDll", UnloadApplicationDll, 0, CommandKind::Modify},
      // No add-in to register: the box, and the command stays without a table.
      {"Gridora_Create", Gridora_Create, 1, CommandKind::Primitive},
      {"Gridora_Edit", Gridora_Edit, 1, CommandKind::Modify},
      {"Gridora_Update", Gridora_Update, 0, CommandKind::Modify},
      {"Gridora_Update_All", Gridora_Update_All, 0, CommandKind::Modify},
      {"Gridora_Update_Selected", Gridora_Update_Selected, 1, CommandKind::Modify},
      {"Gridora_TurnAutoUpdate", Gridora_TurnAutoUpdate, 1, CommandKind::Modify},
      {"Gridora_ManageLink", Gridora_ManageLink, 1, CommandKind::Modify},
      {"Gridora_ManageFontMap", Gridora_ManageFontMap, 1, CommandKind::Default},
      {"Product_About", Product_About, 1, CommandKind::Modify},
      {"Product_Help", Product_Help, 1, CommandKind::Modify},
      {"Product_CheckUpdate", Product_CheckUpdate, 1, CommandKind::Modify},
      {"Product_Support", Product_Support, 1, CommandKind::Modify},
      // The user cancels the list of ranges: the default command.
      {"Gridora_ImportMultiTables", Gridora_ImportMultiTables, 1, CommandKind::Default},
  };
  for (const Case& c : cases) {
    StartSomeModifyCommand();
    EXPECT_EQ(c.entry(), c.result) << c.name;
    EXPECT_EQ(plat::cad::RunningCommand(), c.after) << c.name;
  }
}

TEST_F(EntryPointsTest, InitMakesTheTemplateElement) {
  TemplateElementStorage() = MSElement{};
  ASSERT_EQ(InitApplicationDll(), 0);
  EXPECT_EQ(mdlElement_getType(&TemplateElementStorage()), LINE_ELM);
}

TEST_F(EntryPointsTest, EditStartsLocatingTables) {
  ASSERT_EQ(Gridora_Edit(), 1);
  EXPECT_EQ(plat::cad::RunningCommand(), CommandKind::Modify);
  EXPECT_TRUE(plat::cad::AutoLocateEnabled());
  EXPECT_EQ(plat::cad::FieldText(MSG_PROMPT), "Identify an Gridora:");
  // Its clean-up runs once when another command starts.
  const int cleanups = plat::cad::CleanupCount();
  mdlState_startDefaultCommand();
  EXPECT_EQ(plat::cad::CleanupCount(), cleanups + 1);
}

TEST_F(EntryPointsTest, AttachAppMenuReadsFourBytesOfAnyType) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    int result;
  };
  const Case cases[] = {
      {"DWORD 1", REG_DWORD, {1, 0, 0, 0}, 1},
      {"DWORD 0", REG_DWORD, {0, 0, 0, 0}, 0},
      {"one byte: the rest stays 0", REG_BINARY, {1}, 1},
      {"text \"1\"", REG_SZ, {'1', 0}, '1'},
      {"eight bytes do not fit", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  EXPECT_EQ(IsAttachAppMenu(), 0) << "no key";
  SetMachineValue("Other", REG_DWORD, {1, 0, 0, 0});
  EXPECT_EQ(IsAttachAppMenu(), 0) << "no value";
  for (const Case& c : cases) {
    SetMachineValue("AttachAppMenu", c.type, c.data);
    EXPECT_EQ(IsAttachAppMenu(), c.result) << c.name;
  }
}

TEST_F(EntryPointsTest, AutoUpdateIsAProfileValueOfTheUser) {
  EXPECT_EQ(IsAutoUpdate(), 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueEx(key, "AutoUpdateAll", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  RegCloseKey(key);
  EXPECT_EQ(IsAutoUpdate(), 1);
}

}  // namespace
