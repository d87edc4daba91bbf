// Option templates: the body by version, the header check, and the whole set
// written into one registry section.
#include "addin/table_options.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/registry.h"
#include "platform/core/byte_order.h"
#include "tests/support/decimal_comma_locale.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

using TableOptionsTest = gridora::testing::MachineTest;

// Sets a spread of fields from every version to values unlike a new object's, so a round trip that
// drops or misplaces an item shows up as an inequality.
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

// Writes the header with the caller's signature and version, then the body. The body depends only
// on what Serialize writes, not on the header version, so a mismatched header can be built on
// purpose. Serialize runs on a copy so that a const object can be passed in.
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
  // On a refused header this returns false before anything is read into the caller's object.
  CArchive archive{std::span<const BYTE>(bytes)};
  int version = 0;
  if (!ReadOptionsFileHeader(archive, version)) return false;
  // Constructing with the header's version makes Serialize read only the items that version
  // carries.
  CTableOptions read(version);
  read.Serialize(archive);
  if (left) *left = archive.BytesLeft();
  // The result is handed over only after the whole body is read, so a throw from Serialize leaves
  // the caller's object as it was.
  options = read;
  return true;
}

TEST_F(TableOptionsTest, VersionFourRoundTripsExactly) {
  const CTableOptions written = Filled();
  CTableOptions read(0);
  // Starts at a non-zero value, so the check below fails if Read never reports the bytes left.
  std::size_t left = 1;
  ASSERT_TRUE(Read(Stored(written, kOptionsFileSignature, 4), read, &left));
  // No bytes left means the version-4 body is exactly as long as what Serialize wrote.
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(read == written);
  // The header check ignores case; a newer version is refused.
  EXPECT_TRUE(Read(Stored(written, "GRIDORA MS OPTIONS", 4), read));
  EXPECT_FALSE(Read(Stored(written, kOptionsFileSignature, 5), read));
  // "Option" lacks the final 's', so the signature is refused even though case is ignored.
  EXPECT_FALSE(Read(Stored(written, "Gridora MS Option", 4), read));
}

TEST_F(TableOptionsTest, EmptyTextsTakeOneByteAndTheReservedItemIsAlwaysEmpty) {
  CTableOptions empty;
  // Flag values do not change the size, because every int takes four bytes whatever it holds.
  empty.ImportText = 1;
  const std::vector<BYTE> bytes = Stored(empty, "", 4);
  // Header: "" and an int. Body: four empty texts, 18 ints and 4 doubles of
  // versions 0 and 2; version 1: 3 doubles, 2 ints, 2 texts; version 3: 6
  // texts and 8 ints; version 4: 3 texts.
  const std::size_t header = 1 + 4;
  // Worked total: header 5, early 4 + 72 + 32 = 108, v1 24 + 8 + 2 = 34, v3 6 + 32 = 38, plus 3
  // for version 4, which is 188 bytes.
  const std::size_t early = 4 * 1 + 18 * 4 + 4 * 8;
  const std::size_t v1 = 3 * 8 + 2 * 4 + 2 * 1;
  const std::size_t v3 = 6 * 1 + 8 * 4;
  EXPECT_EQ(bytes.size(), header + early + v1 + v3 + 3);
  // The body starts at byte 5. Its first four items are the empty texts, one length byte each, so
  // byte 8 is the reserved text's length, and it is zero.
  EXPECT_EQ(bytes[5 + 3], 0);  // item 4
}

// The body of a version-0 template, items in file order, then what version 2
// adds in front of the ints (AutoShapeLayer and the reserved text) and what
// version 1 adds after the flags.
std::vector<BYTE> OldTemplate(LONG version) {
  // Written by hand, item by item, so the reader is checked against the old layouts rather than
  // against Serialize itself.
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  archive << kOptionsFileSignature << version;
  archive << "Borders" << "Texts";
  if (version >= 2) archive << "Shapes" << "";
  // The values run 1 to 8 in file order, which is how the test below expects LineClrOpt as 1 and
  // CellScaleIndex as 8.
  for (LONG value = 1; value <= 8; ++value) archive << value;  // LineClrOpt .. CellScaleIndex
  archive << 2.5 << 10.0;                                     // cell drawing units, Excel points
  archive << LONG{9} << LONG{10} << 3.5 << 11.0 << LONG{1};   // font scale, UseFontOpt
  // The seven import flags alternate 0, 1, 0, 1, 0, 1, 0 from ImportBorder to ImportChart, so
  // ImportText reads 1 and ImportChart reads 0.
  for (LONG flag = 0; flag < 7; ++flag) archive << LONG{flag % 2};
  // RotationDegree is written twice, as 30 and then 45, with LinkPathType, the folder, the shift
  // flag and the shift char between; ShiftPoints comes last.
  if (version >= 1) archive << 30.0 << LONG{1} << "C:\\P\\" << LONG{1} << "^" << 45.0 << 2.0;
  archive.Close();
  return bytes;
}

TEST_F(TableOptionsTest, OlderVersionsReadOnlyTheirItems) {
  // A version of -1 reads the same items as version 0.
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
    // These are a new object's values, which the read left alone because only version 3 and later
    // carry these items.
    EXPECT_EQ(read.BorderMediumWeight, 2);
    EXPECT_EQ(read.BorderThickWeight, 4);
    EXPECT_EQ(read.BorderOnOneLevel, 1);
    EXPECT_EQ(read.DefaultTextWeight, -1);
  }
}

// The last byte belongs to the final text, FontSizes. Read does not catch, so the archive's
// exception reaches the test.
TEST_F(TableOptionsTest, ATemplateThatEndsEarlyRaisesEndOfFile) {
  std::vector<BYTE> bytes = Stored(Filled(), kOptionsFileSignature, 4);
  bytes.resize(bytes.size() - 1);
  CTableOptions read;
  EXPECT_THROW(Read(bytes, read), CArchiveException);
}

class SaveToRegistryTest : public TableOptionsTest {
 protected:
  // Section names passed to CRegistry are relative to this root under HKEY_CURRENT_USER;
  // RegDeleteTree further down shows it lands beneath "Software".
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
  // Worked: bit 0 (1) + bit 1 (2) + bit 6 (64) = 67.
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "ImportObj", -1), 67);
  // Doubles are written as text to six significant digits, so 12.3456789 becomes "12.3457" and
  // 1536 is written with no decimals.
  EXPECT_EQ(CRegistry::GetString(autoOptions, "RotationDegree", ""), "12.3457");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "CellExcelPoints", ""), "1536");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "PicturesFolder", ""), "C:\\Pictures\\");
  EXPECT_EQ(CRegistry::GetString(autoOptions, "ItalicTextLevel", "missing"), "");  // empty texts are written
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "BorderThickWeight", -1), 4);
  // BoldLineWeight keeps a new object's -1 and is still written, since the fallback of 0 is not
  // what comes back.
  EXPECT_EQ(CRegistry::GetInt(autoOptions, "BoldLineWeight", 0), -1);
  // With 1, only the AutoOptions subsection is written; the value is absent from the top section.
  EXPECT_EQ(CRegistry::GetString("Gridora", "PicturesFolder", "missing"), "missing");

  // With 0, the same values go into the top section itself.
  options.SaveToRegistry(0);
  EXPECT_EQ(CRegistry::GetString("Gridora", "PicturesFolder", ""), "C:\\Pictures\\");
}


// --- The template byte for byte, built here from the file format's own
// description, not from the codec's table.

constexpr std::uint64_t kNanWithPayload = 0x7FF8'0000'0000'1234ULL;

// Every field differs from its new-object value and from every other field.
CTableOptions AllNonDefault() {
  // The 28 ints get 101 to 128 in list order, so no two fields share a value and a swapped pair of
  // items is caught.
  CTableOptions o;
  int next = 101;
  for (int* field : {&o.ThinColorIndex, &o.MediumColorIndex, &o.ThickColorIndex, &o.BorderThinWeight,
                     &o.BorderMediumWeight, &o.BorderThickWeight, &o.BorderOnOneLevel, &o.LineClrOpt,
                     &o.RegularColorIndex, &o.BoldColorIndex, &o.DefaultTextWeight, &o.BoldLineWeight,
                     &o.TextOnOneLevel, &o.TextClrOpt, &o.CellScaleOpt, &o.CellScaleIndex, &o.FontScaleOpt,
                     &o.FontScaleIndex, &o.UseFontOpt, &o.ImportBorder, &o.ImportText, &o.ImportPattern,
                     &o.ImportShading, &o.ImportAutoShape, &o.ImportPicture, &o.ImportChart, &o.LinkPathType,
                     &o.HasShiftChar})
    *field = next++;
  // A negative int checks that the 32-bit write keeps the sign.
  o.BoldLineWeight = -7;
  o.BorderLayer = "Bordüre";  // non-ASCII: its UTF-8 bytes, counted as bytes
  o.ThickBorderLevel = "Thick";
  o.MediumBorderLevel = "Medium";
  o.TextLayer = "文字";
  o.ItalicTextLevel = "Italic";
  o.BoldTextLevel = "Bold";
  o.ColumnWidths = std::string(300, 'w');  // past 254 bytes: the three-byte length
  o.RowHeights = "15;20";
  o.FontSizes = "10:2.5*1.8";
  o.AutoShapeLayer = "Shapes";
  o.PatternLevel = "Hatch";
  o.PicturesFolder = "C:\\Pictures\\";
  o.ShiftChar = "^";
  // Negative zero compares equal to 0.0, so only its sign bit, checked after the read, shows that
  // the double travels as raw bytes.
  o.CellDrawingUnits = -0.0;
  o.CellExcelPoints = 1e300;
  o.FontDrawingUnits = std::bit_cast<double>(kNanWithPayload);
  o.FontExcelPoints = 1.0 / 3.0;
  o.RotationDegree = -45.125;
  o.ShiftPoints = 1e-300;
  return o;
}

// The archive's narrow string: a one-byte length below 255, else 0xFF and a
// two-byte length.
void PutString(plat::le::Writer& out, const std::string& text) {
  // A length of exactly 255 already takes the long form, because 0xFF as the first byte marks the
  // long form. For the 300-byte ColumnWidths the bytes are FF 2C 01, with the length
  // little-endian.
  if (text.size() < 0xFF) {
    out.U8(static_cast<std::uint8_t>(text.size()));
  } else {
    out.U8(0xFF);
    out.U16(static_cast<std::uint16_t>(text.size()));
  }
  // One byte per char, so multibyte UTF-8 texts are counted and written in bytes.
  for (char ch : text) out.U8(static_cast<std::uint8_t>(ch));
}

// The body items of a template in stream order, each with the lowest version
// that carries it.
std::vector<BYTE> GoldenTemplate(const CTableOptions& o, LONG version, const std::string& signature) {
  plat::le::Writer out;
  PutString(out, signature);
  out.I32(version);
  // A negative version stays in the header as written but carries version 0's items.
  const int carried = version < 0 ? 0 : version;
  // Writes an item only when its first version is at or below the carried one, which yields each
  // older layout as a prefix-ordered subset.
  const auto item = [&](int from, const std::function<void()>& put) {
    if (from <= carried) put();
  };
  const auto text = [&](int from, const std::string& value) { item(from, [&] { PutString(out, value); }); };
  const auto integer = [&](int from, int value) { item(from, [&] { out.I32(value); }); };
  const auto real = [&](int from, double value) { item(from, [&] { out.F64(value); }); };
  // Version 2 adds AutoShapeLayer and an always-empty reserved text straight after the two layers,
  // ahead of all the ints.
  text(0, o.BorderLayer), text(0, o.TextLayer), text(2, o.AutoShapeLayer), text(2, "");
  for (int value : {o.LineClrOpt, o.TextClrOpt, o.ThinColorIndex, o.ThickColorIndex, o.RegularColorIndex,
                    o.BoldColorIndex, o.CellScaleOpt, o.CellScaleIndex})
    integer(0, value);
  real(0, o.CellDrawingUnits), real(0, o.CellExcelPoints);
  integer(0, o.FontScaleOpt), integer(0, o.FontScaleIndex);
  real(0, o.FontDrawingUnits), real(0, o.FontExcelPoints);
  for (int value : {o.UseFontOpt, o.ImportBorder, o.ImportText, o.ImportPattern, o.ImportShading,
                    o.ImportAutoShape, o.ImportPicture, o.ImportChart})
    integer(0, value);
  real(1, o.RotationDegree), integer(1, o.LinkPathType), text(1, o.PicturesFolder);
  // RotationDegree appears twice in version 1's items; the first copy sits between ShiftPoints'
  // neighbours only by position and is overwritten on reading.
  integer(1, o.HasShiftChar), text(1, o.ShiftChar), real(1, o.RotationDegree), real(1, o.ShiftPoints);
  text(3, o.MediumBorderLevel), text(3, o.ThickBorderLevel);
  for (int value : {o.BorderOnOneLevel, o.BorderThinWeight, o.BorderMediumWeight, o.BorderThickWeight,
                    o.MediumColorIndex})
    integer(3, value);
  text(3, o.BoldTextLevel), text(3, o.ItalicTextLevel);
  integer(3, o.TextOnOneLevel), integer(3, o.DefaultTextWeight), integer(3, o.BoldLineWeight);
  // AutoShapeLayer is written again in the version-3 items, so a version-3 or later template
  // carries it twice.
  text(3, o.AutoShapeLayer), text(3, o.PatternLevel);
  text(4, o.ColumnWidths), text(4, o.RowHeights), text(4, o.FontSizes);
  // Version 4 appends the three list texts last, so they are the first bytes lost when a template
  // is cut short.
  return out.Take();
}

std::vector<BYTE> Written(const CTableOptions& options) {
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  // Writes the signature and version 4 header followed by every body item.
  WriteOptionsTemplate(archive, options);
  archive.Close();
  return bytes;
}

bool ReadTemplate(const std::vector<BYTE>& bytes, CTableOptions& options) {
  CArchive archive{std::span<const BYTE>(bytes)};
  // Checks the header first; a refused header returns false without touching the object.
  return ReadOptionsTemplate(archive, options);
}

TEST_F(TableOptionsTest, GoldenBytesOfAnAllNonDefaultObjectReadBackBitForBit) {
  const CTableOptions written = AllNonDefault();
  const std::vector<BYTE> golden = GoldenTemplate(written, 4, kOptionsFileSignature);
  ASSERT_EQ(Written(written), golden);
  // Whatever version the object was made with, it writes version 4.
  CTableOptions old(1);
  // Assignment copies the version field too, so the next line sets it back to 1 before writing.
  old = written;
  old.version = 1;
  EXPECT_EQ(Written(old), golden);

  CTableOptions read(0);
  ASSERT_TRUE(ReadTemplate(golden, read));
  // A NaN never equals itself, so the payload is compared as raw bits.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(read.FontDrawingUnits), kNanWithPayload);
  EXPECT_TRUE(std::signbit(read.CellDrawingUnits));
  EXPECT_EQ(read.CellExcelPoints, 1e300);
  EXPECT_EQ(read.ColumnWidths, written.ColumnWidths);
  EXPECT_EQ(read.TextLayer, "文字");
  // Writing the read object again and matching the golden bytes checks every field, not just the
  // ones named above.
  EXPECT_EQ(Written(read), golden);  // every other field, bit for bit
}

// Version by version: the items of that version are taken, everything later
// keeps the new object's value; -1 reads as 0.
TEST_F(TableOptionsTest, HandBuiltVersionsReadExactlyTheirItems) {
  const CTableOptions full = AllNonDefault();
  const CTableOptions fresh;
  for (const LONG version : {-1, 0, 1, 2, 3, 4}) {
    SCOPED_TRACE(version);
    CTableOptions read;
    const std::vector<BYTE> bytes = GoldenTemplate(full, version, kOptionsFileSignature);
    CArchive archive{std::span<const BYTE>(bytes)};
    ASSERT_TRUE(ReadOptionsTemplate(archive, read));
    EXPECT_EQ(archive.BytesLeft(), 0u);
    // The object keeps the header's version, -1 included, even though a version of -1 reads
    // version 0's items.
    EXPECT_EQ(read.version, version);
    const auto pick = [&](int from, const auto& field) {
      // Picks the written value when this version carries the item, and a new object's value
      // otherwise.
      return (version < 0 ? 0 : version) >= from ? full.*field : fresh.*field;
    };
    EXPECT_EQ(read.BorderLayer, pick(0, &CTableOptions::BorderLayer));
    EXPECT_EQ(read.ImportChart, pick(0, &CTableOptions::ImportChart));
    EXPECT_EQ(read.FontExcelPoints, pick(0, &CTableOptions::FontExcelPoints));
    EXPECT_EQ(read.RotationDegree, pick(1, &CTableOptions::RotationDegree));
    EXPECT_EQ(read.PicturesFolder, pick(1, &CTableOptions::PicturesFolder));
    EXPECT_EQ(read.ShiftPoints, pick(1, &CTableOptions::ShiftPoints));
    EXPECT_EQ(read.AutoShapeLayer, pick(2, &CTableOptions::AutoShapeLayer));
    EXPECT_EQ(read.MediumBorderLevel, pick(3, &CTableOptions::MediumBorderLevel));
    EXPECT_EQ(read.BorderThickWeight, pick(3, &CTableOptions::BorderThickWeight));
    EXPECT_EQ(read.MediumColorIndex, pick(3, &CTableOptions::MediumColorIndex));
    EXPECT_EQ(read.BoldLineWeight, pick(3, &CTableOptions::BoldLineWeight));
    EXPECT_EQ(read.PatternLevel, pick(3, &CTableOptions::PatternLevel));
    EXPECT_EQ(read.RowHeights, pick(4, &CTableOptions::RowHeights));
    EXPECT_EQ(read.FontSizes, pick(4, &CTableOptions::FontSizes));
  }
}

// AutoShapeLayer and RotationDegree are carried twice: the later item stands.
TEST_F(TableOptionsTest, TheLaterOfARepeatedItemStands) {
  CTableOptions full = AllNonDefault();
  std::vector<BYTE> bytes = GoldenTemplate(full, 4, kOptionsFileSignature);
  CTableOptions second = full;
  second.AutoShapeLayer = "Shapez";  // same length: only the bytes of the text change
  second.RotationDegree = 90.0;
  const std::vector<BYTE> changed = GoldenTemplate(second, 4, kOptionsFileSignature);
  // Take the first occurrences from `full` and the second ones from `second`.
  const std::size_t firstShape = 1 + 18 + 4 + 1 + full.BorderLayer.size() + 1 + full.TextLayer.size() + 1;
  // The offset skips "Shapes", the reserved text's byte and the 104 bytes of ints and doubles
  // before the first RotationDegree, so it is 40 + 6 + 1 + 104 = 151.
  const std::size_t firstRotation = firstShape + 6 + 1 + 8 * 4 + 4 * 8 + 4 * 2 + 4 * 8;
  std::vector<BYTE> mixed = changed;
  // Puts `full`'s bytes back into the first copies only, so the first copies disagree with the
  // second ones.
  std::copy_n(bytes.begin() + static_cast<long>(firstShape), 6, mixed.begin() + static_cast<long>(firstShape));
  std::copy_n(bytes.begin() + static_cast<long>(firstRotation), 8, mixed.begin() + static_cast<long>(firstRotation));
  // If the offsets missed, the splice would change nothing and the test would prove nothing.
  ASSERT_NE(mixed, changed);
  CTableOptions read;
  ASSERT_TRUE(ReadTemplate(mixed, read));
  EXPECT_EQ(read.AutoShapeLayer, "Shapez");
  // The read yields `second`'s values, which sit only in the later copies.
  EXPECT_EQ(read.RotationDegree, 90.0);
}

// The signature in capitals or in the archive's UTF-16 form is a template's;
// a version above 4 or another text is not, and leaves the object alone.
TEST_F(TableOptionsTest, HeaderSignaturesAndVersions) {
  const CTableOptions full = AllNonDefault();
  // The wide form is 0xFF 0xFE 0xFF, then the character count, then each character as its byte
  // followed by a zero byte.
  std::vector<BYTE> wide = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(std::string(kOptionsFileSignature).size())};
  for (char ch : std::string(kOptionsFileSignature)) wide.insert(wide.end(), {static_cast<BYTE>(ch), 0});
  const std::vector<BYTE> narrow = GoldenTemplate(full, 4, kOptionsFileSignature);
  // The narrow signature is one length byte plus its characters. Skipping just that keeps the
  // version and body, so only the signature's encoding differs.
  const std::size_t narrowHeader = 1 + std::string(kOptionsFileSignature).size();
  wide.insert(wide.end(), narrow.begin() + static_cast<long>(narrowHeader), narrow.end());
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"as written", narrow, true},
      {"capitals", GoldenTemplate(full, 4, "GRIDORA MS OPTIONS"), true},
      {"UTF-16", wide, true},
      {"version 5", GoldenTemplate(full, 5, kOptionsFileSignature), false},
      {"other text", GoldenTemplate(full, 4, "Gridora MS Option"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTableOptions read;
    // A sentinel that a refused header must leave in place.
    read.BorderLayer = "untouched";
    EXPECT_EQ(ReadTemplate(c.bytes, read), c.accepted);
    EXPECT_EQ(read.BorderLayer, c.accepted ? full.BorderLayer : "untouched");
  }
}

// Cut anywhere, a template raises the archive's end-of-file error and hands
// nothing over.
TEST_F(TableOptionsTest, EveryTruncationRaisesEndOfFile) {
  const std::vector<BYTE> bytes = GoldenTemplate(AllNonDefault(), 4, kOptionsFileSignature);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // Every prefix length from zero up to one byte short of the whole is tried, so each item
    // boundary and each point inside an item is cut once.
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    CTableOptions read;
    read.BorderLayer = "untouched";
    try {
      ReadTemplate(cut, read);
      // Reaching this line means the read returned instead of throwing.
      ADD_FAILURE() << "no error at " << size << " bytes";
    } catch (const CArchiveException& error) {
      EXPECT_EQ(error.m_cause, CArchiveException::endOfFile) << size;
    }
    // Even when the header and most of the body were read, nothing reaches the object, because the
    // result is handed over only at the end.
    EXPECT_EQ(read.BorderLayer, "untouched") << size;
  }
}

// Every value SaveToRegistry writes, with its registry form.
struct RegistryValue {
  const char* name;
  // Compared as a DWORD, with the number read back as an int.
  int number;        // a DWORD, when `text` is null
  const char* text;  // else a string
};

// The numeric strings and ImportObj are fixed to match ForRegistry's values rather than computed
// from `o`, so this fits only objects built by ForRegistry.
std::vector<RegistryValue> ExpectedRegistry(const CTableOptions& o) {
  std::vector<RegistryValue> values = {
      {"BorderOnOneLevel", o.BorderOnOneLevel, nullptr}, {"HasShiftChar", o.HasShiftChar, nullptr},
      {"TextOnOneLevel", o.TextOnOneLevel, nullptr},     {"BoldColorIndex", o.BoldColorIndex, nullptr},
      {"LineClrOpt", o.LineClrOpt, nullptr},             {"CellScaleIndex", o.CellScaleIndex, nullptr},
      {"CellScaleOpt", o.CellScaleOpt, nullptr},         {"UseFontOpt", o.UseFontOpt, nullptr},
      {"FontScaleIndex", o.FontScaleIndex, nullptr},     {"FontScaleOpt", o.FontScaleOpt, nullptr},
      {"MediumColorIndex", o.MediumColorIndex, nullptr}, {"LinkPathType", o.LinkPathType, nullptr},
      {"RegularColorIndex", o.RegularColorIndex, nullptr}, {"TextClrOpt", o.TextClrOpt, nullptr},
      {"ThickColorIndex", o.ThickColorIndex, nullptr},   {"ThinColorIndex", o.ThinColorIndex, nullptr},
      {"BoldLineWeight", o.BoldLineWeight, nullptr},     {"BorderMediumWeight", o.BorderMediumWeight, nullptr},
      {"DefaultTextWeight", o.DefaultTextWeight, nullptr}, {"BorderThickWeight", o.BorderThickWeight, nullptr},
      {"BorderThinWeight", o.BorderThinWeight, nullptr},
      // Border, Text and Chart: bits 0, 1 and 6; the flags hold any non-zero value.
      {"ImportObj", 0x43, nullptr},
      {"CellDrawingUnits", 0, "-0"},  {"CellExcelPoints", 0, "1536"}, {"FontDrawingUnits", 0, "1e+300"},
      {"FontExcelPoints", 0, "0.333333"}, {"ShiftPoints", 0, "1e-300"}, {"RotationDegree", 0, "12.3457"},
  };
  // The text pointers point into `o`'s strings, so `o` must outlive the returned values.
  for (const auto& [name, text] : std::vector<std::pair<const char*, const std::string*>>{
           {"BoldTextLevel", &o.BoldTextLevel}, {"ItalicTextLevel", &o.ItalicTextLevel},
           {"MediumBorderLevel", &o.MediumBorderLevel}, {"PicturesFolder", &o.PicturesFolder},
           {"TextLayer", &o.TextLayer}, {"PatternLevel", &o.PatternLevel}, {"AutoShapeLayer", &o.AutoShapeLayer},
           {"ShiftChar", &o.ShiftChar}, {"ThickBorderLevel", &o.ThickBorderLevel}, {"BorderLayer", &o.BorderLayer},
           {"ColumnWidths", &o.ColumnWidths}, {"RowHeights", &o.RowHeights}, {"FontSizes", &o.FontSizes}})
    values.push_back({name, 0, text->c_str()});
  return values;
}

CTableOptions ForRegistry() {
  CTableOptions o = AllNonDefault();
  // ImportText is 5 and not 1, to show that any non-zero flag sets its bit.
  o.ImportBorder = 1, o.ImportText = 5, o.ImportChart = 1;
  // With the other flags zero, only bits 0, 1 and 6 are set, giving 0x43.
  o.ImportPattern = o.ImportShading = o.ImportAutoShape = o.ImportPicture = 0;
  o.CellExcelPoints = 1536;
  o.FontDrawingUnits = 1e300;
  o.RotationDegree = 12.3456789;
  // An empty text must still be written, so reading it with the "missing" fallback returns "".
  o.ItalicTextLevel.clear();  // empty texts are written too
  return o;
}

// The fallbacks "missing" and -12345 differ from every expected value, so an absent name fails its
// check.
void ExpectSection(const char* section, const std::vector<RegistryValue>& values) {
  for (const RegistryValue& value : values) {
    SCOPED_TRACE(value.name);
    if (value.text) EXPECT_EQ(CRegistry::GetString(section, value.name, "missing"), value.text);
    else EXPECT_EQ(CRegistry::GetInt(section, value.name, -12345), value.number);
  }
}

TEST_F(SaveToRegistryTest, EveryValueInItsFormIntoTheChosenSectionOnly) {
  const CTableOptions options = ForRegistry();
  // The expected strings use a point, so the second pass checks that a decimal-comma locale does
  // not change the written numbers.
  for (const bool decimalComma : {false, true}) {
    SCOPED_TRACE(decimalComma ? "decimal comma" : "C locale");
    std::optional<gridora::testing::DecimalCommaLocale> locale;
    if (decimalComma) {
      locale.emplace();
      if (!locale->Active()) GTEST_SKIP() << "no locale with a decimal comma available";
    }
    // Clears both sections before each pass, so values left by the first pass cannot satisfy the
    // second.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora");
    options.SaveToRegistry(1);
    ExpectSection("Gridora\\AutoOptions", ExpectedRegistry(options));
    // Checked before the write with 0, while the top section should still be empty.
    EXPECT_EQ(CRegistry::GetString("Gridora", "PicturesFolder", "missing"), "missing");
    options.SaveToRegistry(0);
    ExpectSection("Gridora", ExpectedRegistry(options));
  }
}

// A write that fails is not reported and keeps the value it would replace.
TEST_F(SaveToRegistryTest, AFailedWriteKeepsTheEarlierValues) {
  const CTableOptions earlier = ForRegistry();
  earlier.SaveToRegistry(0);
  CTableOptions later;
  // From here every value write fails with access denied; SaveToRegistry has no result, so the
  // test can only look at what stays.
  plat::SetRegistryFailure(plat::RegistryOp::SetValue, ERROR_ACCESS_DENIED);
  later.SaveToRegistry(0);
  // Cleared right after the write, so the read-back and later tests see a working registry.
  plat::ClearRegistryFailures();
  ExpectSection("Gridora", ExpectedRegistry(earlier));
}

}  // namespace
