#pragma once
// XML reading helpers for the workbook's parts (inside the platform only).
// Elements and attributes are matched by local name, so that any namespace
// prefix a writer chose ("x:c", "r:id") is accepted. Attribute values are
// parsed strictly: a malformed number or one out of its range makes the part
// damaged, named in the error text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace plat::xl::detail {

[[noreturn]] void ThrowDamaged(const std::string& text);

// Parses a part; throws Damaged naming the part when it is not well-formed.
void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& part);
// The same for a part that is edited and written back: keeps its XML
// declaration, comments and processing instructions.
void ParseXmlForEdit(pugi::xml_document& doc, const std::string& bytes, const std::string& part);
// Parses a piece of a part's element content (elements and texts, UTF-8);
// throws Damaged naming the part and the offset within it (the piece begins
// at `at`). The node limit holds for each piece.
void ParseXmlPiece(pugi::xml_document& doc, std::string_view piece, std::size_t at, const std::string& part);

std::string_view LocalName(const char* name);
inline std::string_view LocalName(const pugi::xml_node& node) { return LocalName(node.name()); }
bool Is(const pugi::xml_node& node, std::string_view local);

// The first child element / attribute with that local name (empty when none).
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local);
pugi::xml_attribute Attr(const pugi::xml_node& node, std::string_view local);
// The root element, which must have the given local name.
pugi::xml_node Root(const pugi::xml_document& doc, std::string_view local, const std::string& part);

// Attribute values; absent attributes give the fallback, bad ones throw.
std::string Text(const pugi::xml_node& node, std::string_view local, const std::string& fallback = {});
// The same without a copy, valid while the document is (empty when absent).
std::string_view TextView(const pugi::xml_node& node, std::string_view local);
bool Bool(const pugi::xml_node& node, std::string_view local, bool fallback);
std::uint32_t UInt(const pugi::xml_node& node, std::string_view local, std::uint32_t fallback,
                   std::uint32_t max = 0xFFFFFFFFu);
std::int64_t Int(const pugi::xml_node& node, std::string_view local, std::int64_t fallback,
                 std::int64_t min, std::int64_t max);
double Real(const pugi::xml_node& node, std::string_view local, double fallback);
std::optional<std::uint32_t> OptUInt(const pugi::xml_node& node, std::string_view local,
                                     std::uint32_t max = 0xFFFFFFFFu);
std::optional<double> OptReal(const pugi::xml_node& node, std::string_view local);
std::optional<bool> OptBool(const pugi::xml_node& node, std::string_view local);
// A text as a number; nullopt when malformed or not finite.
std::optional<double> ParseReal(std::string_view text);
std::optional<std::int64_t> ParseInt(std::string_view text);
// Hexadecimal digits (at most eight); nullopt when empty or not hex.
std::optional<std::uint32_t> ParseHex(std::string_view text);

// The child text of an element (its first text or CDATA node).
std::string ElementText(const pugi::xml_node& node);
// The same without a copy, valid while the document is.
std::string_view ElementTextView(const pugi::xml_node& node);

// SpreadsheetML's escapes of characters XML cannot hold: "_x000D_" is U+000D,
// "_x005F_" a literal underscore. Decode after reading, encode before writing.
std::string DecodeEscapedText(std::string_view text);
std::string EncodeEscapedText(std::string_view text);

}  // namespace plat::xl::detail
