// The Range members of cell formats: alignment, orientation, indent and
// wrapping, and the Font, Interior and Borders they lead to. A property that
// differs between the cells is VT_NULL.
#include "platform/excel/excel_range_format.h"

#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_range_view.h"

namespace plat {
namespace {

// Excel enumeration values returned to callers, under their Excel names.
constexpr LONG xlNone = -4142;
constexpr LONG xlAutomatic = -4105;
constexpr LONG xlHorizontal = -4128;
constexpr LONG xlVertical = -4166;
constexpr LONG xlUpward = -4171;
constexpr LONG xlDownward = -4170;
// Stored text rotations: 90 is upward, 180 is downward.
constexpr std::uint32_t kUpward = 90;
constexpr std::uint32_t kDownward = 180;
constexpr LONG xlContinuous = 1;
constexpr LONG xlThin = 2;
constexpr LONG xlMedium = -4138;
constexpr LONG xlThick = 4;
constexpr LONG xlHairline = 1;
// The Color reported for an interior with no fill or with a gradient.
constexpr LONG kRangeWhite = 0xFFFFFF;
// Borders(i) accepts only indices 5 through 10.
constexpr LONG kFirstBorder = 5;  // xlDiagonalDown
constexpr LONG kLastBorder = 10;  // xlEdgeRight

// A rotation of 1..89 is returned as it is, and 91..179 becomes the negative of (rotation - 90).
// For example, 135 gives -45, and 0, stacked, 90 and 180 map to their named constants.
LONG Orientation(std::uint32_t rotation) {
  if (rotation == 0) return xlHorizontal;
  if (rotation == xl::kTextRotationStacked) return xlVertical;
  if (rotation == kUpward) return xlUpward;
  if (rotation == kDownward) return xlDownward;
  return rotation < kUpward ? static_cast<LONG>(rotation) : -static_cast<LONG>(rotation - kUpward);
}

// Maps to Excel's horizontal alignment values. The return after the switch covers values outside
// the enumerators.
LONG HorizontalOf(xl::Horizontal h) {
  switch (h) {
    case xl::Horizontal::General: return 1;
    case xl::Horizontal::Left: return -4131;
    case xl::Horizontal::Center: return -4108;
    case xl::Horizontal::Right: return -4152;
    case xl::Horizontal::Fill: return 5;
    case xl::Horizontal::Justify: return -4130;
    case xl::Horizontal::CenterContinuous: return 7;
    case xl::Horizontal::Distributed: return -4117;
  }
  // An unknown value reads as General.
  return 1;
}

// Maps to Excel's vertical alignment values; an unknown value reads as Bottom.
LONG VerticalOf(xl::Vertical v) {
  switch (v) {
    case xl::Vertical::Top: return -4160;
    case xl::Vertical::Center: return -4108;
    case xl::Vertical::Bottom: return -4107;
    case xl::Vertical::Justify: return -4130;
    case xl::Vertical::Distributed: return -4117;
  }
  return -4107;
}

// xlPattern* in PatternType's order.
constexpr LONG kPatterns[] = {xlNone, 1,  -4125, -4126, -4124, -4128, -4166, -4121, -4162, 9,
                              10,     11, 12,    13,    14,    15,    16,    17,    18};

// One Excel LineStyle and Weight pair for a stored border style.
struct LineOf {
  LONG style;
  LONG weight;
};

// (LineStyle, Weight) in BorderStyle's order.
constexpr LineOf kLines[] = {{xlNone, xlThin},        {xlContinuous, xlThin},   {xlContinuous, xlMedium},
                             {-4115, xlThin},         {-4118, xlThin},          {xlContinuous, xlThick},
                             {-4119, xlThick},        {xlContinuous, xlHairline}, {-4115, xlMedium},
                             {4, xlThin},             {4, xlMedium},            {5, xlThin},
                             {5, xlMedium},           {13, xlMedium}};

// A colour property pair: Color (black when automatic) and ColorIndex. The
// palette is asked only for a colour that is set.
template <class Values>
void AddColor(Values& values, std::optional<xl::ExcelColor> color, const xl::Workbook& book, LONG automaticIndex,
              LONG automaticColor = 0) {
  // InteriorOf passes white as the automatic colour; borders and pattern colours keep black.
  values.color = color ? static_cast<LONG>(*color) : automaticColor;
  if (!color) {
    values.colorIndex = automaticIndex;
    return;
  }
  // Must outlive ColorIndexOf, since PaletteOf may return a reference to it.
  xl::IndexedPalette scratch;
  values.colorIndex = xl::ColorIndexOf(*color, PaletteOf(book, scratch));
}

// Holds one InteriorValues per cell format. ReturnCommon gives each property's common value.
class InteriorView final : public ExcelObject {
 public:
  InteriorView(ExcelSession& session, InlineList<InteriorValues, 1> cells)
      : ExcelObject(Table(), session), cells_(std::move(cells)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Interior");
      t.Add(excel_dispid::kColor, "Color", DISPATCH_PROPERTYGET, Field<&InteriorValues::color>);
      t.Add(excel_dispid::kColorIndex, "ColorIndex", DISPATCH_PROPERTYGET, Field<&InteriorValues::colorIndex>);
      t.Add(excel_dispid::kPattern, "Pattern", DISPATCH_PROPERTYGET, Field<&InteriorValues::pattern>);
      t.Add(excel_dispid::kPatternColor, "PatternColor", DISPATCH_PROPERTYGET, Field<&InteriorValues::patternColor>);
      t.Add(excel_dispid::kPatternColorIndex, "PatternColorIndex", DISPATCH_PROPERTYGET,
            Field<&InteriorValues::patternColorIndex>);
      return t;
    }();
    return table;
  }
  // One instantiation per member pointer, so each property shares a single reader.
  template <LONG InteriorValues::*field>
  static HRESULT Field(DispatchObject& self, DispatchCall& call) {
    return ReturnCommon<InteriorValues>(call, static_cast<InteriorView&>(self).cells_, field);
  }

  InlineList<InteriorValues, 1> cells_;
};

// Holds one FormatValues per cell for a single edge.
class BorderView final : public ExcelObject {
 public:
  BorderView(ExcelSession& session, InlineList<FormatValues, 1> cells)
      : ExcelObject(Table(), session), cells_(std::move(cells)) {}
  // Filled in place by Add: Borders(i) makes one per edge of each cell.
  explicit BorderView(ExcelSession& session) : ExcelObject(Table(), session) {}
  // ReturnBorder calls this once per cell format.
  void Add(const FormatValues& values) { cells_.push_back(values); }

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Border");
      t.Add(excel_dispid::kLineStyle, "LineStyle", DISPATCH_PROPERTYGET, Field<&FormatValues::lineStyle>);
      t.Add(excel_dispid::kWeight, "Weight", DISPATCH_PROPERTYGET, Field<&FormatValues::weight>);
      t.Add(excel_dispid::kColor, "Color", DISPATCH_PROPERTYGET, Field<&FormatValues::color>);
      t.Add(excel_dispid::kColorIndex, "ColorIndex", DISPATCH_PROPERTYGET, Field<&FormatValues::colorIndex>);
      return t;
    }();
    return table;
  }
  template <LONG FormatValues::*field>
  static HRESULT Field(DispatchObject& self, DispatchCall& call) {
    return ReturnCommon<FormatValues>(call, static_cast<BorderView&>(self).cells_, field);
  }

  InlineList<FormatValues, 1> cells_;
};

// Indices follow Excel's border numbering: 5 is diagonal down, 6 diagonal up, then left, top,
// bottom and right. Both diagonals share one stored edge, returned only when that direction's flag
// is set and otherwise replaced by a default-constructed edge. The default branch gives the right
// edge for 10; callers reject indices outside 5..10 first.
const xl::BorderEdge* EdgeOf(const xl::Border& border, LONG index) {
  static const xl::BorderEdge none;
  switch (index) {
    case 5: return border.diagonalDown ? &border.diagonal : &none;
    case 6: return border.diagonalUp ? &border.diagonal : &none;
    case 7: return &border.left;
    case 8: return &border.top;
    case 9: return &border.bottom;
    default: return &border.right;
  }
}

// Borders.Item(index): the edge of each cell's border.
HRESULT ReturnBorder(DispatchCall& call, ExcelSession& session, const xl::Workbook& book,
                     const CellFormatList& formats) {
  const auto index = call.Long(0);
  // A missing index or one outside 5..10 gives DISP_E_BADINDEX, with no object created.
  if (!index || *index < kFirstBorder || *index > kLastBorder) return DISP_E_BADINDEX;
  auto* view = new BorderView(session);
  for (const xl::CellFormat* format : formats)
    view->Add(EdgeValues(book, *EdgeOf(book.styles.borders[format->border], *index)));
  ReturnObject(call, view);
  return S_OK;
}

// Takes the range's formats when it is created, as pointers into the book's styles. book_ keeps
// the open book alive while those pointers are in use.
class BordersView final : public ExcelObject {
 public:
  BordersView(ExcelSession& session, const RangeView& range)
      : ExcelObject(Table(), session), formats_(CellFormats(range)), book_(range.Place().book) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Borders");
      t.Add(excel_dispid::kItem, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Member<&BordersView::Item>);
      // _Default is the same as Item, so Borders(i) on the collection also works.
      t.Add(excel_dispid::kDefault, "_Default", DISPATCH_METHOD | DISPATCH_PROPERTYGET, Member<&BordersView::Item>);
      return t;
    }();
    return table;
  }

  HRESULT Item(DispatchCall& call) { return ReturnBorder(call, Session(), *book_->model, formats_); }

  CellFormatList formats_;
  std::shared_ptr<OpenBook> book_;
};

using FormatLong = LONG (*)(const xl::CellFormat&);

// The value common to the cells' formats; VT_NULL when they differ.
HRESULT ReturnFormatLong(DispatchCall& call, const RangeView& range, FormatLong of) {
  return ReturnCommonValue(call, CellFormats(range), [of](const xl::CellFormat* format) { return of(*format); });
}

// Binds a reader of one format value, so each alignment property is one instantiation.
template <FormatLong of>
HRESULT AlignmentMember(DispatchObject& self, DispatchCall& call) {
  return ReturnFormatLong(call, static_cast<RangeView&>(self), of);
}

// The rotation is turned into an Excel orientation as Orientation does.
LONG OrientationOf(const xl::CellFormat& f) { return Orientation(f.alignment.textRotation); }
LONG HorizontalOfFormat(const xl::CellFormat& f) { return HorizontalOf(f.alignment.horizontal); }
LONG VerticalOfFormat(const xl::CellFormat& f) { return VerticalOf(f.alignment.vertical); }
LONG IndentOf(const xl::CellFormat& f) { return static_cast<LONG>(f.alignment.indent); }

HRESULT WrapText(DispatchObject& self, DispatchCall& call) {
  const auto formats = CellFormats(static_cast<RangeView&>(self));
  for (const xl::CellFormat* format : formats)
    if (format->alignment.wrap != formats.front()->alignment.wrap) return ReturnNull(call);
  // The wrap flag the first format gives, which every format matched.
  return ReturnBool(call, formats.front()->alignment.wrap);
}

HRESULT Interior(DispatchObject& self, DispatchCall& call) {
  auto& range = static_cast<RangeView&>(self);
  const xl::Workbook& book = range.Model();
  InlineList<InteriorValues, 1> cells;
  for (const xl::CellFormat* format : CellFormats(range))
    cells.push_back(InteriorOf(book, book.styles.fills[format->fill], false));
  ReturnObject(call, new InteriorView(range.Session(), std::move(cells)));
  return S_OK;
}

HRESULT Borders(DispatchObject& self, DispatchCall& call) {
  auto& range = static_cast<RangeView&>(self);
  // With an argument this acts as Borders(i) at once; without one it returns the collection.
  if (call.Has(0)) return ReturnBorder(call, range.Session(), range.Model(), CellFormats(range));
  ReturnObject(call, new BordersView(range.Session(), range));
  return S_OK;
}

}  // namespace

InteriorValues InteriorOf(const xl::Workbook& book, const xl::Fill& fill, bool differential) {
  // A conditional format's fill without a pattern type is solid.
  const xl::PatternType kind = differential && !fill.patternGiven ? xl::PatternType::Solid : fill.pattern;
  InteriorValues values;
  values.pattern = kPatterns[static_cast<std::size_t>(kind)];
  // No pattern, or a gradient, reports white with ColorIndex none and an automatic pattern colour.
  if (kind == xl::PatternType::None || fill.gradient) {
    values.color = kRangeWhite;
    values.colorIndex = xlNone;
    values.patternColor = 0;
    values.patternColorIndex = xlAutomatic;
    return values;
  }
  const bool solid = kind == xl::PatternType::Solid;
  // A solid cell fill shows its foreground. A patterned fill, or any conditional fill, shows its
  // background as Color, and its foreground becomes PatternColor. For example, a solid cell fill
  // with a red foreground gives Color red and PatternColorIndex automatic.
  const bool background = !solid || differential;
  AddColor(values, ResolveColor(book, background ? fill.background : fill.foreground), book, xlAutomatic, kRangeWhite);
  // Used only as a holder for the colour pair that AddColor fills.
  FormatValues pattern;
  AddColor(pattern, solid ? std::nullopt : ResolveColor(book, fill.foreground), book, xlAutomatic);
  values.patternColor = pattern.color;
  values.patternColorIndex = pattern.colorIndex;
  return values;
}

FormatValues EdgeValues(const xl::Workbook& book, const xl::BorderEdge& edge) {
  // kLines is indexed by the BorderStyle value, so it must follow that enum's order.
  const LineOf line = kLines[static_cast<std::size_t>(edge.style)];
  FormatValues values;
  values.lineStyle = line.style;
  values.weight = line.weight;
  // A border with no line reports ColorIndex none, and its colour is not resolved.
  if (edge.style == xl::BorderStyle::None) values.colorIndex = xlNone;
  else AddColor(values, ResolveColor(book, edge.color), book, xlAutomatic);
  return values;
}

IDispatch* NewInteriorView(ExcelSession& session, std::span<const InteriorValues> cells) {
  // The cells are taken from the span into the view's inline list.
  return new InteriorView(session, InlineList<InteriorValues, 1>(cells));
}

IDispatch* NewBorderView(ExcelSession& session, std::span<const FormatValues> cells) {
  return new BorderView(session, InlineList<FormatValues, 1>(cells));
}

// A book with no palette of its own uses the default one. Otherwise the palette is built into
// scratch, which the caller must keep alive while using the result.
const xl::IndexedPalette& PaletteOf(const xl::Workbook& book, xl::IndexedPalette& scratch) {
  if (book.styles.palette.empty()) return xl::DefaultIndexedPalette();
  scratch = xl::WorkbookPalette(book.styles.palette);
  return scratch;
}

// An empty result means automatic, which callers report with their automatic values.
std::optional<xl::ExcelColor> ResolveColor(const xl::Workbook& book, const xl::Color& color) {
  switch (color.kind) {
    case xl::Color::Kind::Rgb: return xl::ColorFromArgb(color.value);
    case xl::Color::Kind::Indexed: {
      xl::IndexedPalette scratch;
      return xl::ColorOfIndexed(static_cast<int>(color.value), PaletteOf(book, scratch));
    }
    case xl::Color::Kind::Theme: {
      // Value-initialized, so theme slots the book does not fill read as zero.
      xl::ThemeColors theme{};
      std::copy(book.theme.colors.begin(), book.theme.colors.end(), theme.begin());
      return xl::ColorOfTheme(static_cast<int>(color.value), color.tint, theme);
    }
    // Any other kind of colour resolves to nothing and so reads as automatic.
    default: return std::nullopt;
  }
}

// Only the first area is read. A single unstored cell falls through to the general lists, which
// give its row's or column's style.
CellFormatList CellFormats(const RangeView& range) {
  CellFormatList formats;
  const xl::CellRange& area = range.First();
  const auto& styles = range.Model().styles;
  if (area.first == area.last) {  // one cell: its own format, or the row's or column's when not stored
    if (const xl::Cell* cell = range.Sheet().cells.Find(area.first.row, area.first.column)) {
      formats.push_back(&styles.cellFormats[cell->style]);
      return formats;
    }
  }
  for (const xl::Cell* cell : range.Sheet().StoredCells(area)) formats.push_back(&styles.cellFormats[cell->style]);
  for (const std::uint32_t style : range.Sheet().EmptyCellStyles(area)) formats.push_back(&styles.cellFormats[style]);
  return formats;
}

HRESULT ReturnNull(DispatchCall& call) {
  // VT_NULL is what a property returns when the cells differ.
  call.Return(VariantOf(VT_NULL, 0));
  return S_OK;
}

void AddRangeFormatMembers(DispatchTable& t) {
  constexpr WORD get = DISPATCH_PROPERTYGET;
  t.Add(excel_dispid::kOrientation, "Orientation", get, AlignmentMember<OrientationOf>);
  t.Add(excel_dispid::kHorizontalAlignment, "HorizontalAlignment", get, AlignmentMember<HorizontalOfFormat>);
  t.Add(excel_dispid::kVerticalAlignment, "VerticalAlignment", get, AlignmentMember<VerticalOfFormat>);
  t.Add(excel_dispid::kIndentLevel, "IndentLevel", get, AlignmentMember<IndentOf>);
  t.Add(excel_dispid::kWrapText, "WrapText", get, WrapText);
  t.Add(excel_dispid::kInterior, "Interior", get, Interior);
  // Borders is also a method, so Borders(i) can be called directly.
  t.Add(excel_dispid::kBorders, "Borders", DISPATCH_METHOD | get, Borders);
  // Font and Characters are added to the same Range table.
  AddRangeFontMembers(t);
}

}  // namespace plat
