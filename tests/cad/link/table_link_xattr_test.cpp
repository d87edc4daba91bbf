// A table's link, options and font map read from XAttributes, and the font
// map stored as linkages.
#include <gtest/gtest.h>

#include "cad/model/util/base64.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/link/table_link_records.h"
#include "platform/archive/archive.h"
#include "platform/cad/xattributes.h"
#include "tests/support/table_link_fixture.h"

namespace {

using gridora::testing::TableLinkTest;

// Every XAttribute in these tests uses this handler; id 0 holds the link record, 1 the properties
// record and 2 the archived font map.
const XAttributeHandlerId kHandler(3900, 0);

class StoredTableTest : public TableLinkTest {
 protected:
  void SetUp() override {
    TableLinkTest::SetUp();
    setup_.useFontOpt = 0;  // the font map is in use
  }
  // Adds the cell to the model and writes the XAttributes given.
  void AddWithXAttributes(const std::vector<std::pair<UInt32, std::vector<std::uint8_t>>>& attributes) {
    // The cell must be in the model before XAttributes can be written, since they go through the
    // ElementRef found by its element id.
    mdlElement_add(&cell_);
    ref_ = dgnCache_findElemByID(mdlModelRef_getCache(nullptr), cell_.elementId);
    ASSERT_NE(ref_, nullptr);
    EditElemHandle edit(ref_, nullptr);
    // All writes are scheduled first and applied together by ReplaceInModel.
    for (const auto& [id, bytes] : attributes)
      ASSERT_EQ(edit.ScheduleWriteXAttribute(kHandler, id, UInt32(bytes.size()), bytes.data()), SUCCESS);
    ASSERT_EQ(edit.ReplaceInModel(ref_), SUCCESS);
  }
  // Corruption messages end with this id text.
  std::string IdText() const { return std::to_string(cell_.elementId); }

  // Only the first of the two fonts is mapped, so comparisons cover both a mapped and an unmapped
  // entry.
  static ExcelFontMapArray SampleMap() {
    ExcelFontMapArray map;
    map.AddFont("Arial", true, false);
    map.AddFont("Times New Roman", false, true);
    map[0].SetMsFont("ENGINEERING", 3, kFontKindDgn);
    return map;
  }
  // Serializes through a storing archive into bytes, the form that the font map XAttribute holds.
  static std::vector<BYTE> Archived(ExcelFontMapArray map) {
    std::vector<BYTE> bytes;
    CArchive archive(bytes, CArchive::store);
    map.Serialize(archive);
    archive.Close();
    return bytes;
  }

  ElementRef ref_ = nullptr;
};

TEST_F(StoredTableTest, XAttributesTakePrecedenceOverLinkages) {
  // Keys 4 and 52 also exist as linkages, so the checks show which source wins.
  Append(4, "C:\\linkage.xlsx");
  Append(52, "2");
  TablePropertiesRecord properties;
  properties.version = 4;
  properties.cellScaleOpt = 1;
  properties.useFontOpt = 1;
  // The checks below show that id slot 0 goes to autoShapeLevelId and slot 7 to italicTextLevelId,
  // while name slot 0 goes to borderLayer and slot 7 to patternLevel.
  properties.levelIds = {1, 2, 3, 4, 5, 6, 7, 8};
  properties.levelNames = {"B", "MB", "TB", "T", "BT", "IT", "AS", "P"};
  properties.columnWidths = "A=20";
  AddWithXAttributes(
      {{0, EncodeTableLinkRecord({"C:\\attribute.xlsx|{GUID}", "Blatt", "$B$2:$C$3", "not a date"})},
       {1, EncodeTablePropertiesRecord(properties)}});
  xlslinkinfo link;
  ASSERT_EQ(CZQUtiMStation::ReadTableLinkData(&cell_, &link, true), 1);
  EXPECT_EQ(link.workbookPath, "C:\\attribute.xlsx");
  EXPECT_EQ(link.sheet, "Blatt");
  EXPECT_EQ(link.range, "$B$2:$C$3");
  EXPECT_EQ(link.lastSaveTime.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(setup_.cellScaleOpt, 1);  // the record's, not key 52's
  EXPECT_EQ(setup_.useFontOpt, 1);
  EXPECT_EQ(setup_.autoShapeLevelId, 1u);  // ids in the record's own order
  EXPECT_EQ(setup_.italicTextLevelId, 8u);
  EXPECT_EQ(setup_.borderLayer, "B");  // names in theirs
  EXPECT_EQ(setup_.patternLevel, "P");
  EXPECT_EQ(setup_.columnWidths, "A=20");
}

TEST_F(StoredTableTest, WithoutXAttributesTheLinkagesAreRead) {
  Append(4, "C:\\linkage.xlsx");
  AddWithXAttributes({});
  xlslinkinfo link;
  ASSERT_EQ(CZQUtiMStation::ReadTableLinkData(&cell_, &link, false), 1);
  EXPECT_EQ(link.workbookPath, "C:\\linkage.xlsx");
  // Reading does not create a link XAttribute where none was written.
  EXPECT_FALSE(CZQUtiMStation::HasXAttribute(ref_, kHandler, 0));
}

// A record written with a wrong size, and the message that must report it.
struct WrongSize {
  const char* name;
  UInt32 id;
  std::size_t size;
  const char* message;
};

class WrongSizeTest : public StoredTableTest, public ::testing::WithParamInterface<WrongSize> {};

TEST_P(WrongSizeTest, IsReportedAndReadsNothing) {
  const WrongSize& c = GetParam();
  Append(4, "C:\\linkage.xlsx");
  std::vector<std::pair<UInt32, std::vector<std::uint8_t>>> attributes = {
      {0, EncodeTableLinkRecord({"C:\\attribute.xlsx", "", "", ""})}};
  // The record under test gets the wrong size, filled with 0x41.
  attributes.push_back({c.id, std::vector<std::uint8_t>(c.size, 0x41)});
  AddWithXAttributes(attributes);
  xlslinkinfo link;
  // A wrong-sized record makes the read return 0, show exactly one message naming the element id,
  // and apply no option.
  EXPECT_EQ(CZQUtiMStation::ReadTableLinkData(&cell_, &link, true), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{c.message + IdText() + "."});
  EXPECT_EQ(setup_.cellScaleOpt, GridoraSetup().cellScaleOpt);
  if (c.id == 0) {
    // A damaged link record is not replaced by the key 4 linkage.
    EXPECT_EQ(link.workbookPath, "");  // nor from the linkages
  }
}

// 2090 and 2087 lie on either side of 2088; 24750 is two bytes short of 24752.
INSTANTIATE_TEST_SUITE_P(
    Records, WrongSizeTest,
    ::testing::Values(WrongSize{"Link2090", 0, 2090, "The link information corrupted. Element Id: "},
                      WrongSize{"Link2087", 0, 2087, "The link information corrupted. Element Id: "},
                      WrongSize{"Properties24750", 1, 24750,
                                "The properties of the table corrupted. Element Id: "}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(StoredTableTest, FontMapXAttributeIsLoadedAndADamagedOneReported) {
  const ExcelFontMapArray map = SampleMap();
  AddWithXAttributes({{2, Archived(map)}});
  EXPECT_TRUE(CZQUtiMStation::HasXAttribute(ref_, kHandler, 2));
  ASSERT_EQ(CZQUtiMStation::ReadTableFontMap(ref_), 1);
  EXPECT_EQ(setup_.fontMap, map);

  // A count of a million entries in eight bytes: damage, not an allocation.
  std::vector<std::uint8_t> damaged = {1, 0, 0, 0, 0x40, 0x42, 0x0F, 0};
  EditElemHandle edit(ref_, nullptr);
  edit.ScheduleWriteXAttribute(kHandler, 2, UInt32(damaged.size()), damaged.data());
  ASSERT_EQ(edit.ReplaceInModel(ref_), SUCCESS);
  // A damaged map returns 0, keeps the map loaded before, and is reported once with the element
  // id.
  EXPECT_EQ(CZQUtiMStation::ReadTableFontMap(ref_), 0);
  EXPECT_EQ(setup_.fontMap, map);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The font map in the table corrupted. Element Id: " + IdText() + "."});
}

// ---- the font map as linkages ----

TEST_F(StoredTableTest, FontMapKeysFollowSaveFontMapToCellAndUseFontOpt) {
  // With SaveFontMapToCell set and useFontOpt 0 from SetUp, the save appends key 21 and then key
  // 20.
  SetMainValue("SaveFontMapToCell", 1);
  setup_.fontMap = SampleMap();
  const xlslinkinfo link{"C:\\book.xlsx", "S", "$A$1", {}, {}};
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&cell_, &link, false), 1);
  EXPECT_EQ(Keys(), (std::vector<UInt16>{2, 5, 3, 4, 21, 20}));
  // Key 21 holds the length of key 20's text in decimal.
  EXPECT_EQ(Text(21), std::to_string(Text(20).size()));

  GridoraSetup read;
  read.useFontOpt = 0;
  SetCurrentSetup(&read);
  xlslinkinfo readLink;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &readLink, true), 1);
  EXPECT_EQ(read.fontMap, setup_.fontMap);

  MSElement other;
  mdlCell_create(&other, u"Cell_Gridora", nullptr, FALSE);
  setup_.useFontOpt = 1;
  SetCurrentSetup(&setup_);
  // With useFontOpt 1, no font map keys are written even though SaveFontMapToCell is set.
  ASSERT_EQ(CZQUtiMStation::SaveXlsInfoToLinkage(&other, &link, false), 1);
  EXPECT_EQ(other.stringLinkages.size(), 4u);  // no keys 21 and 20
}

TEST_F(StoredTableTest, FontMapIsNotReadWithoutSaveFontMapToCell) {
  setup_.fontMap = SampleMap();
  // WriteFontMapLinkage writes the keys directly; without SaveFontMapToCell the read then ignores
  // them.
  ASSERT_EQ(CZQUtiMStation::WriteFontMapLinkage(&cell_), 1);
  Append(4, "C:\\book.xlsx");
  GridoraSetup read;
  read.useFontOpt = 0;
  SetCurrentSetup(&read);
  xlslinkinfo link;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &link, true), 1);
  EXPECT_EQ(read.fontMap.GetSize(), 0);
}

struct DamagedFontMap {
  const char* name;
  std::string length;
  std::string text;
};

class DamagedFontMapTest : public StoredTableTest, public ::testing::WithParamInterface<DamagedFontMap> {};

TEST_P(DamagedFontMapTest, IsReportedOnceAndChangesNothing) {
  SetMainValue("SaveFontMapToCell", 1);
  Append(4, "C:\\book.xlsx");
  for (UInt16 key = 51; key <= 60; ++key) Append(key, "1");  // linkages that follow
  // The cases cover a length far beyond the text, a count beyond the data, and a missing text.
  Append(21, GetParam().length);
  Append(20, GetParam().text);
  setup_.fontMap = SampleMap();
  xlslinkinfo link;
  ASSERT_EQ(CZQUtiMStation::ReadXlsInfoFromLinkage(&cell_, &link, true), 1);
  EXPECT_EQ(setup_.fontMap, SampleMap());
  EXPECT_EQ(Boxes().size(), 1u);
  // The id is 0 because this cell was never added to the model.
  EXPECT_EQ(Boxes().front(), "The font map in the table corrupted. Element Id: 0.");
}

// "AQAAAEBCDwA=": int32 1, then a count of 1,000,000 entries.
INSTANTIATE_TEST_SUITE_P(
    Linkages, DamagedFontMapTest,
    ::testing::Values(DamagedFontMap{"LengthBeyondText", "2000000000", "AQAAAAAAAAA="},
                      DamagedFontMap{"CountBeyondData", "12", "AQAAAEBCDwA="},
                      DamagedFontMap{"TextMissing", "12", ""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(StoredTableTest, NoLengthMeansNoFontMap) {
  // A length of 0 means there is no map: the read returns 1, keeps the existing map, and shows no
  // message.
  Append(21, "0");
  Append(20, "AQAAAAAAAAA=");
  setup_.fontMap = SampleMap();
  EXPECT_EQ(CZQUtiMStation::ReadFontMapLinkage(&cell_), 1);
  EXPECT_EQ(setup_.fontMap, SampleMap());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
