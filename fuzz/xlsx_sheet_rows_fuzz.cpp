// fuzz-links: PkgConfig::PUGIXML
// Cuts a worksheet part's rows into pieces as the workbook reader does (the
// first byte gives the piece size) and checks the cuts: in order, within
// the part, the last at the end of sheetData; and when the whole part is
// well-formed, each piece parses as a fragment, as the reader parses it, so
// no well-formed part is refused for being read in pieces.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <pugixml.hpp>

#include "platform/excel/xlsx_sheet_rows.h"

namespace {

constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceBytes = data[0];
  const std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto rows = plat::xl::detail::FindSheetRows(xml, pieceBytes);
  if (!rows) return 0;
  Require(rows->begin <= rows->end && rows->end <= xml.size());
  Require(rows->pieces.empty() ? rows->begin == rows->end : rows->pieces.back() == rows->end);
  std::size_t begin = rows->begin;
  for (const std::size_t end : rows->pieces) {
    Require(end > begin);
    begin = end;
  }
  pugi::xml_document whole;
  if (!whole.load_buffer(xml.data(), xml.size(), kOptions)) return 0;
  begin = rows->begin;
  for (const std::size_t end : rows->pieces) {
    pugi::xml_document piece;
    Require(static_cast<bool>(
        piece.load_buffer(xml.data() + begin, end - begin, kOptions | pugi::parse_fragment, pugi::encoding_utf8)));
    begin = end;
  }
  return 0;
}
