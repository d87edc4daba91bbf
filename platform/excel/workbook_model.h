#pragma once
// The spreadsheet's in-memory workbook: what the stand-in Excel reads from an
// .xlsx package, shows through its automation objects and writes back.
//
// Plain structures, read by the automation views and never by the deliverables.
// Conventions:
// - Rows and columns are 1-based, as in A1 references (A1 is row 1, column 1),
//   except in drawing markers and comment anchors, which are 0-based as the
//   file stores them.
// - Every index stored here was checked when the book was read: a cell's style
//   indexes `Styles::cellFormats`, a format's ids index `fonts`, `fills`,
//   `borders`, a rule's dxf indexes `Styles::differentialFormats`, a string
//   cell indexes `Workbook::strings`, a theme colour is below kThemeColorCount.
//   Views may index without checking again.
// - Texts are UTF-8. Offsets into texts are byte offsets into that UTF-8.
// - Lengths in drawings are EMU (914,400 per inch, 12,700 per point).
// - A value the file left out keeps the default written here (Excel's default).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/export.h"

namespace plat::xl {

inline constexpr std::uint32_t kMaxRows = 1048576;   // row 1048576
inline constexpr std::uint32_t kMaxColumns = 16384;  // column XFD
inline constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
inline constexpr std::size_t kThemeColorCount = 12;

// ---------------------------------------------------------------- references

struct CellRef {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  friend bool operator==(const CellRef&, const CellRef&) = default;
};

// From `first` (top left) to `last` (bottom right), both included.
struct CellRange {
  CellRef first;
  CellRef last;
  friend bool operator==(const CellRange&, const CellRange&) = default;
  bool Contains(CellRef cell) const {
    return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
           cell.column <= last.column;
  }
};

// ---------------------------------------------------------------- colours

// A colour as SpreadsheetML stores it: not given, automatic, ARGB, a palette
// index (kept as stored: 64 and 65 are the system colours), or a theme colour
// with a tint in -1..1 (kept as stored; resolving it is the colour helper's).
struct Color {
  enum class Kind : std::uint8_t { None, Auto, Rgb, Indexed, Theme };
  Kind kind = Kind::None;
  std::uint32_t value = 0;  // ARGB (Rgb), palette index (Indexed), theme index (Theme)
  double tint = 0.0;
  friend bool operator==(const Color&, const Color&) = default;
  bool IsSet() const { return kind != Kind::None; }
};

// ---------------------------------------------------------------- styles

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class VerticalRun : std::uint8_t { Baseline, Superscript, Subscript };

// Bits of Font::fields: which properties the file gave. A cell font that
// leaves one out has Excel's default; a differential format's font that leaves
// one out does not change it (the view answers VT_NULL).
enum FontField : std::uint16_t {
  kFontName = 1 << 0,
  kFontSize = 1 << 1,
  kFontBold = 1 << 2,
  kFontItalic = 1 << 3,
  kFontUnderline = 1 << 4,
  kFontStrike = 1 << 5,
  kFontVerticalRun = 1 << 6,
  kFontColor = 1 << 7,
  kFontFamily = 1 << 8,
  kFontCharset = 1 << 9,
  kFontScheme = 1 << 10,
};

struct Font {
  std::string name;  // "" when not given
  double size = 11.0;  // points
  bool bold = false;
  bool italic = false;
  bool strike = false;
  Underline underline = Underline::None;
  VerticalRun verticalRun = VerticalRun::Baseline;
  Color color;
  std::int32_t family = 0;    // 0 not given, 1 roman, 2 swiss, ...
  std::int32_t charset = -1;  // -1 not given
  std::string scheme;         // "minor", "major" or ""
  std::uint16_t fields = 0;   // FontField bits
  bool Has(FontField field) const { return (fields & field) != 0; }
};

enum class PatternType : std::uint8_t {
  None, Solid, MediumGray, DarkGray, LightGray, DarkHorizontal, DarkVertical, DarkDown, DarkUp,
  DarkGrid, DarkTrellis, LightHorizontal, LightVertical, LightDown, LightUp, LightGrid, LightTrellis,
  Gray125, Gray0625
};

struct GradientStop {
  double position = 0.0;
  Color color;
};

struct Fill {
  // A differential fill without patternType is solid with its bgColor; a
  // cell fill without one is none.
  bool patternGiven = false;
  PatternType pattern = PatternType::None;
  Color foreground;  // fgColor
  Color background;  // bgColor
  bool gradient = false;  // gradientFill instead of patternFill
  std::string gradientType;  // "linear" or "path"
  double degree = 0.0;
  std::vector<GradientStop> stops;
};

enum class BorderStyle : std::uint8_t {
  None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot, MediumDashDot,
  DashDotDot, MediumDashDotDot, SlantDashDot
};

struct BorderEdge {
  bool given = false;  // the element was in the file (differential borders)
  BorderStyle style = BorderStyle::None;
  Color color;
};

struct Border {
  BorderEdge left, right, top, bottom, diagonal, vertical, horizontal;
  bool diagonalUp = false;
  bool diagonalDown = false;
};

enum class Horizontal : std::uint8_t {
  General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed
};
enum class Vertical : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

inline constexpr std::uint32_t kTextRotationStacked = 255;

struct Alignment {
  bool given = false;  // the element was in the file
  Horizontal horizontal = Horizontal::General;
  Vertical vertical = Vertical::Bottom;
  bool wrap = false;
  bool shrink = false;
  bool justifyLastLine = false;
  std::uint32_t indent = 0;
  // As stored: 0..90 degrees counter-clockwise, 91..180 are 1..90 degrees
  // clockwise, kTextRotationStacked for stacked letters.
  std::uint32_t textRotation = 0;
  std::uint32_t readingOrder = 0;
};

struct StoredNumberFormat {
  std::uint32_t id = 0;
  std::string code;
};

// Ids below this are built in; a cell format naming one that the file does
// not define uses Excel's built-in code (the number format helper's table).
inline constexpr std::uint32_t kFirstCustomNumberFormat = 164;

// One entry of cellXfs (or cellStyleXfs).
struct CellFormat {
  std::uint32_t numberFormat = 0;
  std::uint32_t font = 0;
  std::uint32_t fill = 0;
  std::uint32_t border = 0;
  std::uint32_t styleFormat = 0;  // xfId: the named style's entry in cellStyleXfs
  Alignment alignment;
  bool locked = true;
  bool hidden = false;
};

// A differential format (dxf), applied by conditional formats over the cell's.
struct DifferentialFormat {
  std::optional<Font> font;
  std::optional<StoredNumberFormat> numberFormat;
  std::optional<Fill> fill;
  std::optional<Border> border;
  std::optional<Alignment> alignment;
};

struct NamedStyle {
  std::string name;
  std::uint32_t styleFormat = 0;  // index into cellStyleFormats
  std::optional<std::uint32_t> builtinId;  // 0 is Normal
};

// The styles part. Never empty: a book without one (or with empty lists) gets
// Excel's defaults, so index 0 of fonts, fills, borders and cellFormats exists.
struct Styles {
  std::vector<StoredNumberFormat> numberFormats;  // custom codes only, in file order
  std::vector<Font> fonts;
  std::vector<Fill> fills;
  std::vector<Border> borders;
  std::vector<CellFormat> styleFormats;  // cellStyleXfs
  std::vector<CellFormat> cellFormats;   // cellXfs: what a cell's style indexes
  std::vector<NamedStyle> namedStyles;   // cellStyles
  std::vector<DifferentialFormat> differentialFormats;  // dxfs
  // The file's indexedColors palette (ARGB, in order); empty: Excel's palette.
  std::vector<std::uint32_t> palette;
  // The font of the named style Normal (builtinId 0, else the first style
  // format): it sets the column width unit (its maximum digit width).
  std::uint32_t normalFont = 0;

  // The code of a custom number format; null for built-in ids.
  PLATFORM_API const std::string* CustomCode(std::uint32_t id) const;
};

// ---------------------------------------------------------------- theme

// The theme's colour scheme in the part's order: dk1, lt1, dk2, lt2,
// accent1..accent6, hlink, folHlink. SpreadsheetML's theme="n" counts lt1
// before dk1 and lt2 before dk2 (theme 0 is lt1); the colour helper maps it.
struct Theme {
  std::string name;
  std::array<std::uint32_t, kThemeColorCount> colors{};  // 0x00RRGGBB
  std::string majorLatinFont;  // headings
  std::string minorLatinFont;  // body
  // The widths of the line styles a shape's lnRef idx 1-3 names (EMU).
  std::array<std::int64_t, 3> lineWidths{9525, 25400, 38100};
};

// Excel 2007's default Office theme, for books without a theme part.
PLATFORM_API Theme DefaultTheme();

// ---------------------------------------------------------------- texts

// A run of a rich text: from `begin` (byte offset into the text) to the next
// run's begin or the end. A run without a font uses the cell's font.
struct TextRun {
  std::uint32_t begin = 0;
  std::optional<Font> font;
};

// A shared string, inline string or comment text. `runs` is empty for plain
// text; otherwise the runs cover the text in order from offset 0.
struct RichText {
  std::string text;
  std::vector<TextRun> runs;
};

// ---------------------------------------------------------------- cells

enum class CellKind : std::uint8_t { Empty, Number, String, Boolean, Error };

// Excel's error values by their number (VT_ERROR 0x800A0000 + number).
enum class CellError : std::uint16_t {
  Null = 2000, Div0 = 2007, Value = 2015, Ref = 2023, Name = 2029, Num = 2036, NA = 2042,
  GettingData = 2043
};

// A value as a caller puts it (Range.Value).
using CellValue = std::variant<std::monostate, double, std::string, bool, CellError>;

enum CellFlag : std::uint8_t {
  kCellInlineString = 1 << 0,  // stored as an inline string in the file
  kCellPut = 1 << 1,           // its value was put since the book was read or saved
};

// 24 bytes: a sheet of 100,000 cells costs 2.4 MB plus its strings.
struct Cell {
  std::uint32_t row = 0;
  std::uint16_t column = 0;
  CellKind kind = CellKind::Empty;
  std::uint8_t flags = 0;
  std::uint32_t style = 0;           // index into Styles::cellFormats
  std::uint32_t formula = kNoIndex;  // index into Sheet::formulas
  union {
    double number = 0.0;     // Number
    std::uint32_t string;    // String: index into Workbook::strings
    bool boolean;            // Boolean
    CellError error;         // Error
  };
};

// A sheet's cells sorted by row, then column: lookup is a binary search
// (after a look at the cell found last and its neighbour); the reader
// appends in file order (already sorted in well-formed files).
class PLATFORM_API CellStore {
 public:
  // In line when it is the cell found last: readers ask a cell several times.
  const Cell* Find(std::uint32_t row, std::uint32_t column) const {
    if (lastFound_ < cells_.size() && cells_[lastFound_].row == row && cells_[lastFound_].column == column)
      return &cells_[lastFound_];
    return Search(row, column);
  }
  Cell* Find(std::uint32_t row, std::uint32_t column) {
    return const_cast<Cell*>(static_cast<const CellStore&>(*this).Find(row, column));
  }
  // The cell at (row, column), inserted empty (in order) when missing.
  Cell& Obtain(std::uint32_t row, std::uint32_t column);
  // The cells of rows first..last, in order.
  std::span<const Cell> Rows(std::uint32_t first, std::uint32_t last) const;
  std::span<const Cell> All() const { return cells_; }
  std::span<Cell> All() { return cells_; }
  std::size_t Size() const { return cells_.size(); }
  // Changes with every change of the cells (Obtain, Append, Finish, or
  // MarkChanged from a caller that changed a value through Find or All), to
  // a number no other store has had: what was learnt from the values at one
  // version holds while it stays.
  std::uint64_t Version() const { return version_; }
  void MarkChanged();

  // For the reader: appends, then Finish sorts when the file was out of order
  // and reports a cell given twice (false).
  void Append(const Cell& cell);
  bool Finish();
  void Reserve(std::size_t count) { cells_.reserve(count); }

 private:
  // Find past the cell found last: the one after it, then a binary search.
  const Cell* Search(std::uint32_t row, std::uint32_t column) const;

  std::vector<Cell> cells_;
  bool sorted_ = true;
  mutable std::size_t lastFound_ = 0;  // where Find found a cell last: a guess it checks
  std::uint64_t version_ = 0;
};

enum class FormulaKind : std::uint8_t { Normal, Shared, Array, DataTable };

// A cell's formula as stored. A cell that follows a shared formula keeps the
// group (`sharedIndex`) and an empty text: the text belongs to the group's
// first cell, whose `reference` is the group's range.
struct Formula {
  std::string text;  // without the leading "="
  FormulaKind kind = FormulaKind::Normal;
  std::string reference;  // ref attribute (shared, array, data table)
  std::uint32_t sharedIndex = kNoIndex;  // si attribute
};

// ---------------------------------------------------------------- rows, columns, views

struct ColumnInfo {
  std::uint32_t first = 1;  // min
  std::uint32_t last = 1;   // max
  std::optional<double> width;  // characters of the Normal font, as stored
  bool customWidth = false;
  bool bestFit = false;
  bool hidden = false;
  bool collapsed = false;
  std::uint8_t outlineLevel = 0;
  std::uint32_t style = 0;  // index into cellFormats
};

struct RowInfo {
  std::uint32_t row = 1;
  std::optional<double> height;  // points (ht)
  bool customHeight = false;
  bool hidden = false;
  bool customFormat = false;
  bool collapsed = false;
  std::uint8_t outlineLevel = 0;
  std::uint32_t style = 0;  // index into cellFormats (used when customFormat)
};

// sheetFormatPr.
struct SheetFormat {
  std::optional<double> defaultColumnWidth;  // defaultColWidth
  double baseColumnWidth = 8.0;              // baseColWidth
  double defaultRowHeight = 15.0;            // points
  bool customHeight = false;
  bool zeroHeight = false;  // rows are hidden unless they say otherwise
};

struct Selection {
  std::string pane;  // "" for the single pane
  CellRef activeCell{1, 1};
  std::vector<CellRange> ranges{CellRange{{1, 1}, {1, 1}}};
};

struct SheetView {
  bool tabSelected = false;
  bool showGridLines = true;
  std::uint32_t zoomScale = 100;
  CellRef topLeftCell{1, 1};
  std::vector<Selection> selections;  // empty: A1 selected
};

struct PrintOptions {
  bool gridLines = false;
  bool headings = false;
};

// ---------------------------------------------------------------- comments

// The note's box from the sheet's legacy drawing: 0-based columns and rows,
// offsets in pixels, as Excel's "x:Anchor" lists them.
struct CommentAnchor {
  std::uint32_t fromColumn = 0, fromColumnOffset = 0, fromRow = 0, fromRowOffset = 0;
  std::uint32_t toColumn = 0, toColumnOffset = 0, toRow = 0, toRowOffset = 0;
};

struct Comment {
  CellRef cell;
  std::string author;
  RichText text;
  bool visible = false;             // shown permanently, not only on hover
  std::optional<CommentAnchor> anchor;  // none without a legacy drawing shape
};

// ---------------------------------------------------------------- drawings

enum class AnchorKind : std::uint8_t { TwoCell, OneCell, Absolute };

// A 0-based cell corner with offsets in EMU.
struct DrawingMarker {
  std::uint32_t column = 0;
  std::int64_t columnOffset = 0;
  std::uint32_t row = 0;
  std::int64_t rowOffset = 0;
};

struct Anchor {
  AnchorKind kind = AnchorKind::TwoCell;
  AnchorKind editAs = AnchorKind::TwoCell;  // how a two-cell anchor moves with cells
  DrawingMarker from;                       // two-cell and one-cell
  DrawingMarker to;                         // two-cell
  std::int64_t x = 0, y = 0;                // absolute: pos
  std::int64_t width = 0, height = 0;       // one-cell and absolute: ext
};

// A DrawingML colour: srgbClr, schemeClr, sysClr or prstClr, with its
// modifiers (lumMod, lumOff, tint, shade, alpha, ...) in order, as stored.
struct ColorModifier {
  std::string name;
  std::int32_t value = 0;  // in 1/1000 percent
};

struct DrawingColor {
  enum class Kind : std::uint8_t { None, Rgb, Scheme, System, Preset };
  Kind kind = Kind::None;
  std::uint32_t rgb = 0;  // Rgb; System: lastClr
  std::string name;       // scheme name ("accent1", "tx1"), system or preset name
  std::vector<ColorModifier> modifiers;
  bool IsSet() const { return kind != Kind::None; }
};

struct GradientStopColor {
  std::int32_t position = 0;  // 1/1000 percent
  DrawingColor color;
};

struct DrawingFill {
  enum class Kind : std::uint8_t { Unset, None, Solid, Gradient, Pattern, Picture, Group };
  Kind kind = Kind::Unset;  // Unset: the shape style's fillRef decides
  DrawingColor color;       // Solid; Pattern: fgClr
  DrawingColor background;  // Pattern: bgClr
  std::string pattern;      // Pattern: prst
  std::vector<GradientStopColor> stops;  // Gradient
};

struct LineEnd {
  std::string type;    // "none", "triangle", "stealth", "diamond", "oval", "arrow"; "" not given
  std::string width;   // "sm", "med", "lg"
  std::string length;  // "sm", "med", "lg"
};

struct LineFormat {
  bool given = false;  // an a:ln element was there
  std::optional<std::int64_t> width;  // EMU
  DrawingFill fill;                   // None, Solid or Gradient
  std::string dash;                   // prstDash ("solid", "dash", "sysDot", ...)
  std::string compound;               // cmpd
  std::string cap;
  LineEnd head;
  LineEnd tail;
};

// lnRef, fillRef, effectRef, fontRef of a shape's style: an index into the
// theme's formatting lists and a colour.
struct StyleReference {
  bool given = false;
  std::uint32_t index = 0;  // idx; a fontRef's "none", "major", "minor" are 0, 1, 2
  DrawingColor color;
};

struct ShapeStyle {
  StyleReference line, fill, effect, font;
};

struct TextRunFormat {
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<double> size;  // points
  std::string underline;       // "sng", "dbl", ... "" not given
  std::string strike;          // "sngStrike", "dblStrike", "noStrike", ""
  std::string latinFont;
  std::optional<std::int32_t> baseline;  // 1/1000 percent (super/subscript)
  DrawingColor color;
};

struct DrawingTextRun {
  std::string text;
  TextRunFormat format;
  bool lineBreak = false;  // an a:br (text is empty)
};

struct Paragraph {
  std::string align;  // "l", "ctr", "r", "just", "dist"; "" not given
  TextRunFormat defaults;  // pPr defRPr: what its runs leave out
  std::vector<DrawingTextRun> runs;
};

struct TextBody {
  bool given = false;
  std::string anchor;    // bodyPr anchor: "t", "ctr", "b"
  std::string vertical;  // bodyPr vert
  std::string wrap;      // bodyPr wrap
  std::int32_t rotation = 0;  // bodyPr rot, 1/60000 degree
  TextRunFormat listDefaults;  // lstStyle lvl1pPr defRPr: what the paragraphs leave out
  std::vector<Paragraph> paragraphs;
};

// xfrm; for groups also the children's coordinate space.
struct Transform {
  std::int64_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t rotation = 0;  // 1/60000 degree, clockwise
  bool flipH = false;
  bool flipV = false;
  std::int64_t childX = 0, childY = 0, childWidth = 0, childHeight = 0;
};

enum class ShapeKind : std::uint8_t {
  AutoShape,  // sp with a preset geometry
  TextBox,    // sp with txBox="1"
  Freeform,   // sp with a custom geometry
  Connector,  // cxnSp
  Picture,    // pic
  Chart,      // graphicFrame holding a chart
  Graphic,    // another graphicFrame (a table, a diagram)
  Group,      // grpSp
  Comment     // never read from a drawing: a note's box, as the object model lists it
};

struct Adjustment {
  std::string name;     // "adj", "adj1", ...
  std::string formula;  // as stored ("val 25000")
  std::optional<std::int64_t> value;  // the value of a "val n" formula
};

struct ConnectionPoint {
  std::uint32_t shape = 0;  // id of the connected shape
  std::uint32_t site = 0;   // idx of its connection site
};

struct Shape {
  ShapeKind kind = ShapeKind::AutoShape;
  std::uint32_t id = 0;
  std::string name;
  std::string description;
  bool hidden = false;
  Transform transform;
  std::string preset;  // prstGeom prst ("rect", "straightConnector1", ...)
  std::vector<Adjustment> adjustments;
  LineFormat line;
  DrawingFill fill;
  ShapeStyle style;
  TextBody text;
  std::optional<ConnectionPoint> start, end;  // connectors
  std::string mediaPart;  // picture: the image part ("xl/media/image1.png")
  std::string chartPart;  // chart: the chart part ("xl/charts/chart1.xml")
  std::vector<Shape> children;  // group
};

struct DrawingObject {
  Anchor anchor;
  Shape shape;
};

// ---------------------------------------------------------------- conditional formats

enum class ConditionType : std::uint8_t {
  Expression, CellIs, ColorScale, DataBar, IconSet, Top10, UniqueValues, DuplicateValues,
  ContainsText, NotContainsText, BeginsWith, EndsWith, ContainsBlanks, NotContainsBlanks,
  ContainsErrors, NotContainsErrors, TimePeriod, AboveAverage
};

enum class ConditionOperator : std::uint8_t {
  None, LessThan, LessThanOrEqual, Equal, NotEqual, GreaterThanOrEqual, GreaterThan, Between,
  NotBetween, ContainsText, NotContains, BeginsWith, EndsWith
};

struct ConditionalRule {
  ConditionType type = ConditionType::Expression;
  ConditionOperator op = ConditionOperator::None;
  std::vector<std::string> formulas;  // without "=", as stored
  std::int32_t priority = 0;
  bool stopIfTrue = false;
  std::uint32_t differentialFormat = kNoIndex;  // dxfId
  std::string text;        // containsText and the like
  std::string timePeriod;  // timePeriod rules
  std::uint32_t rank = 0;  // top10
  bool percent = false;
  bool bottom = false;
  bool aboveAverage = true;
  bool equalAverage = false;
};

struct ConditionalFormat {
  std::vector<CellRange> ranges;  // sqref
  std::vector<ConditionalRule> rules;
};

// ---------------------------------------------------------------- sheets

// Which merged area holds a cell, without walking every area: a reader asks
// each cell of a table for its merge area, and a large sheet has merged
// areas in proportion to its rows (merge_index.cpp).
class PLATFORM_API MergeIndex {
 public:
  // Indexes `merges`, which stay as they are while the index is used.
  void Build(std::span<const CellRange> merges);
  // The first of `merges` (in their order) that holds `cell`; null when
  // none. Areas the index was not built for are walked.
  const CellRange* Find(std::span<const CellRange> merges, CellRef cell) const;

 private:
  struct Entry {
    std::uint32_t firstRow;
    std::uint32_t lastRow;
    std::uint32_t reach;  // the largest lastRow of this entry and those before
    std::uint32_t index;  // into the merges
  };
  std::vector<Entry> entries_;  // by firstRow
  std::size_t built_ = 0;       // the count indexed, plus one; 0 when not built
};

// The points before each column (row) record's first column (row) and each
// of its columns' width (rows' height), so that a cell's Left or Top costs a
// search instead of a sum over the records before it. Made by the views on
// first use (the sheet's Excel runs on one thread) for the sizes they use;
// remade when those or the number of records differ.
struct LineStarts {
  std::size_t records = 0;  // the records summed; 0 when not made
  double standard = 0;      // the points of a line no record lists
  double unsized = 0;       // a record's points when it gives no size (columns: the digit width)
  std::vector<double> before;  // points before each record's first line
  std::vector<double> sizes;   // points of each line of each record
};

enum class SheetState : std::uint8_t { Visible, Hidden, VeryHidden };
enum class SheetKind : std::uint8_t { Worksheet, Chartsheet, Dialogsheet, Macrosheet };

struct Sheet {
  std::string name;
  SheetState state = SheetState::Visible;
  SheetKind kind = SheetKind::Worksheet;
  std::uint32_t sheetId = 0;
  std::string part;  // "xl/worksheets/sheet1.xml"; empty until a new book is saved

  CellStore cells;
  std::vector<Formula> formulas;
  std::vector<CellRange> merges;
  MergeIndex mergeIndex;            // of merges, made when they are read
  std::vector<ColumnInfo> columns;  // sorted, not overlapping
  mutable LineStarts columnStarts;  // of columns, see LineStarts
  std::vector<RowInfo> rows;        // sorted; only rows with attributes
  mutable LineStarts rowStarts;     // of rows
  SheetFormat format;
  SheetView view;
  PrintOptions print;
  std::vector<Comment> comments;
  std::vector<DrawingObject> drawing;  // worksheet drawing, or the chart sheet's chart
  std::vector<ConditionalFormat> conditionalFormats;
  bool changed = false;  // a value was put since the last read or save

  PLATFORM_API const ColumnInfo* FindColumn(std::uint32_t column) const;
  PLATFORM_API const RowInfo* FindRow(std::uint32_t row) const;
  PLATFORM_API const Comment* FindComment(CellRef cell) const;
  // The merged area holding a cell (the first in file order); null when none.
  const CellRange* FindMerge(CellRef cell) const { return mergeIndex.Find(merges, cell); }
  // The stored cells of `area`, in order; one cell is looked up, not found
  // by walking its row (readers go cell by cell).
  PLATFORM_API std::vector<const Cell*> StoredCells(const CellRange& area) const;
  // The style of a cell not stored: its row's when the row is formatted,
  // else its column's, else the default (0).
  PLATFORM_API std::uint32_t EmptyCellStyle(CellRef cell) const;
  // The distinct styles of the cells of `area` that are not stored, in
  // the order found; empty when every cell is stored.
  PLATFORM_API std::vector<std::uint32_t> EmptyCellStyles(const CellRange& area) const;
};

// ---------------------------------------------------------------- workbook

struct DefinedName {
  std::string name;     // "_xlnm.Print_Area" for a print area
  std::string formula;  // refers-to text without "=", as stored
  std::optional<std::uint32_t> sheet;  // localSheetId: index into Workbook::sheets
  bool hidden = false;
};

inline constexpr char kPrintAreaName[] = "_xlnm.Print_Area";

// Core (docProps/core.xml) and extended (docProps/app.xml) properties as
// stored; dates are W3CDTF texts ("2024-01-31T12:00:00Z").
struct DocumentProperties {
  std::string title, subject, creator, keywords, description, lastModifiedBy, category;
  std::string contentStatus, revision, created, modified, lastPrinted;
  std::string application, company, manager;
};

// The package a book was read from (or last saved as): its bytes, kept so
// that saving copies every part it does not rewrite byte for byte.
struct Package {
  std::vector<std::uint8_t> bytes;
  std::string workbookPart;  // "xl/workbook.xml"
};

class AreaIndexes;  // formula_area_index.h

struct Workbook {
  std::string path;  // full Windows path; empty for a book made by Workbooks.Add
  std::vector<Sheet> sheets;
  std::vector<RichText> strings;  // shared strings in file order, then others
  Styles styles;
  Theme theme;
  std::vector<DefinedName> names;
  bool date1904 = false;
  // calcPr fullCalcOnLoad: the writer asks for every formula to be calculated
  // on open (its stored results may be placeholders).
  bool fullCalcOnLoad = false;
  std::uint32_t activeSheet = 0;  // bookViews activeTab
  DocumentProperties properties;
  // Images by part name ("xl/media/image1.png"), for the pictures' mediaPart.
  std::map<std::string, std::vector<std::uint8_t>> media;
  // Chart parts' XML by part name ("xl/charts/chart1.xml"), for the charts'
  // chartPart; read into a chart only when one is drawn.
  std::map<std::string, std::string> charts;
  std::shared_ptr<const Package> package;  // null for a new book not yet saved
  bool printAreasChanged = false;  // a print area was put since the last read or save
  // What formulas learnt of the cells' values, kept while the cells stay
  // (formula_area_index.h); made on first use.
  mutable std::shared_ptr<AreaIndexes> areaIndexes;

  bool IsNew() const { return package == nullptr; }
  // True when a value or a print area was put since the book was read or saved.
  PLATFORM_API bool Changed() const;
  // The string of a String cell.
  const RichText& StringOf(const Cell& cell) const { return strings[cell.string]; }
  // The print area name of a sheet (by index); null when it has none.
  PLATFORM_API const DefinedName* PrintArea(std::uint32_t sheet) const;
  // Puts a value into a cell (Range.Value): the formula goes, the style
  // stays (a new cell takes its row's or column's style); marks the cell and
  // sheet for saving. An infinite or NaN number becomes #NUM!. The caller
  // checks the sheet index, that it is a worksheet, and the reference.
  PLATFORM_API void PutValue(std::uint32_t sheet, CellRef cell, const CellValue& value);
  // The value of a cell as a caller reads it back (monostate when empty).
  PLATFORM_API CellValue ValueAt(std::uint32_t sheet, CellRef cell) const;
};

}  // namespace plat::xl
