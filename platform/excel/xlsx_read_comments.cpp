// Comments: the comments part (author and rich text per cell) and, from the
// sheet's legacy drawing, each note's box and whether it is shown. The legacy
// drawing is VML that writers do not always keep well-formed; a drawing that
// cannot be parsed leaves the notes without boxes and hidden.
#include <array>
#include <string_view>

#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// ParseAnchor accepts an anchor text only when it holds exactly this many comma-separated numbers.
constexpr std::size_t kAnchorFields = 8;

// Splits the text at commas and parses each piece with ParseInt. A piece that fails, is negative
// or exceeds INT32_MAX gives nullopt. After the last piece, start is size + 1, which ends the
// loop, so "1,2,3,4,5,6,7,8" is accepted. With a trailing comma ("…,8,") start stops at size; with
// a ninth number the loop stops at count 8 while start is still inside the text. Either way the
// check below refuses the text.
std::optional<CommentAnchor> ParseAnchor(const std::string& text) {
  std::array<std::uint32_t, kAnchorFields> values{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (start <= text.size() && count < kAnchorFields) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::optional<std::int64_t> value = ParseInt(std::string_view(text).substr(start, end - start));
    if (!value || *value < 0 || *value > INT32_MAX) return std::nullopt;
    values[count++] = static_cast<std::uint32_t>(*value);
    start = end + 1;
  }
  if (count != kAnchorFields || start <= text.size()) return std::nullopt;
  return CommentAnchor{values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]};
}

// Row and column here are zero-based while comment cells are one-based, so Row 0 and Column 1
// match the comment on row 1, column 2. The search is linear and returns the first match, or null
// when either number is missing or no comment sits there.
Comment* CommentAt(Sheet& sheet, std::optional<std::uint32_t> row, std::optional<std::uint32_t> column) {
  if (!row || !column) return nullptr;
  for (Comment& comment : sheet.comments)
    if (comment.cell.row == *row + 1 && comment.cell.column == *column + 1) return &comment;
  return nullptr;
}

// Text that ParseInt rejects, or a value that is negative or not below kMaxRows, gives nullopt, so
// the shape matches no comment.
std::optional<std::uint32_t> ElementNumber(const pugi::xml_node& node) {
  if (!node) return std::nullopt;
  const std::optional<std::int64_t> value = ParseInt(ElementText(node));
  if (!value || *value < 0 || *value >= kMaxRows) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// Visibility depends only on whether a Visible element is present, not on its content. An Anchor
// element whose text ParseAnchor refuses clears the comment's anchor.
void ReadNoteShape(const pugi::xml_node& shape, Sheet& sheet) {
  const pugi::xml_node data = Child(shape, "ClientData");
  if (!data || Text(data, "ObjectType") != "Note") return;
  Comment* comment = CommentAt(sheet, ElementNumber(Child(data, "Row")), ElementNumber(Child(data, "Column")));
  if (!comment) return;
  comment->visible = static_cast<bool>(Child(data, "Visible"));
  if (pugi::xml_node anchor = Child(data, "Anchor")) comment->anchor = ParseAnchor(ElementText(anchor));
}

}  // namespace

// Authors are collected first because comments refer to them by position; authorId defaults to 0.
// RequireIndex throws when the id is past the list, including any comment in a part without
// authors. ReadCommentShapes only annotates comments already in sheet.comments, so this must run
// first.
void ReadCommentsPart(const std::string& bytes, const std::string& part, Sheet& sheet) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const pugi::xml_node root = Root(doc, "comments", part);
  std::vector<std::string> authors;
  for (pugi::xml_node author : Child(root, "authors").children())
    if (Is(author, "author")) authors.push_back(ElementText(author));
  for (pugi::xml_node node : Child(root, "commentList").children()) {
    if (!Is(node, "comment")) continue;
    Comment comment;
    comment.cell = RequireCellRef(Text(node, "ref"), "a comment");
    const std::uint32_t author = UInt(node, "authorId", 0);
    RequireIndex(author, authors.size(), "comment author");
    comment.author = authors[author];
    comment.text = ReadRichText(Child(node, "text"));
    sheet.comments.push_back(std::move(comment));
  }
}

void ReadCommentShapes(const std::string& vml, Sheet& sheet) {
  pugi::xml_document doc;
  // Unparsable VML is ignored rather than thrown, leaving the notes with their default visibility
  // and anchor.
  if (!doc.load_buffer(vml.data(), vml.size())) return;
  // Only direct children of the root element are examined, so shapes nested deeper are not seen.
  for (pugi::xml_node shape : doc.document_element().children())
    if (Is(shape, "shape")) ReadNoteShape(shape, sheet);
}

}  // namespace plat::xl::detail
