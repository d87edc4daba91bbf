#include "platform/excel/xlsx_sheet_rows.h"

#include <algorithm>
#include <cstring>

#include "platform/core/textconv.h"

namespace plat::xl::detail {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class Tag { Open, Close, Empty, Other };

struct Markup {
  Tag tag = Tag::Other;
  std::size_t end = 0;  // just past its '>'
  std::string_view name;
};

// UTF-8 (a mark allowed), starting with markup, and a declaration naming no
// other encoding: the pieces are parsed as UTF-8 without the declaration.
bool PlainUtf8(std::string_view xml) {
  if (xml.starts_with(kUtf8Mark)) xml.remove_prefix(kUtf8Mark.size());
  if (!xml.starts_with('<') || (xml.size() > 1 && xml[1] == '\0')) return false;
  if (!xml.starts_with("<?xml")) return true;
  const std::string_view declaration = xml.substr(0, xml.find("?>"));
  const std::size_t encoding = declaration.find("encoding");
  if (encoding == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", encoding);
  if (quote == std::string_view::npos) return false;
  const std::size_t close = declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) return false;
  const std::string_view name = declaration.substr(quote + 1, close - quote - 1);
  return EqualsNoCase(name, "utf-8") || EqualsNoCase(name, "utf8");
}

bool EndsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/'; }

std::optional<Markup> SkipTo(std::string_view xml, std::size_t from, std::string_view close) {
  const std::size_t found = xml.find(close, from);
  if (found == std::string_view::npos) return std::nullopt;
  return Markup{Tag::Other, found + close.size(), {}};
}

// The markup that starts at `at` (a '<'); nothing when it does not end or is
// a document type. Called for every tag of the sheet: the kind is told by
// the second character, and a tag is walked once.
std::optional<Markup> ReadMarkup(std::string_view xml, std::size_t at) {
  const char second = at + 1 < xml.size() ? xml[at + 1] : '\0';
  if (second == '!') {
    const std::string_view rest = xml.substr(at);
    if (rest.starts_with("<!--")) return SkipTo(xml, at + 4, "-->");
    if (rest.starts_with("<![CDATA[")) return SkipTo(xml, at + 9, "]]>");
    return std::nullopt;
  }
  if (second == '?') return SkipTo(xml, at + 2, "?>");
  const bool close = second == '/';
  const char* const data = xml.data();
  const std::size_t size = xml.size();
  std::size_t pos = at + (close ? 2 : 1);
  const std::size_t nameBegin = pos;
  while (pos < size && !EndsName(data[pos])) ++pos;
  if (pos == nameBegin) return std::nullopt;
  const std::string_view name(data + nameBegin, pos - nameBegin);
  for (; pos < size; ++pos) {
    const char c = data[pos];
    if (c == '>') {
      const Tag tag = close ? Tag::Close : data[pos - 1] == '/' ? Tag::Empty : Tag::Open;
      return Markup{tag, pos + 1, name};
    }
    if (c == '"' || c == '\'') {
      const void* end = std::memchr(data + pos + 1, c, size - pos - 1);
      if (!end) return std::nullopt;
      pos = static_cast<std::size_t>(static_cast<const char*>(end) - data);
    }
  }
  return std::nullopt;
}

bool IsSheetData(std::string_view name) {
  const std::size_t colon = name.find(':');
  return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == "sheetData";
}

}  // namespace

std::optional<SheetRows> FindSheetRows(std::string_view xml, std::size_t pieceBytes) {
  if (!PlainUtf8(xml)) return std::nullopt;
  constexpr std::size_t kRowLevel = 2;  // inside the root and sheetData
  pieceBytes = std::max<std::size_t>(pieceBytes, 1);  // no empty pieces
  SheetRows rows;
  bool inRows = false;
  std::size_t depth = 0, pieceStart = 0;
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; ) {
    const std::optional<Markup> markup = ReadMarkup(xml, at);
    if (!markup) return std::nullopt;
    if (markup->tag == Tag::Open) {
      if (depth == 1 && !inRows && IsSheetData(markup->name)) {
        inRows = true;
        rows.begin = pieceStart = markup->end;
      }
      ++depth;
    } else if (markup->tag == Tag::Close) {
      if (depth == 0) return std::nullopt;
      if (--depth == 1 && inRows) {
        if (!IsSheetData(markup->name)) return std::nullopt;
        // XML holds no NUL, and the parser takes one for the end of its text:
        // a piece would end there, well-formed, and lose the rows after it
        // (the whole part's parse ends there too, and fails).
        if (std::memchr(xml.data(), '\0', at)) return std::nullopt;
        rows.end = at;
        if (pieceStart < at) rows.pieces.push_back(at);
        return rows;
      }
    }
    if (inRows && depth == kRowLevel && markup->end - pieceStart >= pieceBytes) {
      rows.pieces.push_back(markup->end);
      pieceStart = markup->end;
    }
    at = xml.find('<', markup->end);
  }
  return std::nullopt;
}

}  // namespace plat::xl::detail
