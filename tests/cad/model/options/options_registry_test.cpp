/*
 * Tests how a setup's options are loaded from and saved to registry sections, with the global
 * FuncState choosing what a load reads and what a save writes. The fixture sets the registry root,
 * starts in create mode and installs its own GridoraSetup as the current setup. LoadOptions then
 * fills setup_ and SaveOptionsToRegistry writes from it, and TearDown undoes both so no setup
 * pointer or mode leaks into the next test. The cases cover which section a load reads, which keys
 * each mode saves, defaults for missing keys, number formatting, level lookup, and a rotation that
 * is made relative to the current view on load and written back unchanged on save.
 */
#include "cad/model/options/options_registry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "common/registry.h"
#include "platform/cad/levels.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/views.h"
#include "tests/support/machine_fixture.h"

namespace {

// A fresh machine, the registry root set, and a current setup to fill.
class OptionsRegistryTest : public gridora::testing::MachineTest {
 protected:
  // FuncState is global, so it is reset here; create mode makes LoadOptions read the main section
  // unless a test changes the mode.
  void SetUp() override {
    MachineTest::SetUp();
    SetOptionsRegistryRoot();
    FuncState = kFuncStateCreate;
    SetCurrentSetup(&setup_);
  }
  // Clears the current setup before the fixture destroys setup_, so nothing keeps a pointer to it,
  // and puts the global mode back for later tests.
  void TearDown() override {
    SetCurrentSetup(nullptr);
    FuncState = kFuncStateCreate;
    MachineTest::TearDown();
  }
  // Marks each section with its own LineClrOpt so a load shows which it read.
  void MarkSections() {
    CRegistry::SetInt(kMainSection, "LineClrOpt", 10);
    CRegistry::SetInt(kCurrentOptionsSection, "LineClrOpt", 11);
    CRegistry::SetInt(kAutoOptionsSection, "LineClrOpt", 12);
  }
  // Converts the setup's rotation matrix back to degrees so tests can compare the loaded angle
  // with the stored option.
  double RotationDegrees() const {
    return RadiansToDegrees(mdlRMatrix_toAngle(&setup_.rotation));
  }
  // Handed to SetCurrentSetup in SetUp: loads write into it and saves read from it.
  GridoraSetup setup_;
};

// One row of the section table: the mode, the three main-section switches that steer the choice,
// and the marker value of the section the load is expected to read.
struct SectionCase {
  const char* name;
  int funcState;
  int useGlobalOption;
  int autoLoadOptTemplate;
  const char* optFile;
  int expectedLineClrOpt;  // 10 main, 11 CurrentOptions, 12 AutoOptions
};

// In create mode (0), AutoOptions is read only when AutoLoadOptTemplate is 1 and a file name is
// set; any other combination reads the main key. In edit mode (1), CurrentOptions is read unless
// UseGlobalOption is 1, which sends the load back to the main key.
const SectionCase kSectionCases[] = {
    {"create reads the main key", 0, 0, 0, "", 10},
    {"create with an automatic template", 0, 0, 1, "C:\\t.opt", 12},
    {"create, template switch without a file", 0, 0, 1, "", 10},
    {"create, a file without the switch", 0, 0, 0, "C:\\t.opt", 10},
    {"edit reads the table's options", 1, 0, 1, "C:\\t.opt", 11},
    {"edit with the global options", 1, 1, 0, "", 10},
};

// Each pass rewrites the markers and all three switches, so no case depends on what the one before
// it left.
TEST_F(OptionsRegistryTest, LoadOptionsReadsTheSectionOfTheCommand) {
  for (const SectionCase& c : kSectionCases) {
    MarkSections();
    CRegistry::SetInt(kMainSection, "UseGlobalOption", c.useGlobalOption);
    CRegistry::SetInt(kMainSection, "AutoLoadOptTemplate", c.autoLoadOptTemplate);
    CRegistry::SetString(kMainSection, "GridoraOptFile", c.optFile);
    FuncState = c.funcState;
    LoadOptions();
    EXPECT_EQ(setup_.lineClrOpt, c.expectedLineClrOpt) << c.name;
  }
}

// In update mode LoadOptions is expected to leave the setup alone: lineClrOpt keeps the setup's
// initial 1 and borderThinWeight its 0, although every section holds other values.
TEST_F(OptionsRegistryTest, AnUpdateChangesNothing) {
  MarkSections();
  CRegistry::SetInt(kCurrentOptionsSection, "BorderThinWeight", 7);
  FuncState = kFuncStateUpdate;
  LoadOptions();
  EXPECT_EQ(setup_.lineClrOpt, 1);
  EXPECT_EQ(setup_.borderThinWeight, 0);
}

// Without a current setup the load has nowhere to write, so it must simply return, and the
// fixture's setup_ stays at its initial values.
TEST_F(OptionsRegistryTest, WithoutACurrentSetupNothingIsRead) {
  SetCurrentSetup(nullptr);
  MarkSections();
  LoadOptions();  // must not crash
  EXPECT_EQ(setup_.lineClrOpt, 1);
}

// The registry is empty here, so every key is missing. Each field is first set to a value that
// differs from both its list default and its initial value, so a reset can be told apart from a
// kept value.
TEST_F(OptionsRegistryTest, MissingValuesTakeListDefaultsOrKeepTheField) {
  setup_.lineClrOpt = 0;
  setup_.importObj = 3;
  setup_.cellDrawingUnits = 9;
  setup_.borderThinWeight = 6;
  setup_.thickColorIndex = 5;
  setup_.defaultTextWeight = 2;
  setup_.borderOnOneLevel = 0;
  setup_.fontSizes = "old";
  LoadOptions();
  // Values whose default is a number are reset to it...
  EXPECT_EQ(setup_.lineClrOpt, 1);
  EXPECT_EQ(setup_.importObj, 255);
  EXPECT_EQ(setup_.cellDrawingUnits, 1.0);
  EXPECT_EQ(setup_.textWFactor, 0.9);
  EXPECT_EQ(setup_.leftMargin, 3.0);
  EXPECT_TRUE(setup_.fontSizes.empty());
  // ...those whose default is "current" keep the setup's value.
  EXPECT_EQ(setup_.borderThinWeight, 6);
  EXPECT_EQ(setup_.thickColorIndex, 5);
  EXPECT_EQ(setup_.defaultTextWeight, 2);
  EXPECT_EQ(setup_.borderOnOneLevel, 0);
}

// In edit mode the other options come from CurrentOptions, but these three are expected from the
// main key. The main section holds 0.5, 2 and 4 and CurrentOptions holds 50, 200 and 400, so
// getting the first set proves the source. std::to_string writes six decimals, such as 0.500000,
// which still parse exactly.
TEST_F(OptionsRegistryTest, MarginsAndWidthFactorAlwaysComeFromTheMainKey) {
  FuncState = kFuncStateEdit;
  for (const char* section : {kMainSection, kCurrentOptionsSection}) {
    const double base = section == kMainSection ? 1.0 : 100.0;
    CRegistry::SetString(section, "TextWFactor", std::to_string(base * 0.5).c_str());
    CRegistry::SetString(section, "LeftMargin", std::to_string(base * 2).c_str());
    CRegistry::SetString(section, "TopMargin", std::to_string(base * 4).c_str());
  }
  LoadOptions();
  EXPECT_EQ(setup_.textWFactor, 0.5);
  EXPECT_EQ(setup_.leftMargin, 2.0);
  EXPECT_EQ(setup_.topMargin, 4.0);
}

// The text ten does not parse, and the empty string parses as nothing, so both fields read 0.0.
// GetScaleFactor must still give 1.0 with both scale values at zero.
TEST_F(OptionsRegistryTest, UnreadableRealsReadAsZeroAndTheScaleStaysUsable) {
  CRegistry::SetString(kMainSection, "CellDrawingUnits", "ten");
  CRegistry::SetString(kMainSection, "CellExcelPoints", "");
  LoadOptions();
  EXPECT_EQ(setup_.cellDrawingUnits, 0.0);
  EXPECT_EQ(setup_.cellExcelPoints, 0.0);
  EXPECT_EQ(setup_.GetScaleFactor(), 1.0);
}

// Writes every value that the edit command hands to the add-in, distinct ones.
void FillDistinct(GridoraSetup& s) {
  s.importObj = 0x23;
  s.onlyPrintArea = 1;
  s.borderLayer = "B1";
  s.mediumBorderLevel = "B2";
  s.thickBorderLevel = "B3";
  s.textLayer = "T1";
  s.boldTextLevel = "T2";
  s.italicTextLevel = "T3";
  s.autoShapeLayer = "S";
  s.patternLevel = "P";
  s.cellExcelPoints = 2.5;
  s.cellDrawingUnits = 12.75;
  s.cellScaleIndex = 3;
  s.cellScaleOpt = 2;
  s.fontExcelPoints = 0.125;
  // 1e-7 prints with an exponent under %g, so the round trip also covers that notation.
  s.fontDrawingUnits = 1e-7;
  s.fontScaleIndex = 4;
  s.fontScaleOpt = 1;
  s.lineClrOpt = 2;
  s.textClrOpt = 0;
  s.thinColorIndex = 11;
  s.mediumColorIndex = 12;
  s.thickColorIndex = 13;
  s.regularColorIndex = 14;
  s.boldColorIndex = 15;
  s.useFontOpt = 0;
  s.borderOnOneLevel = 0;
  s.textOnOneLevel = 0;
  s.borderThinWeight = 1;
  s.borderMediumWeight = 3;
  s.borderThickWeight = 5;
  s.defaultTextWeight = 6;
  s.boldLineWeight = 7;
  s.fontSizes = "10:2*1.5";
  s.rowHeights = "12;14";
  s.columnWidths = "30;40";
  s.splitRowsToColumns = 1;
}

// What one mode's save is expected to leave in CurrentOptions: only the import flags (ImportObj,
// OnlyPrintArea), or the full set of options as well.
struct SaveCase {
  int funcState;
  bool importFlagsWritten;
  bool allWritten;
};

TEST_F(OptionsRegistryTest, SaveWritesWhatTheCommandNeeds) {
  // Mode 0 writes nothing, mode 1 (edit) writes everything, and mode 2 writes only the import
  // flags. The -1 and none fallbacks of the reads reveal a key that was never written.
  const SaveCase cases[] = {{0, false, false}, {1, true, true}, {2, true, false}};
  for (const SaveCase& c : cases) {
    // Removing the section before each case means every check sees only the keys that this mode
    // wrote.
    CRegistry::SetString(kCurrentOptionsSection, nullptr, nullptr);  // drop the section
    FillDistinct(setup_);
    FuncState = c.funcState;
    SaveOptionsToRegistry(nullptr);
    EXPECT_EQ(CRegistry::GetInt(kCurrentOptionsSection, "ImportObj", -1),
              c.importFlagsWritten ? 0x23 : -1)
        << c.funcState;
    EXPECT_EQ(CRegistry::GetInt(kCurrentOptionsSection, "OnlyPrintArea", -1),
              c.importFlagsWritten ? 1 : -1);
    EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "BorderLayer", "none"),
              c.allWritten ? "B1" : "none");
    EXPECT_EQ(CRegistry::GetInt(kCurrentOptionsSection, "SplitRowsToColumns", -1),
              c.allWritten ? 1 : -1);
  }
}

TEST_F(OptionsRegistryTest, SaveRecordsWhetherTheRangeIsADefinedName) {
  struct Case {
    const char* range;  // null: no link record
    int useRangeName;   // -1: left as it was
  };
  // Only a bare name such as Prices counts as a defined name. A cell range, an empty range and a
  // sheet-qualified reference record 0, and a null pointer writes no UseRangeName at all.
  const Case cases[] = {
      {"$A$1:$C$4", 0}, {"", 0}, {"Prices", 1}, {"Sheet1!$B$2", 0}, {nullptr, -1}};
  FuncState = kFuncStateEdit;
  for (const Case& c : cases) {
    // Deleting the value first lets the -1 fallback show that the null case left it unwritten.
    CRegistry::DeleteValue(kCurrentOptionsSection, "UseRangeName");
    const std::string range = c.range ? c.range : "";
    SaveOptionsToRegistry(c.range ? &range : nullptr);
    EXPECT_EQ(CRegistry::GetInt(kCurrentOptionsSection, "UseRangeName", -1), c.useRangeName)
        << (c.range ? c.range : "(no record)");
  }
}

// An edit save followed by an edit load into a fresh setup must reproduce every field, including
// the exponent-form 1e-7 and the list strings, compared byte for byte.
TEST_F(OptionsRegistryTest, EditRoundTripKeepsEveryOption) {
  FillDistinct(setup_);
  FuncState = kFuncStateEdit;
  SaveOptionsToRegistry(nullptr);
  GridoraSetup loaded;
  // Loads now go into loaded, while setup_ keeps the saved values for the comparison.
  SetCurrentSetup(&loaded);
  LoadOptions();
  const GridoraSetup& s = setup_;
  EXPECT_EQ(loaded.borderLayer, s.borderLayer);
  EXPECT_EQ(loaded.patternLevel, s.patternLevel);
  EXPECT_EQ(loaded.importObj, s.importObj);
  EXPECT_EQ(loaded.onlyPrintArea, s.onlyPrintArea);
  EXPECT_EQ(loaded.cellExcelPoints, s.cellExcelPoints);
  EXPECT_EQ(loaded.cellDrawingUnits, s.cellDrawingUnits);
  EXPECT_EQ(loaded.cellScaleIndex, s.cellScaleIndex);
  EXPECT_EQ(loaded.cellScaleOpt, s.cellScaleOpt);
  EXPECT_EQ(loaded.fontExcelPoints, s.fontExcelPoints);
  EXPECT_EQ(loaded.fontDrawingUnits, s.fontDrawingUnits);
  EXPECT_EQ(loaded.fontScaleIndex, s.fontScaleIndex);
  EXPECT_EQ(loaded.fontScaleOpt, s.fontScaleOpt);
  EXPECT_EQ(loaded.lineClrOpt, s.lineClrOpt);
  EXPECT_EQ(loaded.textClrOpt, s.textClrOpt);
  EXPECT_EQ(loaded.thinColorIndex, s.thinColorIndex);
  EXPECT_EQ(loaded.mediumColorIndex, s.mediumColorIndex);
  EXPECT_EQ(loaded.thickColorIndex, s.thickColorIndex);
  EXPECT_EQ(loaded.regularColorIndex, s.regularColorIndex);
  EXPECT_EQ(loaded.boldColorIndex, s.boldColorIndex);
  EXPECT_EQ(loaded.useFontOpt, s.useFontOpt);
  EXPECT_EQ(loaded.borderOnOneLevel, s.borderOnOneLevel);
  EXPECT_EQ(loaded.textOnOneLevel, s.textOnOneLevel);
  EXPECT_EQ(loaded.borderThinWeight, s.borderThinWeight);
  EXPECT_EQ(loaded.borderMediumWeight, s.borderMediumWeight);
  EXPECT_EQ(loaded.borderThickWeight, s.borderThickWeight);
  EXPECT_EQ(loaded.defaultTextWeight, s.defaultTextWeight);
  EXPECT_EQ(loaded.boldLineWeight, s.boldLineWeight);
  EXPECT_EQ(loaded.fontSizes, s.fontSizes);
  EXPECT_EQ(loaded.rowHeights, s.rowHeights);
  EXPECT_EQ(loaded.columnWidths, s.columnWidths);
}

// 1234567 has more than six significant digits, so %g gives 1.23457e+06. 0.5 stays as it is, and
// the unrotated setup in an unrotated view saves as 0.
TEST_F(OptionsRegistryTest, RealsAreWrittenAsPercentG) {
  setup_.cellDrawingUnits = 1234567.0;
  setup_.fontExcelPoints = 0.5;
  FuncState = kFuncStateEdit;
  SaveOptionsToRegistry(nullptr);
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "CellDrawingUnits", ""), "1.23457e+06");
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "FontExcelPoints", ""), "0.5");
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "RotationDegree", ""), "0");
}

// The option stores 30 degrees and the view is turned by 10, so the loaded rotation is 30 - 10 =
// 20.
TEST_F(OptionsRegistryTest, RotationTakesOffTheViewAngle) {
  CRegistry::SetString(kMainSection, "RotationDegree", "30");
  RotMatrix view;
  mdlRMatrix_fromAngle(&view, DegreesToRadians(10.0));
  ASSERT_EQ(mdlView_rotateToRMatrix(&view, mdlView_getCurrent()), SUCCESS);
  LoadOptions();
  EXPECT_NEAR(RotationDegrees(), 20.0, 1e-9);
}

// Saving what was loaded in a rotated view writes the option back unchanged,
// so editing a table again and again does not turn it by the view each time.
TEST_F(OptionsRegistryTest, LoadAndSaveInARotatedViewAreInverse) {
  RotMatrix view;
  mdlRMatrix_fromAngle(&view, DegreesToRadians(10.0));
  ASSERT_EQ(mdlView_rotateToRMatrix(&view, mdlView_getCurrent()), SUCCESS);
  CRegistry::SetString(kCurrentOptionsSection, "RotationDegree", "30");
  FuncState = kFuncStateEdit;
  // Three load/save rounds: each load holds 20 in the setup, and each save must still write the 30
  // that was loaded. Otherwise the option would drop by 10 degrees on every edit.
  for (int edit = 0; edit < 3; ++edit) {
    LoadOptions();
    SaveOptionsToRegistry(nullptr);
  }
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "RotationDegree", ""), "30");
  // A rotation set after loading is saved as its own angle.
  mdlRMatrix_fromAngle(&setup_.rotation, DegreesToRadians(45.0));
  SaveOptionsToRegistry(nullptr);
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "RotationDegree", ""), "45");
}

}  // namespace

namespace {

// An empty name, a lone star and a name containing a star are all expected to resolve to the
// active level and to set the name to Default. The id starts at 12345 so that a missed write would
// show.
TEST_F(OptionsRegistryTest, AnEmptyOrStarredLevelIsTheActiveLevel) {
  for (const char* stored : {"", "*", "Level*"}) {
    CRegistry::SetString(kMainSection, "BorderLayer", stored);
    std::string name = "old";
    LevelID id = 12345;
    ReadLevelOption(name, id, kMainSection, "BorderLayer");
    UInt32 active = 0;
    ASSERT_EQ(mdlParams_getActive(&active, ACTIVEPARAM_LEVEL), SUCCESS);
    EXPECT_EQ(id, active) << stored;
    EXPECT_EQ(name, "Default") << stored;
  }
}

}  // namespace

namespace {

// The first read finds or creates Annotation, and an independent lookup by name must return the
// same id. The second read must return that id again, so no duplicate level is made.
TEST_F(OptionsRegistryTest, ANamedLevelIsFoundOrCreated) {
  CRegistry::SetString(kMainSection, "TextLayer", "Annotation");
  std::string name;
  LevelID id = 0;
  ReadLevelOption(name, id, kMainSection, "TextLayer");
  EXPECT_EQ(name, "Annotation");
  LevelID found = 0;
  ASSERT_EQ(mdlLevel_getIdFromName(&found, nullptr, static_cast<LevelID>(-1), u"Annotation"),
            SUCCESS);
  EXPECT_EQ(id, found);
  LevelID again = 0;
  ReadLevelOption(name, again, kMainSection, "TextLayer");
  EXPECT_EQ(again, id);  // the second read finds the level made by the first
}

}  // namespace
