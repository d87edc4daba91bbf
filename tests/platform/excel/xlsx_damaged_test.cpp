// Damaged and refused packages: each gives its own error kind and a text
// naming what is wrong, and no book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_read_limits.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/platform/excel/sample_workbook.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::ZipPart;
using plat::xl::XlsxError;
using plat::xl::XlsxErrorKind;

constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kCentralSizeOffset = 24;  // uncompressed size in a central directory header
constexpr std::size_t kCentralNameOffset = 46;
constexpr std::size_t kLocalSizeOffset = 22;
constexpr std::size_t kLocalNameOffset = 30;

// The sample package with `from` replaced by `to` in one part.
std::vector<std::uint8_t> Edited(const std::string& part, const std::string& from, const std::string& to) {
  std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  for (ZipPart& entry : parts) {
    if (entry.name != part) continue;
    const std::size_t at = entry.data.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in " << part;
    if (at != std::string::npos) entry.data.replace(at, from.size(), to);
  }
  return gridora::testing::WriteZipParts(parts);
}

std::vector<std::uint8_t> Without(const std::string& part) {
  std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  std::erase_if(parts, [&](const ZipPart& entry) { return entry.name == part; });
  return gridora::testing::WriteZipParts(parts);
}

// Declares a huge inflated size for a part in both its headers, as a zip
// bomb would; nothing is inflated to find out.
std::vector<std::uint8_t> WithDeclaredSize(const std::string& part, std::uint32_t size) {
  std::vector<std::uint8_t> bytes = gridora::testing::SampleWorkbook();
  const plat::le::Bytes view(bytes);
  for (std::size_t at = 0; at + kCentralNameOffset + part.size() <= bytes.size(); ++at) {
    const auto signature = static_cast<std::uint32_t>(plat::le::GetUInt(view, at, 4));
    const bool central = signature == kCentralHeader, local = signature == kLocalHeader;
    const std::size_t name = central ? kCentralNameOffset : kLocalNameOffset;
    if ((central || local) && std::memcmp(bytes.data() + at + name, part.data(), part.size()) == 0)
      plat::le::PutUInt(view, at + (central ? kCentralSizeOffset : kLocalSizeOffset), size, 4);
  }
  return bytes;
}

// The sample package with `extra` XML put before the sheet's cells, stored
// uncompressed so that no ratio limit meets it first.
std::vector<std::uint8_t> StoredWithMarkup(const std::string& extra) {
  std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  for (ZipPart& entry : parts)
    if (entry.name == "xl/worksheets/sheet1.xml") entry.data.insert(entry.data.find("<sheetData>"), extra);
  return plat::xl::WritePackageParts(parts, plat::xl::PartCompression::Store);
}

// A copy of a part under its name in capitals, placed before it. The
// package writer would take the second for the first: the copy goes in under
// a stand-in name of the same length, renamed in the zip's headers after.
std::vector<std::uint8_t> WithCapitalShadow(const std::string& part) {
  std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  const auto found = std::find_if(parts.begin(), parts.end(), [&](const ZipPart& entry) { return entry.name == part; });
  const std::string standIn(part.size(), 'q');
  parts.insert(found, ZipPart{standIn, found->data});
  std::vector<std::uint8_t> bytes = gridora::testing::WriteZipParts(parts);
  std::string upper = part;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), standIn.begin(), standIn.end())) != bytes.end();)
    at = std::copy(upper.begin(), upper.end(), at);
  return bytes;
}

std::string RepeatedMarkup(const std::string& markup, std::uint64_t count) {
  std::string text = markup;
  text.reserve(count * markup.size());
  while (text.size() < count * markup.size()) text += text.substr(0, count * markup.size() - text.size());
  return text;
}

std::string EmptyElements(std::uint64_t count) { return RepeatedMarkup("<x/>", count); }

// The node limit in force: the tests below lower it, so that a part past it
// is kilobytes rather than the default's 64 MiB.
std::uint64_t NodeLimit() { return plat::xl::ActiveXlsxReadLimits().xmlNodes; }

std::vector<std::uint8_t> Truncated() {
  std::vector<std::uint8_t> bytes = gridora::testing::SampleWorkbook();
  bytes.resize(bytes.size() / 2);
  return bytes;
}

struct DamageCase {
  const char* name;
  std::vector<std::uint8_t> (*package)();
  XlsxErrorKind kind;
  const char* text;  // part of the error text
};

const DamageCase kCases[] = {
    {"truncated zip", Truncated, XlsxErrorKind::Damaged, "not a valid workbook package"},
    {"binary workbook", [] { return std::vector<std::uint8_t>{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0}; },
     XlsxErrorKind::NotXlsx, ".xls"},
    {"missing workbook part", [] { return Without("xl/workbook.xml"); }, XlsxErrorKind::Damaged, "no workbook part"},
    {"encrypted workbook", [] {
       std::vector<std::uint8_t> bytes = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0};
       for (char c : std::string("EncryptedPackage")) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
       return bytes;
     }, XlsxErrorKind::NotXlsx, "encrypted (password-protected) workbook"},
    {"OpenDocument package", [] {
       return gridora::testing::WriteZipParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
     }, XlsxErrorKind::NotXlsx, "OpenDocument spreadsheet"},
    {"missing sheet part", [] { return Without("xl/worksheets/sheet2.xml"); }, XlsxErrorKind::Damaged,
     "xl/worksheets/sheet2.xml is missing"},
    {"bad cell format index", [] { return Edited("xl/worksheets/sheet1.xml", "<c r=\"A1\" s=\"1\">", "<c r=\"A1\" s=\"9\">"); },
     XlsxErrorKind::Damaged, "cell format index 9"},
    {"bad shared string index", [] { return Edited("xl/worksheets/sheet1.xml", "t=\"s\"><v>0<", "t=\"s\"><v>5<"); },
     XlsxErrorKind::Damaged, "shared string index 5"},
    {"bad font index", [] { return Edited("xl/styles.xml", "fontId=\"1\"", "fontId=\"3\""); }, XlsxErrorKind::Damaged,
     "font index 3"},
    {"bad differential format index", [] { return Edited("xl/worksheets/sheet1.xml", "dxfId=\"0\"", "dxfId=\"1\""); },
     XlsxErrorKind::Damaged, "differential format index 1"},
    {"bad theme colour index", [] { return Edited("xl/styles.xml", "theme=\"5\"", "theme=\"12\""); },
     XlsxErrorKind::Damaged, "theme colour index 12"},
    {"bad comment author", [] { return Edited("xl/comments1.xml", "authorId=\"0\"", "authorId=\"7\""); },
     XlsxErrorKind::Damaged, "comment author index 7"},
    {"cell past XFD", [] { return Edited("xl/worksheets/sheet1.xml", "r=\"E1\"", "r=\"XFE1\""); },
     XlsxErrorKind::Damaged, "past XFD1048576"},
    {"merge past the last row", [] { return Edited("xl/worksheets/sheet1.xml", "A5:C6", "A5:C1048577"); },
     XlsxErrorKind::Damaged, "past XFD1048576"},
    {"number that is none", [] { return Edited("xl/worksheets/sheet1.xml", "<v>42.5</v>", "<v>4x</v>"); },
     XlsxErrorKind::Damaged, "holds no number"},
    {"target outside the package", [] { return Edited("xl/_rels/workbook.xml.rels", "worksheets/sheet2.xml", "../../../etc/passwd"); },
     XlsxErrorKind::Damaged, "outside the package"},
    {"styles not well-formed", [] { return Edited("xl/styles.xml", "</fonts>", "</font>"); }, XlsxErrorKind::Damaged,
     "xl/styles.xml is not well-formed"},
    {"two sheets of one name", [] { return Edited("xl/workbook.xml", "name=\"Secret\"", "name=\"HIDDEN\""); },
     XlsxErrorKind::Damaged, "two sheets"},
    {"huge declared size", [] { return WithDeclaredSize("xl/styles.xml", 0x40000000u); }, XlsxErrorKind::TooLarge,
     "xl/styles.xml is larger than the limit"},
    {"inflates too far", [] { return Edited("xl/worksheets/sheet1.xml", "<sheetData>", "<!--" + std::string(4 << 20, ' ') + "--><sheetData>"); },
     XlsxErrorKind::TooLarge, "compression ratio"},
    // Each node costs the parsed tree far more than its four bytes of markup.
    {"a part of empty elements", [] { return StoredWithMarkup(EmptyElements(NodeLimit())); },
     XlsxErrorKind::Damaged, "xl/worksheets/sheet1.xml holds more XML nodes than the limit"},
    {"nodes after a quote in a comment",
     [] { return StoredWithMarkup("<!-- ' -->" + EmptyElements(NodeLimit())); },
     XlsxErrorKind::Damaged, "more XML nodes than the limit"},
    // A '>' in a value does not end the tag: the attributes after it count.
    {"attributes after a '>' in a value",
     [] { return StoredWithMarkup("<x v=\">\"" + RepeatedMarkup(" a=\"\"", NodeLimit()) + "/>"); },
     XlsxErrorKind::Damaged, "more XML nodes than the limit"},
    {"names the same ignoring case", [] { return WithCapitalShadow("xl/worksheets/sheet1.xml"); },
     XlsxErrorKind::Damaged, "names are the same ignoring case"},
};

// The machine reset between tests puts back the limits a test lowered.
class XlsxDamagedTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::xl::SetXlsxReadLimits({std::uint64_t{1} << 16, plat::xl::kMaxCells});
  }
};

TEST_F(XlsxDamagedTest, EachDamageGivesItsErrorAndNoBook) {
  for (const DamageCase& c : kCases) {
    try {
      plat::xl::ReadWorkbookFromBytes(c.package(), "C:\\damaged.xlsx");
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const XlsxError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

// Only markup makes nodes: a '=' in a text, a comment or a quoted value is
// no attribute, so a long one does not meet the node limit.
TEST_F(XlsxDamagedTest, TheNodeLimitCountsMarkupOnly) {
  const std::string equals(NodeLimit() + 1, '=');
  const std::pair<const char*, std::string> cases[] = {
      {"a text", "<x>" + equals + "</x>"},
      {"a comment", "<!--" + equals + "-->"},
      {"a quoted value", "<x v=\"" + equals + ">\" w='" + equals + "'/>"},
      {"a CDATA section", "<x><![CDATA[" + equals + "]]></x>"},
  };
  for (const auto& [name, markup] : cases) {
    try {
      const auto book = plat::xl::ReadWorkbookFromBytes(StoredWithMarkup(markup), "C:\\equals.xlsx");
      EXPECT_EQ(book->sheets.size(), 4u) << name;
    } catch (const XlsxError& error) {
      ADD_FAILURE() << name << ": " << error.what();
    }
  }
}

class XlsxPathTest : public gridora::testing::MachineTest {};

TEST_F(XlsxPathTest, BinaryWebMissingAndDevicePathsAreRefusedByKind) {
  std::ofstream(DriveC() / "old.xls") << "anything";
  std::filesystem::create_symlink("/dev/zero", DriveC() / "zero.xlsx");
  struct PathCase {
    const char* path;
    XlsxErrorKind kind;
    const char* says = nullptr;  // a part of the message, where it matters
  };
  const PathCase cases[] = {{"C:\\old.xls", XlsxErrorKind::NotXlsx},
                            {"C:\\OLD.XLS", XlsxErrorKind::NotXlsx},
                            {"http://server/book.xlsx", XlsxErrorKind::WebPath},
                            {"https://server/book.xlsx", XlsxErrorKind::WebPath},
                            {"C:\\missing.xlsx", XlsxErrorKind::FileNotFound},
                            {"C:\\", XlsxErrorKind::FileNotFound},
                            // Devices are refused before a byte is read: they have no size and no end.
                            {"C:\\zero.xlsx", XlsxErrorKind::FileNotFound, "is not a regular file"},
                            {"Z:\\dev\\zero", XlsxErrorKind::FileNotFound, "is not a regular file"}};
  for (const PathCase& c : cases) {
    try {
      plat::xl::ReadWorkbook(c.path);
      ADD_FAILURE() << c.path;
    } catch (const XlsxError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.path << ": " << error.what();
      if (c.says) {
        EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      }
    }
    try {
      plat::xl::ReadSheetNames(c.path);
      ADD_FAILURE() << c.path << ": sheet names read";
    } catch (const XlsxError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.path << ": " << error.what();
    }
  }
  EXPECT_FALSE(plat::xl::IsWebPath("C:\\a\\b.xlsx"));
  EXPECT_FALSE(plat::xl::IsWebPath("\\\\server\\share\\b.xlsx"));
}

TEST_F(XlsxPathTest, AWorkbookIsReadFromAWindowsPath) {
  std::ofstream out(DriveC() / "Sample Book.xlsx", std::ios::binary);
  const std::vector<std::uint8_t>& bytes = gridora::testing::SampleWorkbook();
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  const auto book = plat::xl::ReadWorkbook("c:\\sample book.xlsx");
  EXPECT_EQ(book->sheets.size(), 4u);
  EXPECT_TRUE(plat::EqualsNoCase(book->path, "C:\\Sample Book.xlsx")) << book->path;
  EXPECT_EQ(plat::xl::ReadSheetNames("c:\\sample book.xlsx"),
            (std::vector<std::string>{gridora::testing::kSampleSheet, "Hidden", "Secret", "Chart"}));
}

// The names come from the workbook part alone: a damaged sheet is found when
// the book is opened, a damaged package or workbook part at once.
TEST_F(XlsxPathTest, SheetNamesAreReadFromTheWorkbookPartAlone) {
  const auto save = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(DriveC() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return std::string("C:\\") + name;
  };
  const std::string badSheet =
      save("bad sheet.xlsx", Edited("xl/worksheets/sheet1.xml", "<sheetData>", "<sheetData><row>"));
  EXPECT_THROW(plat::xl::ReadWorkbook(badSheet), XlsxError);
  EXPECT_EQ(plat::xl::ReadSheetNames(badSheet).size(), 4u);
  const std::string badBook = save("bad book.xlsx", Edited("xl/workbook.xml", "<sheets>", "<sheets><sheet>"));
  EXPECT_THROW(plat::xl::ReadSheetNames(badBook), XlsxError);
}

}  // namespace
