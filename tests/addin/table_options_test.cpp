// Option templates: the body by version, the header check, and the whole set
// written into one registry section.
#include "addin/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/registry.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

using TableOptionsTest = gridora::testing::MachineTest;

CTableOptions Filled() {
  CTableOptions options;
  options.ThinColorIndex = 3;
  options.MediumColorIndex = 5;
  options.BorderThinWeight = 1;
  options.BorderLayer = "Borders";
  options.ThickBorderLevel = "Thick";
  options.MediumBorderLevel = "Medium";
  options.DefaultTextWeight = 2;
  options.TextLayer = "Texte é";
  options.CellDrawingUnits = 0.1 + 0.2;  // not a short decimal: stored as its 8 bytes
  options.FontExcelPoints = 1e-300;
  options.ColumnWidths = "A:12;B:7.5";
  options.RowHeights = "1:15";
  options.FontSizes = "10=2.5";
  options.ImportBorder = 1;
  options.ImportChart = 1;
  options.AutoShapeLayer = "Shapes";
  options.PatternLevel = "Hatch";
  options.RotationDegree = 12.5;
  options.LinkPathType = 2;
  options.PicturesFolder = "C:\\Pictures\\";
  options.HasShiftChar = 1;
  options.ShiftChar = "^";
  options.ShiftPoints = 1.25;
  return options;
}

std::vector<BYTE> Stored(const CTableOptions& options, const std::string& signature, LONG version) {
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  archive << std::string_view(signature) << version;
  CTableOptions copy = options;
  copy.Serialize(archive);
  archive.Close();
  return bytes;
}

// Reads a template as the import does: the header, then the body of its version.
bool Read(const std::vector<BYTE>& bytes, CTableOptions& options, std::size_t* left = nullptr) {
  CArchive archive{std::span<const BYTE>(bytes)};
  int version = 0;
  if (!ReadOptionsFileHeader(archive, version)) return false;
  CTableOptions read(version);
  read.Serialize(archive);
  if (left) *left = archive.BytesLeft();
  options = read;
  return true;
}

TEST_F(TableOptionsTest, VersionFourRoundTripsExactly) {
  const CTableOptions written = Filled();
  CTableOptions read(0);
  std::size_t left = 1;
  ASSERT_TRUE(Read(Stored(written, kOptionsFileSignature, 4), read, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(read == written);
  // The header check ignores case; a newer version is refused.
  EXPECT_TRUE(Read(Stored(written, "GRIDORA MS OPTIONS", 4), read));
  EXPECT_FALSE(Read(Stored(written, kOptionsFileSignature, 5), read));
  EXPECT_FALSE(Read(Stored(written, "Gridora MS Option", 4), read));
}

TEST_F(TableOptionsTest, EmptyTextsTakeOneByteAndTheReservedItemIsAlwaysEmpty) {
  CTableOptions empty;
  empty.ImportText = 1;
  const std::vector<BYTE> bytes = Stored(empty, "", 4);
  // Header: "" and an int. Body: four empty texts, 18 ints and 4 doubles of
  // versions 0 and 2; version 1: 3 doubles, 2 ints, 2 texts; version 3: 6
  // texts and 8 ints; version 4: 3 texts.
  const std::size_t header = 1 + 4;
  const std::size_t early = 4 * 1 + 18 * 4 + 4 * 8;
  const std::size_t v1 = 3 * 8 + 2 * 4 + 2 * 1;
  const std::size_t v3 = 6 * 1 + 8 * 4;
  EXPECT_EQ(bytes.size(), header + early + v1 + v3 + 3);
  EXPECT_EQ(bytes[5 + 3], 0);  // item 4
}

// The body of a version-0 template, items in file order, then what version 2
// adds in front of the ints (AutoShapeLayer and the reserved text) and what
// version 1 adds after the flags.
std::vector<BYTE> OldTemplate(LONG version) {
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  archive << kOptionsFileSignature << version;
  archive << "Borders" << "Texts";
  if (version >= 2) archive << "Shapes" << "";
  for (LONG value = 1; value <= 8; ++value) archive << value;  // LineClrOpt .. CellScaleIndex
  archive << 2.5 << 10.0;                                     // cell drawing units, Excel points
  archive << LONG{9} << LONG{10} << 3.5 << 11.0 << LONG{1};   // font scale, UseFontOpt
  for (LONG flag = 0; flag < 7; ++flag) archive << LONG{flag % 2};
  if (version >= 1) archive << 30.0 << LONG{1} << "C:\\P\\" << LONG{1} << "^" << 45.0 << 2.0;
  archive.Close();
  return bytes;
}

TEST_F(TableOptionsTest, OlderVersionsReadOnlyTheirItems) {
  for (const LONG version : {-1, 0, 1, 2}) {
    SCOPED_TRACE(version);
    CTableOptions read;
    std::size_t left = 1;
    ASSERT_TRUE(Read(OldTemplate(version), read, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(read.BorderLayer, "Borders");
    EXPECT_EQ(read.TextLayer, "Texts");
    EXPECT_EQ(read.LineClrOpt, 1);
    EXPECT_EQ(read.CellScaleIndex, 8);
    EXPECT_EQ(read.FontExcelPoints, 11.0);
    EXPECT_EQ(read.UseFontOpt, 1);
    EXPECT_EQ(read.ImportText, 1);
    EXPECT_EQ(read.ImportChart, 0);
    EXPECT_EQ(read.AutoShapeLayer, version >= 2 ? "Shapes" : "");
    // The second RotationDegree stands.
    EXPECT_EQ(read.RotationDegree, version >= 1 ? 45.0 : 0.0);
    EXPECT_EQ(read.ShiftPoints, version >= 1 ? 2.0 : 0.0);
    EXPECT_EQ(read.PicturesFolder, version >= 1 ? "C:\\P\\" : "");
    // What only later versions carry keeps the new object's values.
    EXPECT_EQ(read.PatternLevel, "");
    EXPECT_EQ(read.MediumBorderLevel, "");
    EXPECT_EQ(read.BoldTextLevel, "");
    EXPECT_EQ(read.ColumnWidths, "");
    EXPECT_EQ(read.BorderThinWeight, 0);
    EXPECT_EQ(read.BorderMediumWeight, 2);
    EXPECT_EQ(read.BorderThickWeight, 4);
    EXPECT_EQ(read.BorderOnOneLevel, 1);
    EXPECT_EQ(read.DefaultTextWeight, -1);
  }
}

TEST_F(TableOptionsTest, ATemplateThatEndsEarlyRaisesEndOfFile) {
  std::vector<BYTE> bytes = Stored(Filled(), kOptionsFileSignature, 4);
  bytes.resize(bytes.size() - 1);
  CTableOptions read;
  EXPECT_THROW(Read(bytes, read), CArchiveException);
}

class SaveToRegistryTest : public TableOptionsTest {
 protected:
  void SetUp() override {
    TableOptionsTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  }
};

TEST_F(SaveToRegistryTest, WritesEveryOptionIntoOneSection) {
  CTableOptions options = Filled();
  options.ImportText = 1;  // with Border and Chart: bits 0, 1 and 6
  options.RotationDegree = 12.3456789;
  options.CellExcelPoints = 1536;
  options.SaveToRegistry(1);
  const char* autoOptions = "Gridora\\AutoOptions";
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "ImportObj", -1), 67);
  EXPECT_EQ(CRegistry::GetString(autoOptions, "RotationDegree", ""), "12.3457");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "CellExcelPoints", ""), "1536");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "PicturesFolder", ""), "C:\\Pictures\\");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "ItalicTextLevel", "missing"), "");  // empty texts are written
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "BorderThickWeight", -1), 4);
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "BoldLineWeight", 0), -1);
  EXPECT_EQ(CRegistry::GetString("Gridora", "PicturesFolder", "missing"), "missing");

  options.SaveToRegistry(0);
  EXPECT_EQ(CRegistry::GetString("Gridora", "PicturesFolder", ""), "C:\\Pictures\\");
}

}  // namespace
