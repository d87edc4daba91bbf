#pragma once
// A drawing at C:\Drawings\plan.dgn with a fresh "Cell_Gridora" cell and a
// current setup, for the tests of a table's stored link.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/transcript.h"
#include "platform/core/textconv.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

inline constexpr char kDrawingPath[] = "C:\\Drawings\\plan.dgn";

class TableLinkTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    ASSERT_EQ(plat::cad::NewDesignFile(kDrawingPath), SUCCESS);
    ASSERT_EQ(mdlCell_create(&cell_, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    FuncState = kFuncStateCreate;
    SetCurrentSetup(&setup_);
  }
  void TearDown() override {
    SetCurrentSetup(nullptr);
    FuncState = kFuncStateCreate;
    MachineTest::TearDown();
  }

  static void SetMainValue(const char* name, int value) {
    SetOptionsRegistryRoot();
    CRegistry::SetInt(kMainSection, name, value);
  }
  // Creates a file below drive C: ("Data/book.xlsx").
  void MakeFile(const std::string& relative) {
    const auto path = DriveC() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::vector<UInt16> Keys() const {
    std::vector<UInt16> keys;
    for (const auto& linkage : cell_.stringLinkages) keys.push_back(linkage.key);
    return keys;
  }
  // The text of the first linkage with the key; "<none>" when there is none.
  std::string Text(UInt16 key) const {
    for (const auto& linkage : cell_.stringLinkages)
      if (linkage.key == key) return plat::Utf16ToUtf8(linkage.text);
    return "<none>";
  }
  void Append(UInt16 key, const std::string& text) {
    ASSERT_EQ(mdlLinkage_appendStringLinkage(&cell_, key, plat::Utf8ToUtf16(text).c_str()), SUCCESS);
  }
  static std::vector<std::string> Boxes() {
    return plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox);
  }

  MSElement cell_;
  GridoraSetup setup_;
};

}  // namespace gridora::testing
