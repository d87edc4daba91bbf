// The link, options and font map of a table stored as string linkages on its cell.
#include <gtest/gtest.h>

#include "cad/model/table/xls_link_info.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/levels.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/table_link_fixture.h"

namespace {

using gridora::testing::DecimalCommaLocale;
using gridora::testing::TableLinkTest;
using S = GridoraSetup;

// The sheet name is non-ASCII and the save time is exact to the second, so a round trip checks
// both the text encoding and that seconds survive.
xlslinkinfo Link(const std::string& path) {
  xlslinkinfo link;
  link.workbookPath = path;
  link.sheet = "Kosten äöü";
  link.range = "$A$1:$D$9";
  link.lastSaveTime = COleDateTime(2026, 12, 14, 10, 30, 15);
  return link;
}

TEST_F(TableLinkTest, LinkSurvivesARoundTripWithNonAsciiTexts) {
  const xlslinkinfo saved = Link("C:\\Daten\\Übersicht 2026.xlsx");
  // With the last argument false, only the link is stored and no option keys; a result of 1 means
  // it was written.
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &saved, false), 1);
  // The link takes four string linkages written in key order 2, 5, 3, 4; the tests below show key
  // 4 holds the workbook path and key 3 the save time.
  EXPECT_EQ(Keys(), (std::vector<UInt16>{2, 5, 3, 4}));
  xlslinkinfo read;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &read, false), 1);
  EXPECT_EQ(read.workbookPath, saved.workbookPath);
  EXPECT_EQ(read.sheet, saved.sheet);
  EXPECT_EQ(read.range, saved.range);
  // The time must come back as a valid date as well as equal to the one saved.
  EXPECT_EQ(read.lastSaveTime.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(read.lastSaveTime, saved.lastSaveTime);
}

TEST_F(TableLinkTest, NothingIsStoredWithoutALinkOrForAFolderPath) {
  // A null link returns 0. A path ending in a backslash names a folder and is refused too; neither
  // call writes a key.
  EXPECT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, nullptr, true), 0);
  const xlslinkinfo folder = Link("C:\\Daten\\");
  EXPECT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &folder, true), 0);
  EXPECT_TRUE(Keys().empty());
  xlslinkinfo unread;
  // Reading returns 0 both for a null target and for a cell with no link keys.
  EXPECT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, nullptr, false), 0);
  EXPECT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &unread, false), 0);
}

TEST_F(TableLinkTest, TheWorkbookPathIsReadUpToABar) {
  // Key 4 may carry more text after a bar; only the part before the first bar becomes the workbook
  // path.
  Append(4, "C:\\Daten\\book.xlsx|{7A0E}|more");
  xlslinkinfo read;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &read, false), 1);
  EXPECT_EQ(read.workbookPath, "C:\\Daten\\book.xlsx");
}

TEST_F(TableLinkTest, AnUnparsableTimeGivesAnInvalidStatus) {
  // Only keys 4 and 3 exist. The read still succeeds because a path is present, but the unparsable
  // time leaves an invalid status.
  Append(4, "C:\\book.xlsx");
  Append(3, "not a date");
  xlslinkinfo read;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &read, false), 1);
  EXPECT_EQ(read.lastSaveTime.GetStatus(), COleDateTime::invalid);
}

// One row of the stored-path table: the LinkPathType option, the function state, the path saved,
// and the expected key 4 text.
struct LinkPathCase {
  const char* name;
  int linkPathType;
  std::int32_t funcState;
  const char* workbook;
  const char* stored;  // key 4; null: no key 4
};

class StoredPathTest : public TableLinkTest, public ::testing::WithParamInterface<LinkPathCase> {};

TEST_P(StoredPathTest, Key4HoldsThePathInTheConfiguredForm) {
  const LinkPathCase& c = GetParam();
  // LinkPathType 0 stores the full path, 1 a path relative to the drawing's folder, and 2 the file
  // name alone; other values store the full path, as the OtherValueIsFull case with 7 shows.
  SetMainValue("LinkPathType", c.linkPathType);
  // FuncState is shared state read by the save; under the update state the path is stored as
  // given, whatever LinkPathType says.
  FuncState = c.funcState;
  const xlslinkinfo link = Link(c.workbook);
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, false), 1);
  EXPECT_EQ(Text(4), c.stored ? c.stored : "<none>");
}

// The drawing's folder is C:\Drawings: C:\Drawings\book.xlsx becomes .\book.xlsx and
// C:\Data\book.xlsx becomes ..\Data\book.xlsx. A path on another drive cannot be made relative and
// stays full. An empty path is written as an empty key 4 only under update; otherwise no key 4 is
// written.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredPathTest,
    ::testing::Values(
        LinkPathCase{"Full", 0, kFuncStateCreate, "C:\\Data\\book.xlsx", "C:\\Data\\book.xlsx"},
        LinkPathCase{"OtherValueIsFull", 7, kFuncStateCreate, "C:\\Data\\book.xlsx", "C:\\Data\\book.xlsx"},
        LinkPathCase{"RelativeBeside", 1, kFuncStateCreate, "C:\\Drawings\\book.xlsx", ".\\book.xlsx"},
        LinkPathCase{"RelativeUp", 1, kFuncStateEdit, "C:\\Data\\book.xlsx", "..\\Data\\book.xlsx"},
        LinkPathCase{"RelativeOtherDriveIsFull", 1, kFuncStateCreate, "Z:\\tmp\\book.xlsx", "Z:\\tmp\\book.xlsx"},
        LinkPathCase{"NameOnly", 2, kFuncStateCreate, "C:\\Data\\book.xlsx", "book.xlsx"},
        LinkPathCase{"UpdateKeepsRelative", 1, kFuncStateUpdate, "..\\Data\\book.xlsx", "..\\Data\\book.xlsx"},
        LinkPathCase{"UpdateKeepsFull", 2, kFuncStateUpdate, "C:\\Data\\book.xlsx", "C:\\Data\\book.xlsx"},
        LinkPathCase{"UpdateStoresEmpty", 0, kFuncStateUpdate, "", ""},
        LinkPathCase{"EmptyOutsideUpdate", 0, kFuncStateCreate, "", nullptr}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct ResolveCase {
  const char* name;
  const char* stored;
  const char* resolved;
};

class ResolvePathTest : public TableLinkTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolvePathTest, StoredPathLeadsToTheFile) {
  // ref.xlsx.bak beside the drawing must not count as ref.xlsx, so the bare name can only be found
  // in C:\Refs.
  MakeFile("Drawings/beside.xlsx");
  MakeFile("Refs/ref.xlsx");
  MakeFile("Drawings/ref.xlsx.bak");
  ASSERT_EQ(mdlSystem_defineCfgVar("REFS_ROOT", "C:\\Refs"), SUCCESS);
  // MS_RFDIR lists a missing folder first and then $(REFS_ROOT), so resolving must get past the
  // missing entry and expand the variable to reach C:\Refs.
  ASSERT_EQ(mdlSystem_defineCfgVar("MS_RFDIR", "C:\\Nowhere\\;$(REFS_ROOT)"), SUCCESS);
  EXPECT_EQ(CZQUtiMStation::ResolveWorkbookPath(GetParam().stored), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ResolvePathTest,
    ::testing::Values(ResolveCase{"Drive", "D:\\Elsewhere\\book.xlsx", "D:\\Elsewhere\\book.xlsx"},
                      ResolveCase{"NameBesideDrawing", "beside.xlsx", "C:\\Drawings\\beside.xlsx"},
                      ResolveCase{"NameInReferenceFolder", "ref.xlsx", "C:\\Refs\\ref.xlsx"},
                      ResolveCase{"NameNowhere", "missing.xlsx", "missing.xlsx"},
                      ResolveCase{"Dot", ".\\beside.xlsx", "C:\\Drawings\\beside.xlsx"},
                      ResolveCase{"DotDot", "..\\Data\\book.xlsx", "C:\\Data\\book.xlsx"},
                      ResolveCase{"Rooted", "\\Data\\book.xlsx", "C:\\Data\\book.xlsx"},
                      ResolveCase{"OtherRelative", "Data\\book.xlsx", "Data\\book.xlsx"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// ---- options ----

struct IntOption {
  // The option tables drive set-up, save and read checks from one list, so each key is paired with
  // the same GridoraSetup field everywhere.
  UInt16 key;
  std::int32_t S::*member;
  std::int32_t value;
};
// The expected key text comes from "%g": 36 gives "36" and 1e-7 gives "1e-07".
struct RealOption {
  UInt16 key;
  double S::*member;
  double value;
  const char* text;  // as stored with "%g"
};
// Pairs a name field with the level id field that reading the name must set.
struct NameOption {
  UInt16 key;
  std::string S::*member;
  LevelID S::*level;
  const char* value;
};

const IntOption kIntOptions[] = {
    {52, &S::cellScaleOpt, 2},        {53, &S::cellScaleIndex, 7},      {56, &S::fontScaleOpt, 1},
    {57, &S::fontScaleIndex, 5},      {60, &S::lineClrOpt, 0},          {61, &S::textClrOpt, 0},
    {62, &S::thinColorIndex, 11},     {63, &S::thickColorIndex, 12},    {64, &S::regularColorIndex, 13},
    {65, &S::boldColorIndex, 14},     {66, &S::useFontOpt, 1},          {67, &S::importObj, 0x15},
    {72, &S::borderThinWeight, 2},    {73, &S::borderMediumWeight, 4},  {74, &S::borderThickWeight, 9},
    {75, &S::onlyPrintArea, 1},       {76, &S::borderOnOneLevel, 1},    {80, &S::textOnOneLevel, 1},
    {83, &S::defaultTextWeight, 3},   {84, &S::boldLineWeight, 6},      {85, &S::mediumColorIndex, 15},
};
// These values have fractions and an exponent form, so a changed number format or decimal
// separator shows in the text.
const RealOption kRealOptions[] = {
    {51, &S::textWFactor, 0.75, "0.75"},         {54, &S::cellDrawingUnits, 12.5, "12.5"},
    {55, &S::cellExcelPoints, 36, "36"},         {58, &S::fontDrawingUnits, 2.25, "2.25"},
    {59, &S::fontExcelPoints, 1e-7, "1e-07"},
};
// Key 77 stores BorderLayer a second time.
const NameOption kNameOptions[] = {
    {68, &S::borderLayer, &S::borderLevelId, "Rahmen"},
    {69, &S::textLayer, &S::textLevelId, "Text"},
    {70, &S::autoShapeLayer, &S::autoShapeLevelId, "Formen"},
    {71, &S::patternLevel, &S::patternLevelId, "Muster"},
    {78, &S::mediumBorderLevel, &S::mediumBorderLevelId, "Rahmen mittel"},
    {79, &S::thickBorderLevel, &S::thickBorderLevelId, "Rahmen dick"},
    {81, &S::boldTextLevel, &S::boldTextLevelId, "Fett"},
    {82, &S::italicTextLevel, &S::italicTextLevelId, "Kursiv"},
};

// Fills setup_ with every tabled option plus the lists and split corners, so a save with options
// writes every key from 50 to 89.
class OptionLinkTest : public TableLinkTest {
 protected:
  void SetUp() override {
    TableLinkTest::SetUp();
    for (const auto& o : kIntOptions) setup_.*o.member = o.value;
    for (const auto& o : kRealOptions) setup_.*o.member = o.value;
    for (const auto& o : kNameOptions) setup_.*o.member = o.value;
    setup_.fontSizes = "8=2;10=2.5";
    // The list is over 1500 characters long, so key 87 is checked for being cut either on save or
    // on read.
    setup_.columnWidths = LongList(1500);
    setup_.rowHeights = "1=4.5";
    setup_.splitRowsToColumns = 1;
    setup_.firstSplitCorner = {5, 2, 0};
    setup_.secondSplitCorner = {50, -30, 0};
  }
  // "1=12.5;2=12.5;..." of at least `length` characters.
  static std::string LongList(std::size_t length) {
    std::string list;
    // Appends "n=12.5;" items until the length is reached, so the result can pass `length` by up
    // to one item.
    for (int column = 1; list.size() < length; ++column) list += std::to_string(column) + "=12.5;";
    return list;
  }
  static LevelID LevelOf(const char* name) {
    LevelID id = 0;
    // The id stays 0 when no level of that name exists in the active model; the read test relies
    // on this to prove that the read created the level.
    mdlLevel_getIdFromName(&id, mdlModelRef_getActive(), LEVEL_NULL_ID, plat::Utf8ToUtf16(name).c_str());
    return id;
  }
};

TEST_F(OptionLinkTest, KeysAreWrittenInOrderWithTheirForms) {
  const xlslinkinfo link = Link("C:\\book.xlsx");
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, true), 1);
  std::vector<UInt16> expected = {2, 5, 3, 4};
  // After the four link keys, every key from 50 to 89 follows in ascending order.
  for (UInt16 key = 50; key <= 89; ++key) expected.push_back(key);
  EXPECT_EQ(Keys(), expected);
  EXPECT_EQ(Text(50), "5.69");
  for (const auto& o : kIntOptions) EXPECT_EQ(Text(o.key), std::to_string(o.value)) << o.key;
  for (const auto& o : kRealOptions) EXPECT_EQ(Text(o.key), o.text) << o.key;
  for (const auto& o : kNameOptions) EXPECT_EQ(Text(o.key), o.value) << o.key;
  EXPECT_EQ(Text(77), "Rahmen");
  EXPECT_EQ(Text(87), setup_.columnWidths);  // stored whole
  // Key 89 holds splitRowsToColumns, then x and y of both corners with six decimals; z is not
  // stored.
  EXPECT_EQ(Text(89), "1;5.000000;2.000000;50.000000;-30.000000");
}

TEST_F(OptionLinkTest, EveryOptionKeyIsRestoredWhenRead) {
  const xlslinkinfo link = Link("C:\\book.xlsx");
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, true), 1);
  GridoraSetup read;
  // The code now works on a fresh GridoraSetup, so every value checked must come from the read.
  SetCurrentSetup(&read);
  xlslinkinfo readLink;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &readLink, true), 1);
  for (const auto& o : kIntOptions) EXPECT_EQ(read.*o.member, o.value) << o.key;
  for (const auto& o : kRealOptions) EXPECT_DOUBLE_EQ(read.*o.member, o.value) << o.key;
  for (const auto& o : kNameOptions) {
    EXPECT_EQ(read.*o.member, o.value) << o.key;
    // A name key also yields a level: the level exists after the read, and the setup's id equals
    // its id.
    EXPECT_NE(LevelOf(o.value), 0u) << "level created for key " << o.key;
    EXPECT_EQ(read.*o.level, LevelOf(o.value)) << o.key;
  }
  EXPECT_EQ(read.fontSizes, setup_.fontSizes);
  // A long list comes back whole, not cut in the middle of a number.
  EXPECT_EQ(read.columnWidths, setup_.columnWidths);
  EXPECT_EQ(read.rowHeights, setup_.rowHeights);
  EXPECT_EQ(read.splitRowsToColumns, 1);
  EXPECT_EQ(read.firstSplitCorner.x, 5);
  EXPECT_EQ(read.secondSplitCorner.y, -30);
}

TEST_F(OptionLinkTest, WithoutTheFlagTheOptionsStayAsTheyWere) {
  const xlslinkinfo link = Link("C:\\book.xlsx");
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, true), 1);
  GridoraSetup read;
  SetCurrentSetup(&read);
  xlslinkinfo readLink;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &readLink, false), 1);
  // With the flag false, the options keep the values of a default-constructed GridoraSetup.
  EXPECT_EQ(read.cellScaleIndex, GridoraSetup().cellScaleIndex);
  EXPECT_EQ(read.columnWidths, "");
}

TEST_F(OptionLinkTest, SplitKeySkipsEmptyItems) {
  // ApplySetupLinkage parses one key's text into the current setup; the empty item between ";;" is
  // skipped instead of taking a slot, so 5 still lands in firstSplitCorner.x.
  CZQUtiMStation::ApplySetupLinkage(89, "1;;5.000000;2.000000;50.000000;-30.000000");
  EXPECT_EQ(setup_.splitRowsToColumns, 1);
  EXPECT_EQ(setup_.firstSplitCorner.x, 5);
  EXPECT_EQ(setup_.firstSplitCorner.y, 2);
  EXPECT_EQ(setup_.secondSplitCorner.x, 50);
  EXPECT_EQ(setup_.secondSplitCorner.y, -30);
}

TEST_F(OptionLinkTest, AnEmptyNameKeepsTheLevelId) {
  setup_.textLevelId = 42;
  // An empty name clears the layer text but leaves the level id at 42.
  CZQUtiMStation::ApplySetupLinkage(69, "");
  EXPECT_EQ(setup_.textLayer, "");
  EXPECT_EQ(setup_.textLevelId, 42u);
}

TEST_F(OptionLinkTest, WithoutOptionsNothingIsWrittenOrApplied) {
  // With no current setup, both saves return 0 and write nothing, and applying a key changes
  // nothing.
  SetCurrentSetup(nullptr);
  EXPECT_EQ(CZQUtiMStation::SaveSetupToLinkage(&cell_), 0);
  EXPECT_EQ(CZQUtiMStation::WriteFontMapLinkage(&cell_), 0);
  CZQUtiMStation::ApplySetupLinkage(52, "3");  // no crash, nothing to change
  EXPECT_TRUE(Keys().empty());
}

TEST_F(OptionLinkTest, PictureKeyIsReadIntoTheOptions) {
  Append(4, "C:\\book.xlsx");
  // Key 10 is read into pictureKey even when the options flag is false.
  Append(10, "1A2B_3");
  xlslinkinfo read;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &read, false), 1);
  EXPECT_EQ(setup_.pictureKey, "1A2B_3");
}

// A user whose locale writes a decimal comma stores and reads the same texts
// as everyone else: under the C library's own conversions TextWFactor read
// back as 0, 12.5 as 12, and the split corners lost their fractions.
TEST_F(OptionLinkTest, StoredRealsIgnoreTheUserLocale) {
  DecimalCommaLocale locale;
  // DecimalCommaLocale switches to a locale with a decimal comma while it lives; without one
  // installed, the test is skipped.
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  // The fractions make a locale-dependent separator visible in key 89.
  setup_.firstSplitCorner = {5.5, 2.25, 0};
  setup_.secondSplitCorner = {50.125, -30.75, 0};
  const xlslinkinfo link = Link("C:\\book.xlsx");
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, true), 1);
  for (const auto& o : kRealOptions) EXPECT_EQ(Text(o.key), o.text) << o.key;
  EXPECT_EQ(Text(89), "1;5.500000;2.250000;50.125000;-30.750000");
  GridoraSetup read;
  SetCurrentSetup(&read);
  xlslinkinfo readLink;
  // Reading under the same locale must give the exact values back.
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &readLink, true), 1);
  for (const auto& o : kRealOptions) EXPECT_DOUBLE_EQ(read.*o.member, o.value) << o.key;
  EXPECT_EQ(read.firstSplitCorner.x, 5.5);
  EXPECT_EQ(read.firstSplitCorner.y, 2.25);
  EXPECT_EQ(read.secondSplitCorner.x, 50.125);
  EXPECT_EQ(read.secondSplitCorner.y, -30.75);
}

}  // namespace
