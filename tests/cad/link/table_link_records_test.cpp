/*
 * Tests the fixed-size binary records that hold a table's link and its properties. Each record is
 * encoded to a byte vector, checked field by field at fixed offsets, and decoded back. The helpers
 * Int32At, DoubleAt and TextAt read values straight from the bytes without the decoder, so the
 * offsets are checked against the layout and not against the decoder's own view. Decoding accepts
 * only the exact record size. Texts are UTF-16 fields of fixed width; a text that is too long is
 * cut on a character boundary.
 */
#include "cad/link/table_link_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace l = table_link_record;
namespace p = table_properties_record;

// Builds the value from four bytes, least significant first, so the result does not depend on host
// byte order; bytes must reach offset + 3.
std::uint32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return value;
}

double DoubleAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  double value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);  // the host is little-endian
  return value;
}

// Reads at most `units` UTF-16 code units, each from two little-endian bytes, and stops at the
// first zero unit; for example, 261 units span a 522-byte field.
std::u16string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    const auto unit = static_cast<char16_t>(bytes[offset + 2 * i] | (bytes[offset + 2 * i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

// Level id i is 100 + i and name i is "Level i", so the first and last slots can be told apart in
// the bytes.
TablePropertiesRecord SampleProperties() {
  TablePropertiesRecord r;
  r.version = 4;
  r.useFontOpt = 1;
  r.onlyPrintArea = 1;
  r.textOnOneLevel = 1;
  r.cellExcelPoints = 72;
  r.cellDrawingUnits = 25.4;
  r.textWFactor = 0.85;
  r.fontScaleOpt = 2;
  r.borderThickWeight = 5;
  r.importObj = 0x3F;
  for (std::size_t i = 0; i < p::kLevelCount; ++i) {
    r.levelIds[i] = static_cast<std::int32_t>(100 + i);
    r.levelNames[i] = "Level " + std::to_string(i);
  }
  r.fontSizes = "10=2.5;12=3";
  r.columnWidths = "A=20";
  r.rowHeights = "1=5";
  return r;
}

TEST(TableLinkRecordTest, FieldsSitAtTheirOffsetsAsUtf16) {
  // The path holds a non-ASCII letter, so the check proves the text is stored as UTF-16 units and
  // not as raw UTF-8 bytes.
  const TableLinkRecord record{"C:\\Büro\\book.xlsx", "Tabelle 1", "$A$1:$C$4", "12/14/2026"};
  const auto bytes = EncodeTableLinkRecord(record);
  // 2088 bytes = 4 fields × 261 units × 2 bytes, so the fields start at 0, 522, 1044 and 1566.
  ASSERT_EQ(bytes.size(), 2088u);
  EXPECT_EQ(TextAt(bytes, 0, 261), u"C:\\Büro\\book.xlsx");
  EXPECT_EQ(TextAt(bytes, 522, 261), u"Tabelle 1");
  EXPECT_EQ(TextAt(bytes, 1044, 261), u"$A$1:$C$4");
  EXPECT_EQ(TextAt(bytes, 1566, 261), u"12/14/2026");
  EXPECT_EQ(DecodeTableLinkRecord(bytes), record);
}

TEST(TableLinkRecordTest, OnlyTheExactSizeDecodes) {
  // Sizes are zero, one short and two long; two long keeps the length even, so the rejection can
  // only come from the size. The 0x41 fill would otherwise decode as text.
  for (std::size_t size : {std::size_t{0}, l::kSize - 1, l::kSize + 2}) {
    const std::vector<std::uint8_t> bytes(size, 0x41);
    EXPECT_FALSE(DecodeTableLinkRecord(bytes).has_value()) << size;
  }
  EXPECT_FALSE(DecodeTablePropertiesRecord(std::vector<std::uint8_t>(p::kSize - 1)).has_value());
}

TEST(TableLinkRecordTest, AFieldWithoutTerminatorIsReadWithinItsWidth) {
  // Every unit 'A': each text stops one unit short of its field's end.
  std::vector<std::uint8_t> bytes(l::kSize);
  for (std::size_t i = 0; i < bytes.size(); i += 2) bytes[i] = 'A', bytes[i + 1] = 0;
  const auto record = DecodeTableLinkRecord(bytes);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->workbookPath, std::string(260, 'A'));
  // The last field is checked too, so the width limit holds up to the end of the buffer.
  EXPECT_EQ(record->lastSaveTime, std::string(260, 'A'));
}

TEST(TableLinkRecordTest, ALongTextIsCutToItsFieldOnACharacterBoundary) {
  // 259 'x' then a character outside the basic plane (two units): it does not fit.
  const std::string path = std::string(259, 'x') + "\xF0\x9F\x93\x84";
  const auto bytes = EncodeTableLinkRecord({path, "", "", ""});
  // 259 + 2 = 261 units would use the field's last unit, so the character is dropped whole instead
  // of keeping half of it.
  EXPECT_EQ(DecodeTableLinkRecord(bytes)->workbookPath, std::string(259, 'x'));
  EXPECT_EQ(bytes[522], 0);  // the sheet field is untouched
}

TEST(TablePropertiesRecordTest, FieldsSitAtTheirOffsets) {
  const auto bytes = EncodeTablePropertiesRecord(SampleProperties());
  ASSERT_EQ(bytes.size(), 24752u);
  EXPECT_EQ(Int32At(bytes, 0), 4u);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[5], 1);
  // Byte 6 lies between the set flags at 4, 5 and 7, and the sample sets nothing there, so a zero
  // shows that no neighbouring flag leaked into it.
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[7], 1);
  EXPECT_EQ(DoubleAt(bytes, 8), 72.0);
  EXPECT_EQ(DoubleAt(bytes, 16), 25.4);
  EXPECT_EQ(DoubleAt(bytes, 40), 0.85);
  EXPECT_EQ(Int32At(bytes, 60), 2u);
  EXPECT_EQ(Int32At(bytes, 72), 5u);
  EXPECT_EQ(Int32At(bytes, 112), 0x3Fu);
  EXPECT_EQ(Int32At(bytes, 116), 100u);
  // The eight ids are int32 values from 116, so the last one sits at 116 + 7 × 4 = 144.
  EXPECT_EQ(Int32At(bytes, 144), 107u);
  EXPECT_EQ(TextAt(bytes, 148, 513), u"Level 0");
  // Names are 513-unit fields 1026 bytes apart, so name 7 starts at 148 + 7 × 1026 = 7330.
  EXPECT_EQ(TextAt(bytes, 148 + 7 * 1026, 513), u"Level 7");
  // 8356 = 148 + 8 × 1026, right after the last name; the field holds 4097 units.
  EXPECT_EQ(TextAt(bytes, 8356, 4097), u"10=2.5;12=3");
  // 16550 = 8356 + 4097 × 2.
  EXPECT_EQ(TextAt(bytes, 16550, 2049), u"A=20");
  // 20648 = 16550 + 2049 × 2. The bytes from kReserved to the end must be zero, so padding is
  // written cleared.
  EXPECT_EQ(TextAt(bytes, 20648, 2049), u"1=5");
  for (std::size_t i = p::kReserved; i < p::kSize; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(TablePropertiesRecordTest, RoundTrip) {
  const TablePropertiesRecord record = SampleProperties();
  // The round trip depends on the record's equality covering every field, the level arrays
  // included.
  EXPECT_EQ(DecodeTablePropertiesRecord(EncodeTablePropertiesRecord(record)), record);
}

}  // namespace
