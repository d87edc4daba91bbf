// Where each field of the transfer records lands, byte for byte. The offsets and
// widths below are written out as the receiver expects them, not taken from the
// codec's constants, so a shifted or resized field fails here.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"

namespace {

// The numbers both processes must agree on.
static_assert(WM_TABLE_BEGIN == 1125 && WM_TABLE_END == 1126 && WM_IMPORT_REQUEST == 1128);
static_assert(WM_OUTPUT_TO_DGN == 1130 && WM_RESTORE_HOST == 1132);
// Checked at compile time, so changing any of these values stops the build rather than letting the
// two sides read each other's messages differently.
static_assert(kCopyDataRecord == 0 && kCopyDataStatusText == 1 && kCopyDataDocumentPath == 2);
static_assert(kTableEndFinished == 1 && kTableEndDisconnecting == 2);

// Chooses how ExpectedByte predicts a field's bytes: the three number kinds count up from 01, and
// the two text kinds give 'x' characters followed by zeros.
enum class FieldType { kInt32, kDouble, kByte, kText8, kText16 };

// Numbers are filled with a value whose little-endian bytes are 01 02 03 ...,
// texts with 'x' up to the last position of the field.
constexpr std::int32_t kIntPattern = 0x04030201;
// Reinterpreting the integer keeps the exact bit pattern, so byte i of the stored double is i + 1
// in little-endian order, just as kIntPattern's four bytes read 01 02 03 04.
const double kDoublePattern = std::bit_cast<double>(std::uint64_t{0x0807060504030201});
// A single-byte field holds 01, which is ExpectedByte's value for its only position.
constexpr std::uint8_t kBytePattern = 0x01;

// Describes one member as the receiver sees it: its position and size in the encoded bytes, how
// its bytes should look once filled, and a setter that fills only that member of a default record
// so that everything else stays as in the empty encoding.
template <typename Record>
struct Field {
  const char* name;
  std::size_t offset;
  std::size_t width;  // bytes
  FieldType type;
  std::function<void(Record&)> fill;
};

// Returns the byte expected at position i of a filled field of the given width. For kText8 with
// width 32, positions 0 to 30 hold 'x' and 31 holds the terminator. For kText16 with width 8192,
// each even position is the low byte of u'x' and each odd one its zero high byte, up to position
// 8190, where i + 2 < width fails and the final unit at 8190-8191 is the zero terminator.
std::uint8_t ExpectedByte(FieldType type, std::size_t i, std::size_t width) {
  switch (type) {
    case FieldType::kInt32:
    case FieldType::kDouble:
    case FieldType::kByte: return static_cast<std::uint8_t>(i + 1);
    case FieldType::kText8: return i + 1 < width ? 'x' : 0;
    case FieldType::kText16: return (i + 2 < width && i % 2 == 0) ? 'x' : 0;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

// One character short of the width, leaving the last byte for the terminator: Text8(32) has 31
// characters, so it fills the field and must survive the round trip whole.
std::string Text8(std::size_t width) { return std::string(width - 1, 'x'); }
// Width is in bytes, so the count is in two-byte units less one for the terminator: Text16(4096)
// gives 2047 units.
std::u16string Text16(std::size_t width) { return std::u16string(width / 2 - 1, u'x'); }

// Walks the whole record, not only the field, so a field written at the wrong offset, too wide or
// into its neighbour also fails. Bytes outside the field must equal the baseline, the encoding of
// an empty record. ASSERT_EQ leaves this helper at the first wrong byte, so a broken field reports
// once instead of thousands of times, and the calling test goes on to the next field.
template <typename Record, typename Bytes>
void ExpectFieldAt(const Field<Record>& field, const Bytes& baseline, const Bytes& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool inside = i >= field.offset && i < field.offset + field.width;
    // The position inside the field picks the pattern byte; for font size at offset 56, byte 60 is
    // position 4 and must read 05.
    const std::uint8_t expected = inside ? ExpectedByte(field.type, i - field.offset, field.width) : baseline[i];
    ASSERT_EQ(bytes[i], expected) << field.name << " at byte " << i;
  }
}

using CellField = Field<CellTransferRecord>;
using C = CellTransferRecord;

// Built once on first call and shared by reference. Bytes 0 to 3 hold the size field and are
// listed nowhere, as are 4 to 7, the three bytes after each border priority, and everything from
// 12964, where sheet name ends, up to 13032, so each test requires those bytes to stay as in the
// empty record. The text field's 8192 bytes end at 8484, exactly where aux text 2 begins.
const std::vector<CellField>& CellFields() {
  static const std::vector<CellField> fields = {
      {"left", 8, 8, FieldType::kDouble, [](C& c) { c.left = kDoublePattern; }},
      {"top", 16, 8, FieldType::kDouble, [](C& c) { c.top = kDoublePattern; }},
      {"width", 24, 8, FieldType::kDouble, [](C& c) { c.width = kDoublePattern; }},
      {"height", 32, 8, FieldType::kDouble, [](C& c) { c.height = kDoublePattern; }},
      {"merge width", 40, 8, FieldType::kDouble, [](C& c) { c.mergeWidth = kDoublePattern; }},
      {"merge height", 48, 8, FieldType::kDouble, [](C& c) { c.mergeHeight = kDoublePattern; }},
      {"font size", 56, 8, FieldType::kDouble, [](C& c) { c.fontSize = kDoublePattern; }},
      {"orientation", 64, 4, FieldType::kInt32, [](C& c) { c.orientation = kIntPattern; }},
      {"indent level", 68, 4, FieldType::kInt32, [](C& c) { c.indentLevel = kIntPattern; }},
      {"horizontal alignment", 72, 4, FieldType::kInt32, [](C& c) { c.horizontalAlignment = kIntPattern; }},
      {"vertical alignment", 76, 4, FieldType::kInt32, [](C& c) { c.verticalAlignment = kIntPattern; }},
      {"interior colour", 80, 4, FieldType::kInt32, [](C& c) { c.interiorColor = kIntPattern; }},
      {"interior colour index", 84, 4, FieldType::kInt32, [](C& c) { c.interiorColorIndex = kIntPattern; }},
      {"interior pattern", 88, 4, FieldType::kInt32, [](C& c) { c.interiorPattern = kIntPattern; }},
      {"pattern colour", 92, 4, FieldType::kInt32, [](C& c) { c.patternColor = kIntPattern; }},
      {"underline", 96, 4, FieldType::kInt32, [](C& c) { c.underline = kIntPattern; }},
      {"font colour", 100, 4, FieldType::kInt32, [](C& c) { c.fontColor = kIntPattern; }},
      {"wrap text", 104, 1, FieldType::kByte, [](C& c) { c.wrapText = kBytePattern; }},
      {"bold", 105, 1, FieldType::kByte, [](C& c) { c.bold = kBytePattern; }},
      {"italic", 106, 1, FieldType::kByte, [](C& c) { c.italic = kBytePattern; }},
      {"strikethrough", 107, 1, FieldType::kByte, [](C& c) { c.strikethrough = kBytePattern; }},
      {"left border style", 108, 4, FieldType::kInt32, [](C& c) { c.leftBorder.lineStyle = kIntPattern; }},
      {"left border weight", 112, 4, FieldType::kInt32, [](C& c) { c.leftBorder.weight = kIntPattern; }},
      {"left border colour", 116, 4, FieldType::kInt32, [](C& c) { c.leftBorder.color = kIntPattern; }},
      {"left border priority", 120, 1, FieldType::kByte, [](C& c) { c.leftBorder.priority = kBytePattern; }},
      {"top border style", 124, 4, FieldType::kInt32, [](C& c) { c.topBorder.lineStyle = kIntPattern; }},
      {"top border weight", 128, 4, FieldType::kInt32, [](C& c) { c.topBorder.weight = kIntPattern; }},
      {"top border colour", 132, 4, FieldType::kInt32, [](C& c) { c.topBorder.color = kIntPattern; }},
      {"top border priority", 136, 1, FieldType::kByte, [](C& c) { c.topBorder.priority = kBytePattern; }},
      {"right border style", 140, 4, FieldType::kInt32, [](C& c) { c.rightBorder.lineStyle = kIntPattern; }},
      {"right border weight", 144, 4, FieldType::kInt32, [](C& c) { c.rightBorder.weight = kIntPattern; }},
      {"right border colour", 148, 4, FieldType::kInt32, [](C& c) { c.rightBorder.color = kIntPattern; }},
      {"right border priority", 152, 1, FieldType::kByte, [](C& c) { c.rightBorder.priority = kBytePattern; }},
      {"bottom border style", 156, 4, FieldType::kInt32, [](C& c) { c.bottomBorder.lineStyle = kIntPattern; }},
      {"bottom border weight", 160, 4, FieldType::kInt32, [](C& c) { c.bottomBorder.weight = kIntPattern; }},
      {"bottom border colour", 164, 4, FieldType::kInt32, [](C& c) { c.bottomBorder.color = kIntPattern; }},
      {"bottom border priority", 168, 1, FieldType::kByte, [](C& c) { c.bottomBorder.priority = kBytePattern; }},
      {"diagonal down style", 172, 4, FieldType::kInt32, [](C& c) { c.diagonalDown.lineStyle = kIntPattern; }},
      {"diagonal down weight", 176, 4, FieldType::kInt32, [](C& c) { c.diagonalDown.weight = kIntPattern; }},
      {"diagonal down colour", 180, 4, FieldType::kInt32, [](C& c) { c.diagonalDown.color = kIntPattern; }},
      {"diagonal up style", 184, 4, FieldType::kInt32, [](C& c) { c.diagonalUp.lineStyle = kIntPattern; }},
      {"diagonal up weight", 188, 4, FieldType::kInt32, [](C& c) { c.diagonalUp.weight = kIntPattern; }},
      {"diagonal up colour", 192, 4, FieldType::kInt32, [](C& c) { c.diagonalUp.color = kIntPattern; }},
      {"address", 196, 32, FieldType::kText8, [](C& c) { c.address = Text8(32); }},
      {"merge address", 228, 64, FieldType::kText8, [](C& c) { c.mergeAddress = Text8(64); }},
      {"text", 292, 8192, FieldType::kText16, [](C& c) { c.text = Text16(8192); }},
      {"aux text 2", 8484, 1024, FieldType::kText8, [](C& c) { c.auxText2 = Text8(1024); }},
      {"comment", 9508, 2048, FieldType::kText8, [](C& c) { c.comment = Text8(2048); }},
      {"run list", 11556, 1024, FieldType::kText8, [](C& c) { c.runList = Text8(1024); }},
      {"font name", 12580, 256, FieldType::kText8, [](C& c) { c.fontName = Text8(256); }},
      {"area address", 12836, 64, FieldType::kText8, [](C& c) { c.areaAddress = Text8(64); }},
      {"sheet name", 12900, 64, FieldType::kText8, [](C& c) { c.sheetName = Text8(64); }},
  };
  return fields;
}

using ShapeField = Field<ShapeTransferRecord>;
using S = ShapeTransferRecord;

// Same scheme for shapes. The two one-byte flags at 180 and 181 are followed directly by the image
// path at 182 with no gap, and the text's 4096 bytes end at 4666, leaving bytes 4666 to 4671, like
// 4 to 7, unlisted and required to stay as in the empty record.
const std::vector<ShapeField>& ShapeFields() {
  static const std::vector<ShapeField> fields = {
      {"left", 8, 8, FieldType::kDouble, [](S& s) { s.left = kDoublePattern; }},
      {"top", 16, 8, FieldType::kDouble, [](S& s) { s.top = kDoublePattern; }},
      {"width", 24, 8, FieldType::kDouble, [](S& s) { s.width = kDoublePattern; }},
      {"height", 32, 8, FieldType::kDouble, [](S& s) { s.height = kDoublePattern; }},
      {"negated rotation", 40, 8, FieldType::kDouble, [](S& s) { s.negatedRotation = kDoublePattern; }},
      {"font size", 48, 8, FieldType::kDouble, [](S& s) { s.fontSize = kDoublePattern; }},
      {"line weight", 56, 8, FieldType::kDouble, [](S& s) { s.lineWeight = kDoublePattern; }},
      {"line transparency", 64, 8, FieldType::kDouble, [](S& s) { s.lineTransparency = kDoublePattern; }},
      {"fill transparency", 72, 8, FieldType::kDouble, [](S& s) { s.fillTransparency = kDoublePattern; }},
      {"adjustment 1", 80, 8, FieldType::kDouble, [](S& s) { s.adjustment1 = kDoublePattern; }},
      {"adjustment 2", 88, 8, FieldType::kDouble, [](S& s) { s.adjustment2 = kDoublePattern; }},
      {"line visible", 96, 4, FieldType::kInt32, [](S& s) { s.lineVisible = kIntPattern; }},
      {"line colour", 100, 4, FieldType::kInt32, [](S& s) { s.lineColor = kIntPattern; }},
      {"line dash style", 104, 4, FieldType::kInt32, [](S& s) { s.lineDashStyle = kIntPattern; }},
      {"begin arrow style", 108, 4, FieldType::kInt32, [](S& s) { s.beginArrowheadStyle = kIntPattern; }},
      {"begin arrow length", 112, 4, FieldType::kInt32, [](S& s) { s.beginArrowheadLength = kIntPattern; }},
      {"begin arrow width", 116, 4, FieldType::kInt32, [](S& s) { s.beginArrowheadWidth = kIntPattern; }},
      {"end arrow style", 120, 4, FieldType::kInt32, [](S& s) { s.endArrowheadStyle = kIntPattern; }},
      {"end arrow length", 124, 4, FieldType::kInt32, [](S& s) { s.endArrowheadLength = kIntPattern; }},
      {"end arrow width", 128, 4, FieldType::kInt32, [](S& s) { s.endArrowheadWidth = kIntPattern; }},
      {"fill colour", 132, 4, FieldType::kInt32, [](S& s) { s.fillColor = kIntPattern; }},
      {"fill visible", 136, 4, FieldType::kInt32, [](S& s) { s.fillVisible = kIntPattern; }},
      {"vertical flip", 140, 4, FieldType::kInt32, [](S& s) { s.verticalFlip = kIntPattern; }},
      {"horizontal flip", 144, 4, FieldType::kInt32, [](S& s) { s.horizontalFlip = kIntPattern; }},
      {"type", 148, 4, FieldType::kInt32, [](S& s) { s.type = kIntPattern; }},
      {"autoshape type", 152, 4, FieldType::kInt32, [](S& s) { s.autoShapeType = kIntPattern; }},
      {"text horizontal alignment", 156, 4, FieldType::kInt32, [](S& s) { s.textHorizontalAlignment = kIntPattern; }},
      {"text vertical alignment", 160, 4, FieldType::kInt32, [](S& s) { s.textVerticalAlignment = kIntPattern; }},
      {"font underline", 164, 4, FieldType::kInt32, [](S& s) { s.fontUnderline = kIntPattern; }},
      {"font colour", 168, 4, FieldType::kInt32, [](S& s) { s.fontColor = kIntPattern; }},
      {"connector", 172, 4, FieldType::kInt32, [](S& s) { s.connector = kIntPattern; }},
      {"connector type", 176, 4, FieldType::kInt32, [](S& s) { s.connectorType = kIntPattern; }},
      {"bold", 180, 1, FieldType::kByte, [](S& s) { s.bold = kBytePattern; }},
      {"italic", 181, 1, FieldType::kByte, [](S& s) { s.italic = kBytePattern; }},
      {"image path", 182, 260, FieldType::kText8, [](S& s) { s.imagePath = Text8(260); }},
      {"font name", 442, 128, FieldType::kText8, [](S& s) { s.fontName = Text8(128); }},
      {"text", 570, 4096, FieldType::kText16, [](S& s) { s.text = Text16(4096); }},
  };
  return fields;
}

// An empty record is all zeros but for its size field.
template <typename Bytes>
void ExpectOnlySizeField(const Bytes& bytes, std::uint32_t size) {
  // The size is stored little-endian in the first four bytes: 13032 is 0x32E8, giving E8 32 00 00,
  // and 4672 is 0x1240, giving 40 12 00 00.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t expected = i < 4 ? static_cast<std::uint8_t>(size >> (8 * i)) : 0;
    ASSERT_EQ(bytes[i], expected) << "byte " << i;
  }
}

// The field tests compare against the empty encoding itself, so only this test pins the total
// sizes, the size field and the zero bytes around the fields.
TEST(TransferLayout, RecordsHaveTheirFixedSizes) {
  EXPECT_EQ(EncodeCellRecord({}).size(), 13032u);
  EXPECT_EQ(EncodeShapeRecord({}).size(), 4672u);
  ExpectOnlySizeField(EncodeCellRecord({}), 13032);
  ExpectOnlySizeField(EncodeShapeRecord({}), 4672);
}

// Each field is filled on its own in a fresh record, so a failure names exactly the field that
// moved. Encoding must place the pattern at the listed offset, and decoding the same bytes must
// give back the filled record, so reader and writer use the same position and width.
TEST(TransferLayout, EveryCellFieldLandsAtItsOffsetAndReadsBack) {
  const CellRecordBytes baseline = EncodeCellRecord({});
  for (const CellField& field : CellFields()) {
    CellTransferRecord cell;
    field.fill(cell);
    const CellRecordBytes bytes = EncodeCellRecord(cell);
    ExpectFieldAt(field, baseline, bytes);
    EXPECT_EQ(DecodeCellRecord(bytes.data(), bytes.size()), cell) << field.name;
  }
}

// Does for every shape field what the cell test does, against the empty shape encoding.
TEST(TransferLayout, EveryShapeFieldLandsAtItsOffsetAndReadsBack) {
  const ShapeRecordBytes baseline = EncodeShapeRecord({});
  for (const ShapeField& field : ShapeFields()) {
    ShapeTransferRecord shape;
    field.fill(shape);
    const ShapeRecordBytes bytes = EncodeShapeRecord(shape);
    ExpectFieldAt(field, baseline, bytes);
    EXPECT_EQ(DecodeShapeRecord(bytes.data(), bytes.size()), shape) << field.name;
  }
}

}  // namespace
