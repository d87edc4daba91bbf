// Shape.TextFrame: the text of a shape's body (paragraphs joined by "\n",
// line breaks as "\v"), its alignments from the first paragraph and the
// body's anchor, and Characters whose Font is that of their first character.
// A character's font comes from its run, else its paragraph's defaults, the
// body's list style, the shape style's font reference, and last the theme's
// minor font at 11 points.
#include <utility>

#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/drawing_color.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_range_format.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_shapes.h"

namespace plat {
namespace {

// Excel's alignment values; center is the same number for both directions, so either property can
// answer it.
constexpr LONG xlHAlignLeft = -4131;
constexpr LONG xlHAlignCenter = -4108;
constexpr LONG xlHAlignRight = -4152;
constexpr LONG xlHAlignJustify = -4130;
constexpr LONG xlHAlignDistributed = -4117;
constexpr LONG xlVAlignTop = -4160;
constexpr LONG xlVAlignCenter = -4108;
constexpr LONG xlVAlignBottom = -4107;
// The size used when no layer of FontOf gives one.
constexpr double kDefaultFontSize = 11.0;
// Each paragraph break and each line break is one UTF-16 unit, so Characters counts each as a
// single character.
constexpr char kParagraphBreak[] = "\n";
constexpr char kLineBreak[] = "\v";
// A font reference of this index picks the theme's major font; any other index, or no reference,
// picks the minor one.
constexpr std::uint32_t kMajorFont = 1;  // fontRef idx "major"

// One piece of the text: where it starts (UTF-16 units) and its run's format.
struct Piece {
  // Counted in UTF-16 units, so a character outside the basic plane takes two positions in
  // Characters.
  std::size_t begin = 0;
  // Both pointers are into the shape's body, valid only while the shape lives.
  const xl::TextRunFormat* format = nullptr;
  const xl::Paragraph* paragraph = nullptr;
};

struct BodyText {
  std::u16string text;
  std::vector<Piece> pieces;
};

// Paragraphs "Ab" and "c", one run each, give the text "Ab\nc" with pieces starting at 0 and 3.
BodyText TextOf(const xl::TextBody& body) {
  BodyText out;
  std::string utf8;
  for (const xl::Paragraph& paragraph : body.paragraphs) {
    // Paragraphs are told apart by address, so the separator goes before every paragraph but the
    // first.
    if (&paragraph != &body.paragraphs.front()) utf8 += kParagraphBreak;
    for (const xl::DrawingTextRun& run : paragraph.runs) {
      // A piece's start is the UTF-16 length of everything before it; a line-break run gets a
      // piece too, covering its "\v".
      out.pieces.push_back({Utf8ToUtf16(utf8).size(), &run.format, &paragraph});
      utf8 += run.lineBreak ? kLineBreak : run.text;
    }
  }
  out.text = Utf8ToUtf16(utf8);
  return out;
}

// Each field of `over` that is given replaces that of `format`.
void Overlay(xl::TextRunFormat& format, const xl::TextRunFormat& over) {
  // Optional fields count as given when set, strings when non-empty, the colour when IsSet; FontOf
  // calls this layer by layer, so the later layer wins.
  if (over.bold) format.bold = over.bold;
  if (over.italic) format.italic = over.italic;
  if (over.size) format.size = over.size;
  if (!over.underline.empty()) format.underline = over.underline;
  if (!over.strike.empty()) format.strike = over.strike;
  if (!over.latinFont.empty()) format.latinFont = over.latinFont;
  if (over.baseline) format.baseline = over.baseline;
  if (over.color.IsSet()) format.color = over.color;
}

// The theme placeholders name the minor and major Latin fonts; any other name is returned as it
// stands.
std::string FontName(const std::string& latin, const xl::Theme& theme) {
  if (latin == "+mn-lt") return theme.minorLatinFont;
  if (latin == "+mj-lt") return theme.majorLatinFont;
  return latin;
}

// "dbl" is double; any other non-empty value except "none", such as "wavy", is single.
LONG UnderlineOf(const std::string& underline) {
  if (underline.empty() || underline == "none") return xlUnderlineStyleNone;
  return underline == "dbl" ? xlUnderlineStyleDouble : xlUnderlineStyleSingle;
}

// Layers from weakest to strongest: the style reference's font and colour (else the scheme colour
// tx1), the body's list defaults, the paragraph's defaults, the run; a null piece gets only the
// first two.
FontValues FontOf(const xl::Workbook& book, const xl::Shape& shape, const Piece* piece) {
  xl::TextRunFormat format;
  const xl::StyleReference& reference = shape.style.font;
  format.latinFont = reference.given && reference.index == kMajorFont ? "+mj-lt" : "+mn-lt";
  format.color = reference.given ? reference.color : xl::DrawingColor{xl::DrawingColor::Kind::Scheme, 0, "tx1", {}};
  Overlay(format, shape.text.listDefaults);
  if (piece) Overlay(format, piece->paragraph->defaults);
  if (piece) Overlay(format, *piece->format);
  FontValues values;
  values.name = FontName(format.latinFont, book.theme);
  values.size = format.size.value_or(kDefaultFontSize);
  values.bold = format.bold.value_or(false);
  values.italic = format.italic.value_or(false);
  // Any strike value but "noStrike" counts, so "sngStrike" and "dblStrike" both answer true.
  values.strike = !format.strike.empty() && format.strike != "noStrike";
  // A positive baseline is superscript, a negative one subscript, and 0 or none neither.
  values.superscript = format.baseline.value_or(0) > 0;
  values.subscript = format.baseline.value_or(0) < 0;
  values.underline = UnderlineOf(format.underline);
  // The reference colour stands in for phClr; a colour that does not resolve gives
  // ColorFromArgb(0).
  const auto color = ResolveDrawingColor(format.color, book.theme, reference.given ? &reference.color : nullptr);
  const xl::ExcelColor rgb = xl::ColorFromArgb(color ? color->rgb : 0);
  values.color = static_cast<LONG>(rgb);
  // The index is the one ColorIndexOf finds for the colour in the book's palette.
  values.colorIndex = xl::ColorIndexOf(rgb, xl::WorkbookPalette(book.styles.palette));
  return values;
}

// The piece holding the character at `at` (the last one starting at or before it).
const Piece* PieceAt(const BodyText& body, std::size_t at) {
  // Every piece is scanned; the >= keeps the later of pieces that share a start, and a position
  // past the end gets the last piece, while a body with no runs gives null.
  const Piece* found = nullptr;
  for (const Piece& piece : body.pieces)
    if (piece.begin <= at && (!found || piece.begin >= found->begin)) found = &piece;
  return found;
}

LONG HorizontalOf(const xl::TextBody& body) {
  // Only the first paragraph's alignment counts; a body with no paragraphs is left-aligned.
  const std::string align = body.paragraphs.empty() ? std::string() : body.paragraphs.front().align;
  if (align == "ctr") return xlHAlignCenter;
  if (align == "r") return xlHAlignRight;
  if (align == "just") return xlHAlignJustify;
  if (align == "dist") return xlHAlignDistributed;
  return xlHAlignLeft;
}

LONG VerticalOf(const xl::TextBody& body) {
  // Any anchor other than "ctr" or "b", including none, reads as top.
  if (body.anchor == "ctr") return xlVAlignCenter;
  if (body.anchor == "b") return xlVAlignBottom;
  return xlVAlignTop;
}

// book_ and shape_ refer into what place_ and entry_ hold, and body_ is built from shape_, so
// these members must stay declared in this order, since they are initialised in it.
class TextFrameView final : public ExcelObject {
 public:
  TextFrameView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry)
      : ExcelObject(Table(), std::move(session)),
        place_(std::move(place)),
        entry_(std::move(entry)),
        book_(*place_.book->model),
        shape_(*entry_.shape),
        body_(TextOf(shape_.text)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("TextFrame");
      t.Add(excel_dispid::kCharacters, "Characters", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            Method(&TextFrameView::Characters));
      t.Add(excel_dispid::kHorizontalAlignment, "HorizontalAlignment", DISPATCH_PROPERTYGET,
            Method(&TextFrameView::Horizontal));
      t.Add(excel_dispid::kVerticalAlignment, "VerticalAlignment", DISPATCH_PROPERTYGET,
            Method(&TextFrameView::Vertical));
      return t;
    }();
    return table;
  }

  // Characters(Start, Length), 1-based in UTF-16 units, by default the whole text.
  HRESULT Characters(DispatchCall& call) {
    const std::u16string& whole = body_.text;
    // With text "Hello": Characters(2, 3) takes units 1 to 4, "ell"; Characters(4, 10) is clipped
    // to "lo"; Characters(9) starts at 5 and is empty.
    const LONG start = call.Long(0).value_or(1);
    const LONG length = call.Long(1).value_or(static_cast<LONG>(whole.size()));
    // A start below 1 or a negative length raises the Get error for Characters.
    if (start < 1 || length < 0) RaiseExcelError("TextFrame", "Characters", ExcelCallKind::Get);
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(start - 1), whole.size());
    const std::size_t to = std::min(whole.size(), from + static_cast<std::size_t>(length));
    // The whole range gets one font, that of the piece holding its first character.
    std::vector<FontValues> fonts{FontOf(book_, shape_, PieceAt(body_, from))};
    ReturnObject(call, NewCharactersView(Session(), whole.substr(from, to - from), std::move(fonts)));
    return S_OK;
  }
  HRESULT Horizontal(DispatchCall& call) {
    call.Return(MakeVariantI4(HorizontalOf(shape_.text)));
    return S_OK;
  }
  HRESULT Vertical(DispatchCall& call) {
    call.Return(MakeVariantI4(VerticalOf(shape_.text)));
    return S_OK;
  }

  SheetPlace place_;  // keeps the book, and a note's shape, alive
  ShapeEntry entry_;
  const xl::Workbook& book_;
  const xl::Shape& shape_;
  BodyText body_;
};

}  // namespace

IDispatch* NewTextFrame(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry) {
  return new TextFrameView(std::move(session), std::move(place), std::move(entry));
}

}  // namespace plat
