#include "platform/excel/xlsx_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/textconv.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_read_limits.h"

namespace plat::xl::detail {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
constexpr std::size_t kEscapeLength = 7;  // "_x000D_"
constexpr int kEscapeHexBase = 16;

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

[[noreturn]] void BadAttribute(const pugi::xml_node& node, std::string_view local) {
  ThrowDamaged("the value of " + std::string(local) + " on <" + std::string(LocalName(node)) +
               "> is not valid");
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// The UTF-16 unit of an escape at `pos`, or -1 when there is none there.
long EscapeAt(std::string_view text, std::size_t pos) {
  if (pos + kEscapeLength > text.size() || text[pos] != '_' || text[pos + 1] != 'x' ||
      text[pos + kEscapeLength - 1] != '_')
    return -1;
  long unit = 0;
  for (std::size_t i = pos + 2; i < pos + kEscapeLength - 1; ++i) {
    if (!IsHex(text[i])) return -1;
    const char c = text[i];
    unit = unit * kEscapeHexBase + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return unit;
}

bool NeedsEscape(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n'; }

// What CoarseNodeBound does with a byte. Between markup bytes only a text's
// first byte that is not space changes the count's state, so the rest of such
// a run is passed over with one look-up a byte.
enum class ByteKind : std::uint8_t { kPlain, kSpace, kOpen, kClose, kEquals };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (const char c : {' ', '\t', '\r', '\n'}) kinds[static_cast<unsigned char>(c)] = ByteKind::kSpace;
  kinds['<'] = ByteKind::kOpen;
  kinds['>'] = ByteKind::kClose;
  kinds['='] = ByteKind::kEquals;
  return kinds;
}();

bool IsMarkup(char c) { return kByteKinds[static_cast<unsigned char>(c)] > ByteKind::kSpace; }

// A bound that knows no markup but its three characters: every element,
// comment or CDATA starts with a '<' not followed by '/', every attribute has
// a '=', every text starts the part or follows a '>' and holds more than
// white space, unless it is white space alone before an end tag (kept as an
// element's only child). Every '=' and '>' counts, in texts and values too.
std::uint64_t CoarseNodeBound(std::string_view bytes) {
  std::uint64_t nodes = 0;
  bool inText = true, blank = true;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const ByteKind kind = kByteKinds[static_cast<unsigned char>(bytes[at])];
    if (kind == ByteKind::kPlain || kind == ByteKind::kSpace) {
      if (inText && blank && kind == ByteKind::kPlain) blank = false;
      if (!inText || !blank)
        while (at + 1 < bytes.size() && !IsMarkup(bytes[at + 1])) ++at;
    } else if (kind == ByteKind::kEquals) {
      ++nodes;
      blank = blank && !inText;
    } else if (kind == ByteKind::kOpen) {
      const bool endTag = at + 1 < bytes.size() && bytes[at + 1] == '/';
      nodes += (inText && (!blank || endTag) ? 1 : 0) + (endTag ? 0 : 1);
      inText = false;
    } else {
      nodes += inText && !blank ? 1 : 0;
      inText = true;
      blank = true;
    }
  }
  return nodes + (inText && !blank ? 1 : 0);
}

// A piece of markup: where it ends and the nodes it may make.
struct MarkupNodes {
  std::size_t end = 0;  // just past it; the size of the bytes when it does not end
  std::uint64_t nodes = 0;
  bool known = true;  // false: the parser may read it otherwise (a document type)
};

std::size_t PastFind(std::string_view bytes, std::size_t from, std::string_view close) {
  const std::size_t found = bytes.find(close, from);
  return found == std::string_view::npos ? bytes.size() : found + close.size();
}

// An element's start tag: the element and an attribute for each '=' outside
// its quoted values (which may hold '>' and '='). The parser reads a quote
// only as a value's, and stops at one elsewhere.
MarkupNodes StartTag(std::string_view bytes, std::size_t open) {
  MarkupNodes tag{bytes.size(), 1};
  const char* const data = bytes.data();
  for (std::size_t at = open + 1; at < bytes.size(); ++at) {
    const char c = data[at];
    if (c == '>') {
      tag.end = at + 1;
      break;
    }
    if (c == '=') {
      ++tag.nodes;
    } else if (c == '"' || c == '\'') {
      const void* close = std::memchr(data + at + 1, c, bytes.size() - at - 1);
      if (!close) break;
      at = static_cast<std::size_t>(static_cast<const char*>(close) - data);
    }
  }
  return tag;
}

// A processing instruction ends at the first "?>", quotes or not; the XML
// declaration's attributes are then read as an element's. Every '=' before
// that end counts. A quote still open there would have the declaration read
// on past it: not known.
MarkupNodes Instruction(std::string_view bytes, std::size_t open) {
  const std::size_t close = bytes.find("?>", open + 2);
  const std::string_view inside = bytes.substr(open, close == std::string_view::npos ? close : close - open);
  MarkupNodes instruction{close == std::string_view::npos ? bytes.size() : close + 2,
                          1 + static_cast<std::uint64_t>(std::count(inside.begin(), inside.end(), '='))};
  char quote = 0;
  for (const char c : inside) {
    if (quote == 0 && (c == '"' || c == '\'')) quote = c;
    else if (c == quote) quote = 0;
  }
  instruction.known = quote == 0;
  return instruction;
}

// Told by the second character, as most markup is a start or end tag.
MarkupNodes MeasureMarkup(std::string_view bytes, std::size_t open) {
  const char second = open + 1 < bytes.size() ? bytes[open + 1] : '\0';
  if (second == '/') return {PastFind(bytes, open + 2, ">"), 0};
  if (second == '?') return Instruction(bytes, open);
  if (second != '!') return StartTag(bytes, open);
  const std::string_view rest = bytes.substr(open);
  if (rest.starts_with("<!--")) return {PastFind(bytes, open + 4, "-->"), 1};
  if (rest.starts_with("<![CDATA[")) return {PastFind(bytes, open + 9, "]]>"), 1};
  return {open, 0, false};  // a document type: its own nesting and quotes
}

// An upper bound of the nodes the parser would make of `bytes`, found in one
// pass without parsing: each element, comment and CDATA, each attribute (a
// '=' in markup; '=' in texts and quoted values make none), and each text
// that holds more than white space or is white space before an end tag (kept
// as an element's only child). From markup this pass does not follow (a
// document type) on, the coarse bound counts.
std::uint64_t NodeBound(std::string_view bytes) {
  std::uint64_t nodes = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t open = std::min(bytes.find('<', at), bytes.size());
    const bool endTag = open + 1 < bytes.size() && bytes[open + 1] == '/';
    const bool blank = bytes.find_first_not_of(" \t\r\n", at) >= open;
    if (open > at && (!blank || endTag)) ++nodes;
    if (open == bytes.size()) break;
    const MarkupNodes markup = MeasureMarkup(bytes, open);
    if (!markup.known) return nodes + CoarseNodeBound(bytes.substr(open));
    nodes += markup.nodes;
    at = markup.end;
  }
  return nodes;
}

}  // namespace

void ThrowDamaged(const std::string& text) { throw XlsxError(XlsxErrorKind::Damaged, text); }

namespace {

void RequireParsed(const pugi::xml_parse_result& result, std::size_t at, const std::string& part) {
  if (!result)
    ThrowDamaged("the part " + part + " is not well-formed XML (" + result.description() + " at offset " +
                 std::to_string(at + static_cast<std::size_t>(result.offset)) + ")");
}

// Before a parse: `what` names the bytes in the error ("the part ...").
void RequireNodeBound(std::string_view bytes, const std::string& what) {
  const std::uint64_t limit = ActiveXlsxReadLimits().xmlNodes;
  if (NodeBound(bytes) > limit)
    ThrowDamaged(what + " holds more XML nodes than the limit of " + std::to_string(limit));
}

void Parse(pugi::xml_document& doc, const std::string& bytes, const std::string& part, unsigned options) {
  RequireNodeBound(bytes, "the part " + part);
  RequireParsed(doc.load_buffer(bytes.data(), bytes.size(), options), 0, part);
}

}  // namespace

void ParseXmlPiece(pugi::xml_document& doc, std::string_view piece, std::size_t at, const std::string& part) {
  RequireNodeBound(piece, "the part " + part + " from offset " + std::to_string(at));
  RequireParsed(doc.load_buffer(piece.data(), piece.size(), kParseOptions | pugi::parse_fragment, pugi::encoding_utf8),
                at, part);
}

void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& part) {
  Parse(doc, bytes, part, kParseOptions);
}

void ParseXmlForEdit(pugi::xml_document& doc, const std::string& bytes, const std::string& part) {
  Parse(doc, bytes, part, kParseOptions | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi);
}

// One walk over the name (most are a letter or two: shorter than the start of
// a library search): the part after the first colon, or the whole name.
std::string_view LocalName(const char* name) {
  const char* at = name;
  while (*at != '\0' && *at != ':') ++at;
  if (*at == '\0') return std::string_view(name, static_cast<std::size_t>(at - name));
  const char* local = ++at;
  while (*at != '\0') ++at;
  return std::string_view(local, static_cast<std::size_t>(at - local));
}

bool Is(const pugi::xml_node& node, std::string_view local) {
  return node.type() == pugi::node_element && LocalName(node) == local;
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (Is(child, local)) return child;
  return {};
}

pugi::xml_attribute Attr(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
    if (LocalName(attr.name()) == local) return attr;
  return {};
}

pugi::xml_node Root(const pugi::xml_document& doc, std::string_view local, const std::string& part) {
  pugi::xml_node root = doc.document_element();
  if (!Is(root, local)) ThrowDamaged("the part " + part + " has no <" + std::string(local) + "> root");
  return root;
}

std::string Text(const pugi::xml_node& node, std::string_view local, const std::string& fallback) {
  pugi::xml_attribute attr = Attr(node, local);
  return attr ? std::string(attr.value()) : fallback;
}

std::string_view TextView(const pugi::xml_node& node, std::string_view local) {
  pugi::xml_attribute attr = Attr(node, local);
  return attr ? std::string_view(attr.value()) : std::string_view();
}

std::optional<bool> OptBool(const pugi::xml_node& node, std::string_view local) {
  pugi::xml_attribute attr = Attr(node, local);
  if (!attr) return std::nullopt;
  const std::string_view value = Trim(attr.value());
  if (value == "1" || value == "true") return true;
  if (value == "0" || value == "false") return false;
  BadAttribute(node, local);
}

bool Bool(const pugi::xml_node& node, std::string_view local, bool fallback) {
  return OptBool(node, local).value_or(fallback);
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
  constexpr std::size_t kMaxDigits = 8;
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, kEscapeHexBase);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::int64_t Int(const pugi::xml_node& node, std::string_view local, std::int64_t fallback, std::int64_t min,
                 std::int64_t max) {
  pugi::xml_attribute attr = Attr(node, local);
  if (!attr) return fallback;
  const std::optional<std::int64_t> value = ParseInt(attr.value());
  if (!value || *value < min || *value > max) BadAttribute(node, local);
  return *value;
}

// Int's checks, with the attribute looked up once.
std::optional<std::uint32_t> OptUInt(const pugi::xml_node& node, std::string_view local, std::uint32_t max) {
  pugi::xml_attribute attr = Attr(node, local);
  if (!attr) return std::nullopt;
  const std::optional<std::int64_t> value = ParseInt(attr.value());
  if (!value || *value < 0 || *value > std::int64_t{max}) BadAttribute(node, local);
  return static_cast<std::uint32_t>(*value);
}

std::uint32_t UInt(const pugi::xml_node& node, std::string_view local, std::uint32_t fallback,
                   std::uint32_t max) {
  return OptUInt(node, local, max).value_or(fallback);
}

std::optional<double> OptReal(const pugi::xml_node& node, std::string_view local) {
  pugi::xml_attribute attr = Attr(node, local);
  if (!attr) return std::nullopt;
  const std::optional<double> value = ParseReal(attr.value());
  if (!value) BadAttribute(node, local);
  return value;
}

double Real(const pugi::xml_node& node, std::string_view local, double fallback) {
  return OptReal(node, local).value_or(fallback);
}

std::string ElementText(const pugi::xml_node& node) { return std::string(ElementTextView(node)); }

std::string_view ElementTextView(const pugi::xml_node& node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return child.value();
  return {};
}

std::string DecodeEscapedText(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::u16string units;
    for (long unit; (unit = EscapeAt(text, pos)) >= 0; pos += kEscapeLength)
      units += static_cast<char16_t>(unit);
    if (!units.empty()) {
      out += Utf16ToUtf8(units);
      continue;
    }
    out += text[pos++];
  }
  return out;
}

std::string EncodeEscapedText(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    if (NeedsEscape(c) || (c == '_' && EscapeAt(text, pos) >= 0)) {
      out += "_x00";
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
      out += '_';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace plat::xl::detail
