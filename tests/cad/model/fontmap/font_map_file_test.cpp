/*
 * Pins the binary font map format written by WriteFontMapFile and read by ReadFontMapFile. The
 * format is a length-prefixed header, a file version, the width factor text from version 2 on, a
 * map version, an entry count, and then each entry's three strings and two int32 values. Reading
 * must reject a wrong header or version and any truncated or inconsistent file, and it must leave
 * the target map exactly as it was.
 */
#include "cad/model/fontmap/font_map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/font_map_entries.h"

namespace {

using gridora::testing::MakeFontMapEntry;

// Appends a narrow archive string (one-byte length prefix) or a LE int32.
void Str(std::vector<BYTE>& out, const std::string& text) {
  out.push_back(static_cast<BYTE>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
// The least significant byte comes first, so 7 becomes 07 00 00 00.
void I32(std::vector<BYTE>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(value >> shift));
}

ExcelFontMapArray TwoEntryMap() {
  ExcelFontMapArray map;
  map.widthFactorText = "0.8";
  map.entries = {MakeFontMapEntry("Arial", "Bold", "STANDARD", 1, kFontKindDgn),
                 MakeFontMapEntry("Times New Roman", "Italic", "romans", 7, kFontKindShx)};
  return map;
}

// The golden file of TwoEntryMap(), spelled out byte by byte.
const std::vector<BYTE> kTwoEntryGolden = {
    0x13, 'G', 'r', 'i', 'd', 'o', 'r', 'a', ' ', 'M', 'S', ' ', 'F', 'o', 'n', 't', ' ', 'M',
    'a', 'p',                                                   // header
    0x02, 0x00, 0x00, 0x00,                                     // file version 2
    0x03, '0', '.', '8',                                        // width factor text
    0x01, 0x00, 0x00, 0x00,                                     // map version 1
    0x02, 0x00, 0x00, 0x00,                                     // two entries
    0x05, 'A', 'r', 'i', 'a', 'l', 0x04, 'B', 'o', 'l', 'd',    // Arial, Bold
    0x08, 'S', 'T', 'A', 'N', 'D', 'A', 'R', 'D',               // STANDARD
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,             // number 1, kind DGN
    0x0F, 'T', 'i', 'm', 'e', 's', ' ', 'N', 'e', 'w', ' ', 'R', 'o', 'm', 'a', 'n',
    0x06, 'I', 't', 'a', 'l', 'i', 'c', 0x06, 'r', 'o', 'm', 'a', 'n', 's',
    0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,             // number 7, kind SHX
};

TEST(FontMapFileTest, WritesTheGoldenBytes) {
  EXPECT_EQ(WriteFontMapFile(TwoEntryMap()), kTwoEntryGolden);
}

TEST(FontMapFileTest, GoldenBytesReadBackEqual) {
  ExcelFontMapArray map;
  ASSERT_EQ(ReadFontMapFile(kTwoEntryGolden, map), FontMapFileStatus::ok);
  EXPECT_EQ(map, TwoEntryMap());
}

// This is the version 1 layout: header, file version 1, map version 1, count 1, then one entry. No
// width factor text follows the file version.
TEST(FontMapFileTest, VersionOneHasNoWidthFactorText) {
  std::vector<BYTE> bytes;
  Str(bytes, "Gridora MS Font Map");
  I32(bytes, 1);
  I32(bytes, 1);
  I32(bytes, 1);
  Str(bytes, "Arial");
  Str(bytes, "Regular");
  Str(bytes, "Arial");
  I32(bytes, 30);
  I32(bytes, 2);
  ExcelFontMapArray map;
  ASSERT_EQ(ReadFontMapFile(bytes, map), FontMapFileStatus::ok);
  ASSERT_EQ(map.GetSize(), 1);
  EXPECT_EQ(map[0], MakeFontMapEntry("Arial", "Regular", "Arial", 30, kFontKindTrueType));
  // The file carries no width factor text, yet the read map ends up with 0.9.
  EXPECT_EQ(map.widthFactorText, "0.9");
}

// Builds the golden file with one field replaced.
std::vector<BYTE> WithHeader(const std::string& header, std::uint32_t version) {
  std::vector<BYTE> bytes;
  Str(bytes, header);
  I32(bytes, version);
  // The header string (1 + 19 bytes) plus the version (4 bytes) fill exactly the golden file's
  // first 24 bytes, so the rest is copied from offset 24 on.
  bytes.insert(bytes.end(), kTwoEntryGolden.begin() + 24, kTwoEntryGolden.end());
  return bytes;
}
std::vector<BYTE> WithCount(std::uint32_t count) {
  std::vector<BYTE> bytes = kTwoEntryGolden;
  // The count starts at offset 32: 20 header bytes, then 4 each for the file version, the width
  // text and the map version.
  for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<BYTE>(count >> (8 * i));
  return bytes;
}
std::vector<BYTE> Truncated(std::size_t size) {
  return std::vector<BYTE>(kTwoEntryGolden.begin(), kTwoEntryGolden.begin() + size);
}
std::vector<BYTE> WithLength(std::size_t offset, BYTE length) {
  std::vector<BYTE> bytes = kTwoEntryGolden;
  // Offset 36 is the length byte of the first entry's font name, so 0xFE claims far more bytes
  // than the file holds.
  bytes[offset] = length;
  return bytes;
}

struct DamagedCase {
  const char* name;
  std::vector<BYTE> bytes;
  FontMapFileStatus status;
};

// Each target map has width factor 1.5, which no file here holds. A read that changed anything
// before failing would therefore show up as an unequal map.
TEST(FontMapFileTest, RefusesBadAndDamagedFilesAndKeepsTheMap) {
  // 0xFFFFFFFF read as a signed int32 is -1. 0x7FFFFFFF asks for far more entries than there are
  // bytes. A count of 3 runs out of bytes in the third entry.
  const DamagedCase cases[] = {
      {"version 3", WithHeader("Gridora MS Font Map", 3), FontMapFileStatus::badHeader},
      {"other header", WithHeader("Gridora MS Options", 2), FontMapFileStatus::badHeader},
      {"empty file", {}, FontMapFileStatus::damaged},
      {"header only", Truncated(20), FontMapFileStatus::damaged},
      {"cut in the count", Truncated(34), FontMapFileStatus::damaged},
      {"cut in the last entry", Truncated(kTwoEntryGolden.size() - 1),
       FontMapFileStatus::damaged},
      {"negative count", WithCount(0xFFFFFFFFu), FontMapFileStatus::damaged},
      {"count beyond the bytes", WithCount(0x7FFFFFFFu), FontMapFileStatus::damaged},
      {"one entry too many", WithCount(3), FontMapFileStatus::damaged},
      {"string longer than the file", WithLength(36, 0xFE), FontMapFileStatus::damaged},
  };
  for (const DamagedCase& c : cases) {
    ExcelFontMapArray map = TwoEntryMap();
    map.widthFactorText = "1.5";
    const ExcelFontMapArray before = map;
    EXPECT_EQ(ReadFontMapFile(c.bytes, map), c.status) << c.name;
    EXPECT_EQ(map, before) << c.name;
  }
}

// Reading an empty map's file into a full map must leave it equal to the empty map, with no
// entries left over.
TEST(FontMapFileTest, EmptyMapRoundTrips) {
  ExcelFontMapArray empty;
  ExcelFontMapArray map = TwoEntryMap();
  ASSERT_EQ(ReadFontMapFile(WriteFontMapFile(empty), map), FontMapFileStatus::ok);
  EXPECT_EQ(map, empty);
}

}  // namespace
