// fuzz-links: gridora_platform
// fuzz-options: -max_len=65536
// Opens a workbook whose one sheet and names the input describes, so the
// calculation on open meets arbitrary formulas, chains, cycles, shared groups
// and long texts. Input: a flags byte (bit 0: the book asks for a full
// calculation, bit 1: formulas carry a stored 0), then lines: "$Name=formula"
// a defined name; "=formula" a formula in column A of the next row;
// "~formula" a shared formula over columns A:C of the next row; "'text" an
// inline text; anything else a number as stored. After opening, every
// formula cell holds a value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_reader.h"

namespace {

using gridora::fuzz::Check;

constexpr std::uint8_t kFullCalculation = 1;
constexpr std::uint8_t kStoredZero = 2;

#define XLSX_MAIN "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
#define XLSX_R "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
#define XLSX_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
#define XLSX_RELS "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

struct Parts {
  std::string names;
  std::string rows;
  std::uint32_t row = 0;
  std::uint32_t shared = 0;
};

void AddLine(std::string_view line, std::uint8_t flags, Parts& parts) {
  const std::string value = (flags & kStoredZero) ? "<v>0</v>" : "<v></v>";
  if (line.starts_with('$')) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    parts.names += "<definedName name=\"" + Escaped(line.substr(1, equals - 1)) + "\">" +
                   Escaped(line.substr(equals + 1)) + "</definedName>";
    return;
  }
  const std::string r = std::to_string(++parts.row);
  std::string cells;
  if (line.starts_with('=')) {
    cells = "<c r=\"A" + r + "\"><f>" + Escaped(line.substr(1)) + "</f>" + value + "</c>";
  } else if (line.starts_with('~')) {
    const std::string si = std::to_string(parts.shared++);
    cells = "<c r=\"A" + r + "\"><f t=\"shared\" ref=\"A" + r + ":C" + r + "\" si=\"" + si + "\">" +
            Escaped(line.substr(1)) + "</f>" + value + "</c>";
    for (const char* column : {"B", "C"})
      cells += "<c r=\"" + std::string(column) + r + "\"><f t=\"shared\" si=\"" + si + "\"/>" + value + "</c>";
  } else if (line.starts_with('\'')) {
    cells = "<c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" + Escaped(line.substr(1)) + "</t></is></c>";
  } else {
    cells = "<c r=\"A" + r + "\"><v>" + Escaped(line) + "</v></c>";
  }
  parts.rows += "<row r=\"" + r + "\">" + cells + "</row>";
}

std::vector<std::uint8_t> Package(std::uint8_t flags, const Parts& parts) {
  const std::string calculation = (flags & kFullCalculation) ? "<calcPr fullCalcOnLoad=\"1\"/>" : "";
  const std::vector<plat::xl::PackagePart> files = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels",
       XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "officeDocument\" Target=\"xl/workbook.xml\"/>"
                 "</Relationships>"},
      {"xl/workbook.xml", "<workbook " XLSX_MAIN " " XLSX_R "><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
                          "</sheets><definedNames>" + parts.names + "</definedNames>" + calculation + "</workbook>"},
      {"xl/_rels/workbook.xml.rels",
       XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "</Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet " XLSX_MAIN "><sheetData>" + parts.rows + "</sheetData></worksheet>"},
  };
  return plat::xl::WritePackageParts(files, plat::xl::PartCompression::Store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Parts parts;
  for (std::size_t begin = 0; begin <= text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    AddLine(text.substr(begin, end - begin), data[0], parts);
    begin = end + 1;
  }
  try {
    const auto book = plat::xl::ReadWorkbookFromBytes(Package(data[0], parts), "C:\\fuzz.xlsx");
    for (const plat::xl::Cell& cell : book->sheets[0].cells.All())
      Check(cell.formula == plat::xl::kNoIndex || cell.kind != plat::xl::CellKind::Empty);
  } catch (const plat::xl::XlsxError&) {
  }
  return 0;
}
