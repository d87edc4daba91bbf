// Packages written as a stream: each entry's sizes and checksum follow its
// data in a descriptor, the local header leaving them zero with a version
// and an extra field of its own. Such a package is read when its central
// directory describes it consistently; real disagreements are still refused.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/core/byte_order.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/platform/excel/sample_workbook.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::ZipPart;

enum class Damage { None, LocalName, DescriptorCrc, LocalMethod, LocalSize, StoredData };

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : data) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

class Writer {
 public:
  void Put(std::uint64_t value, std::size_t width) {
    bytes_.resize(bytes_.size() + width);
    plat::le::PutUInt(std::span(bytes_).subspan(bytes_.size() - width), 0, value, width);
  }
  void Put(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

constexpr std::uint64_t kTimeAndDate = 0x5A210000;
constexpr std::size_t kZip64ExtraSize = 20;  // id, length and two zero sizes

// One stored entry: a local header of version 45 with zero sizes, a zero
// checksum and a zip64 extra field, the data, then the signed descriptor.
void PutLocal(Writer& out, const ZipPart& part, std::uint32_t crc, Damage damage) {
  const bool damaged = part.name == "xl/workbook.xml";
  out.Put(0x04034b50, 4);
  out.Put(45, 2);
  out.Put(0x0008, 2);
  out.Put(damaged && damage == Damage::LocalMethod ? 8 : 0, 2);
  out.Put(kTimeAndDate, 4);
  out.Put(0, 4);
  out.Put(0, 4);
  out.Put(damaged && damage == Damage::LocalSize ? part.data.size() + 1 : 0, 4);
  out.Put(part.name.size(), 2);
  out.Put(kZip64ExtraSize, 2);
  out.Put(damaged && damage == Damage::LocalName ? "X" + part.name.substr(1) : part.name);
  out.Put(0x0001, 2);
  out.Put(16, 2);
  out.Put(0, 8);
  out.Put(0, 8);
  std::string data = part.data;
  if (damaged && damage == Damage::StoredData) data[0] ^= 1;
  out.Put(data);
  out.Put(0x08074b50, 4);
  out.Put(damaged && damage == Damage::DescriptorCrc ? crc ^ 1 : crc, 4);
  out.Put(part.data.size(), 4);
  out.Put(part.data.size(), 4);
}

void PutCentral(Writer& out, const ZipPart& part, std::uint32_t crc, std::size_t offset) {
  out.Put(0x02014b50, 4);
  out.Put(20, 2);
  out.Put(20, 2);
  out.Put(0x0008, 2);
  out.Put(0, 2);
  out.Put(kTimeAndDate, 4);
  out.Put(crc, 4);
  out.Put(part.data.size(), 4);
  out.Put(part.data.size(), 4);
  out.Put(part.name.size(), 2);
  out.Put(0, 8);  // extra and comment lengths, disk, internal attributes
  out.Put(0, 4);  // external attributes
  out.Put(offset, 4);
  out.Put(part.name);
}

// The sample workbook's parts as a streamed package; the damage is done to
// the workbook part.
std::vector<std::uint8_t> StreamedSample(Damage damage) {
  const std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  Writer out;
  std::vector<std::size_t> offsets;
  for (const ZipPart& part : parts) {
    offsets.push_back(out.Size());
    PutLocal(out, part, Crc32(part.data), damage);
  }
  const std::size_t directory = out.Size();
  for (std::size_t i = 0; i < parts.size(); ++i) PutCentral(out, parts[i], Crc32(parts[i].data), offsets[i]);
  out.Put(0x06054b50, 4);
  out.Put(0, 4);
  out.Put(parts.size(), 2);
  out.Put(parts.size(), 2);
  out.Put(out.Size() - directory - 12, 4);
  out.Put(directory, 4);
  out.Put(0, 2);
  return out.Bytes();
}

TEST(ZipLocalHeadersTest, AStreamedPackageIsReadAsItsDirectoryDescribesIt) {
  const auto book = plat::xl::ReadWorkbookFromBytes(StreamedSample(Damage::None), "C:\\streamed.xlsx");
  const auto plain = plat::xl::ReadWorkbookFromBytes(gridora::testing::SampleWorkbook(), "C:\\sample.xlsx");
  ASSERT_EQ(book->sheets.size(), plain->sheets.size());
  EXPECT_EQ(book->sheets[0].name, plain->sheets[0].name);
  EXPECT_EQ(book->ValueAt(0, {1, 1}), plain->ValueAt(0, {1, 1}));
  EXPECT_EQ(book->strings.size(), plain->strings.size());
}

TEST(ZipLocalHeadersTest, HeadersThatDisagreeAreStillRefused) {
  const std::pair<Damage, const char*> cases[] = {
      {Damage::LocalName, "not a valid workbook package"},
      {Damage::DescriptorCrc, "not a valid workbook package"},
      {Damage::LocalMethod, "not a valid workbook package"},
      {Damage::LocalSize, "not a valid workbook package"},
      {Damage::StoredData, "is damaged"},  // the checksum of the data read
  };
  for (const auto& [damage, text] : cases) {
    SCOPED_TRACE(static_cast<int>(damage));
    try {
      plat::xl::ReadWorkbookFromBytes(StreamedSample(damage), "C:\\streamed.xlsx");
      ADD_FAILURE() << "read without error";
    } catch (const plat::xl::XlsxError& error) {
      EXPECT_EQ(error.kind(), plat::xl::XlsxErrorKind::Damaged);
      EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
  }
}

}  // namespace
