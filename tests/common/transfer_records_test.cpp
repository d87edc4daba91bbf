// Length rules, cutting, and reading of records that come from outside.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "addin/run_list.h"
#include "common/transfer_records.h"

namespace {

CellTransferRecord RoundTrip(const CellTransferRecord& cell) {
  const CellRecordBytes bytes = EncodeCellRecord(cell);
  return DecodeCellRecord(bytes.data(), bytes.size()).value();
}

ShapeTransferRecord RoundTrip(const ShapeTransferRecord& shape) {
  const ShapeRecordBytes bytes = EncodeShapeRecord(shape);
  return DecodeShapeRecord(bytes.data(), bytes.size()).value();
}

// Texts that must arrive whole or not at all.
TEST(TransferRecords, CellTextAndCommentArriveWholeOrEmpty) {
  struct Case {
    std::size_t textUnits;
    std::size_t commentBytes;
    bool arrives;
  };
  const Case cases[] = {
      {1, 1, true},
      {4095, 2047, true},
      {4096, 2048, false},
      {5000, 4000, false},
  };
  for (const Case& c : cases) {
    CellTransferRecord cell;
    cell.text = std::u16string(c.textUnits, u'T');
    cell.comment = std::string(c.commentBytes, 'C');
    const CellTransferRecord read = RoundTrip(cell);
    EXPECT_EQ(read.text, c.arrives ? cell.text : u"") << c.textUnits;
    EXPECT_EQ(read.comment, c.arrives ? cell.comment : "") << c.commentBytes;
  }
}

// The runs must cover the whole text, so a list that does not fit is dropped
// whole rather than cut.
TEST(TransferRecords, RunListThatDoesNotFitIsDroppedWhole) {
  std::vector<RunDescription> runs;
  for (int end = 0; end < 200; ++end) runs.push_back({"Arial", end % 2 == 1, false, RunScript::kNormal, end});
  const std::string tooLong = FormatRunList(runs);
  ASSERT_GT(tooLong.size(), 1023u);

  CellTransferRecord cell;
  cell.runList = tooLong;
  EXPECT_EQ(RoundTrip(cell).runList, "");
  cell.runList = std::string(1023, 'r');
  EXPECT_EQ(RoundTrip(cell).runList, cell.runList);
  cell.runList = std::string(1024, 'r');
  EXPECT_EQ(RoundTrip(cell).runList, "");
}

// Texts without a length rule are cut to their width minus the terminator,
// never inside a UTF-8 sequence.
TEST(TransferRecords, NarrowTextsAreCutOnCharacterBoundaries) {
  struct Case {
    const char* field;
    std::string CellTransferRecord::*member;
    std::size_t width;
  };
  const Case cases[] = {
      {"address", &CellTransferRecord::address, 32},
      {"merge address", &CellTransferRecord::mergeAddress, 64},
      {"font name", &CellTransferRecord::fontName, 256},
      {"area address", &CellTransferRecord::areaAddress, 64},
      {"sheet name", &CellTransferRecord::sheetName, 64},
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  for (const Case& c : cases) {
    CellTransferRecord cell;
    cell.*c.member = std::string(c.width + 10, 'a');
    EXPECT_EQ(RoundTrip(cell).*c.member, std::string(c.width - 1, 'a')) << c.field;
    // The euro sign would end one byte past the last free position.
    cell.*c.member = std::string(c.width - 3, 'a') + euro;
    EXPECT_EQ(RoundTrip(cell).*c.member, std::string(c.width - 3, 'a')) << c.field;
    // Exactly the free space: kept whole.
    cell.*c.member = std::string(c.width - 4, 'a') + euro;
    EXPECT_EQ(RoundTrip(cell).*c.member, cell.*c.member) << c.field;
  }
}

TEST(TransferRecords, ShapeTextsAreCutOnCharacterBoundaries) {
  ShapeTransferRecord shape;
  shape.imagePath = std::string(300, 'p');
  shape.fontName = std::string(127, 'f') + "\xC3\xA9";  // é would take the terminator's place
  shape.text = std::u16string(3000, u's');
  ShapeTransferRecord read = RoundTrip(shape);
  EXPECT_EQ(read.imagePath, std::string(259, 'p'));
  EXPECT_EQ(read.fontName, std::string(127, 'f'));
  EXPECT_EQ(read.text, std::u16string(2047, u's'));

  // A surrogate pair at units 2046-2047 would be split by a cut at 2,047.
  shape.text = std::u16string(2046, u's') + u"\U0001F600";
  read = RoundTrip(shape);
  EXPECT_EQ(read.text, std::u16string(2046, u's'));
  shape.text = std::u16string(2045, u's') + u"\U0001F600";
  EXPECT_EQ(RoundTrip(shape).text, shape.text);
}

TEST(TransferRecords, NonFiniteNumbersTravelBitForBit) {
  const double quietNanWithPayload = std::bit_cast<double>(std::uint64_t{0x7FF8000000001234});
  const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           quietNanWithPayload, -0.0, std::numeric_limits<double>::denorm_min()};
  for (const double value : values) {
    CellTransferRecord cell;
    cell.fontSize = value;
    ShapeTransferRecord shape;
    shape.negatedRotation = value;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundTrip(cell).fontSize), std::bit_cast<std::uint64_t>(value));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundTrip(shape).negatedRotation), std::bit_cast<std::uint64_t>(value));
  }
}

TEST(TransferRecords, SizeAloneDecidesTheKind) {
  const std::vector<std::uint8_t> bytes(20000, 0);
  struct Case {
    std::size_t size;
    TransferRecordKind kind;
  };
  const Case cases[] = {{13032, TransferRecordKind::kCell}, {4672, TransferRecordKind::kShape},
                        {13031, TransferRecordKind::kNone}, {13033, TransferRecordKind::kNone},
                        {4671, TransferRecordKind::kNone},  {0, TransferRecordKind::kNone}};
  for (const Case& c : cases) {
    EXPECT_EQ(RecordKindOfSize(c.size), c.kind) << c.size;
    EXPECT_EQ(DecodeCellRecord(bytes.data(), c.size).has_value(), c.kind == TransferRecordKind::kCell) << c.size;
    EXPECT_EQ(DecodeShapeRecord(bytes.data(), c.size).has_value(), c.kind == TransferRecordKind::kShape) << c.size;
  }
  EXPECT_FALSE(DecodeCellRecord(nullptr, 13032).has_value());
  EXPECT_FALSE(DecodeShapeRecord(nullptr, 4672).has_value());
}

// A record from outside may have no terminators and any size field: every text
// stays inside its own field.
TEST(TransferRecords, ReaderStaysInsideFieldsWithoutTerminators) {
  std::vector<std::uint8_t> cellBytes(13032, 'A');
  const CellTransferRecord cell = DecodeCellRecord(cellBytes.data(), cellBytes.size()).value();
  EXPECT_EQ(cell.address, std::string(31, 'A'));
  EXPECT_EQ(cell.mergeAddress, std::string(63, 'A'));
  EXPECT_EQ(cell.text, std::u16string(4095, u'\x4141'));
  EXPECT_EQ(cell.auxText2, std::string(1023, 'A'));
  EXPECT_EQ(cell.comment, std::string(2047, 'A'));
  EXPECT_EQ(cell.runList, std::string(1023, 'A'));
  EXPECT_EQ(cell.fontName, std::string(255, 'A'));
  EXPECT_EQ(cell.areaAddress, std::string(63, 'A'));
  EXPECT_EQ(cell.sheetName, std::string(63, 'A'));

  std::vector<std::uint8_t> shapeBytes(4672, 'B');
  const ShapeTransferRecord shape = DecodeShapeRecord(shapeBytes.data(), shapeBytes.size()).value();
  EXPECT_EQ(shape.imagePath, std::string(259, 'B'));
  EXPECT_EQ(shape.fontName, std::string(127, 'B'));
  EXPECT_EQ(shape.text, std::u16string(2047, u'\x4242'));
}

TEST(TransferRecords, ReaderStopsAtTheFirstZero) {
  CellRecordBytes bytes = EncodeCellRecord({});
  const std::size_t sheet = 12900;
  bytes[sheet] = 'a';
  bytes[sheet + 1] = 'b';
  bytes[sheet + 3] = 'c';  // after the terminator: not part of the name
  EXPECT_EQ(DecodeCellRecord(bytes.data(), bytes.size())->sheetName, "ab");
}

// Every text field filled, with texts `length` long (an empty record for 0).
CellTransferRecord AllTexts(std::size_t length, char letter) {
  const std::string narrow(length, letter);
  return {.left = static_cast<double>(length), .bold = 1,
          .leftBorder = {.lineStyle = static_cast<std::int32_t>(length)},
          .address = narrow, .mergeAddress = narrow, .text = std::u16string(length, char16_t(letter)),
          .auxText2 = narrow, .comment = narrow, .runList = narrow, .fontName = narrow,
          .areaAddress = narrow, .sheetName = narrow};
}

// One buffer serving record after record must give each record's own bytes:
// what a longer text before left behind is cleared, also where the new text
// does not fit and is left out or cut.
TEST(TransferRecords, AReusedEncoderGivesEveryRecordItsOwnBytes) {
  const CellTransferRecord sequence[] = {
      AllTexts(200, 'a'), AllTexts(3, 'b'),   AllTexts(0, 'c'),    AllTexts(5000, 'd'),
      AllTexts(9, 'e'),   AllTexts(300, 'f'), AllTexts(2050, 'g'), AllTexts(1, 'h'),
  };
  CellRecordEncoder encoder;
  for (std::size_t i = 0; i < std::size(sequence); ++i) {
    const CellRecordBytes expected = EncodeCellRecord(sequence[i]);
    EXPECT_TRUE(encoder.Encode(sequence[i]) == expected) << "record " << i;
  }
}

// A receiver decodes record after record into one: each decode gives the
// record's own fields, however long the texts of the record before; anything
// but a cell record leaves it as it was.
TEST(TransferRecords, ARecordDecodedIntoAnotherTakesOnlyItsOwnFields) {
  const CellTransferRecord sequence[] = {
      AllTexts(200, 'a'), AllTexts(3, 'b'), AllTexts(0, 'c'), AllTexts(5000, 'd'), AllTexts(9, 'e'), AllTexts(1, 'h'),
  };
  CellTransferRecord reused = AllTexts(40, 'z');
  for (std::size_t i = 0; i < std::size(sequence); ++i) {
    const CellRecordBytes bytes = EncodeCellRecord(sequence[i]);
    ASSERT_TRUE(DecodeCellRecord(bytes.data(), bytes.size(), reused)) << "record " << i;
    EXPECT_EQ(reused, DecodeCellRecord(bytes.data(), bytes.size()).value()) << "record " << i;
  }
  const CellTransferRecord before = reused;
  const std::vector<std::uint8_t> shape(4672, 'S');
  EXPECT_FALSE(DecodeCellRecord(shape.data(), shape.size(), reused));
  EXPECT_FALSE(DecodeCellRecord(nullptr, 13032, reused));
  EXPECT_EQ(reused, before);
}

TEST(RunList, DescriptionsAreWrittenInTheirFormat) {
  struct Case {
    std::vector<RunDescription> runs;
    const char* expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"Arial", true, false, RunScript::kNormal, 2}, {"Arial", true, false, RunScript::kSuperscript, 4}},
       "Arial|b1|i0|s0|2:Arial|b1|i0|s2|4"},
      {{{"Times New Roman", false, true, RunScript::kSubscript, 0}}, "Times New Roman|b0|i1|s1|0"},
      {{{"\xE5\xAE\x8B\xE4\xBD\x93", false, false, RunScript::kNormal, 9}, {"Arial", true, true, RunScript::kNormal, 10}},
       "\xE5\xAE\x8B\xE4\xBD\x93|b0|i0|s0|9:Arial|b1|i1|s0|10"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatRunList(c.runs), c.expected);
}

}  // namespace
