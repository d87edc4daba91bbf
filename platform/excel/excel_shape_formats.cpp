// The Office drawing objects behind a Shape: LineFormat, FillFormat, their
// ColorFormat, Adjustments and ConnectorFormat.
// Each holds the values it answers, worked out once from the stored shape,
// its style references and the book's theme.
#include <type_traits>
#include <utility>

#include "platform/com/variant.h"
#include "platform/core/machine.h"
#include "platform/excel/drawing_color.h"
#include "platform/excel/excel_colors.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_shapes.h"
#include "platform/excel/shape_kinds.h"

namespace plat {
namespace {

// Colours here are LONG RGB values as the RGB property reports them; black is a line's colour and
// white a fill's when no colour resolves.
constexpr LONG kShapeBlack = 0x000000;
constexpr LONG kShapeWhite = 0xFFFFFF;
// Used by LineWeight when the line gives no width and its style reference names no theme width.
constexpr float kDefaultLineWeight = 0.75F;  // points
// ColorFormat.Type answers this for every colour here, since only resolved RGB values are held.
constexpr LONG msoColorTypeRGB = 1;

// ColorField builds these with only rgb set, so Type stays msoColorTypeRGB.
struct ColorValues {
  LONG rgb = 0;
  LONG type = msoColorTypeRGB;
};

// Each field is answered by the LineFormat member of matching name in LineFormatTable; float
// fields come out as VT_R4, the rest as VT_I4.
struct LineValues {
  LONG visible = 0, dash = 1, rgb = kShapeBlack;
  float weight = kDefaultLineWeight, transparency = 0;
  LONG beginStyle = 1, beginLength = 2, beginWidth = 2, endStyle = 1, endLength = 2, endWidth = 2;
};

// NewFillFormat sets all three fields from the shape's fill and its style's fill reference.
struct FillValues {
  LONG visible = 0, rgb = kShapeWhite;
  float transparency = 0;
};

// BeginConnected and EndConnected are tri-states of whether the shape stores a start or end
// connection.
struct ConnectorValues {
  LONG type = xl::msoConnectorStraight, beginConnected = 0, endConnected = 0;
};

// An Office drawing object answering the fields of its values; `table` names
// its members (built once per class).
template <class Values>
class ValuesView final : public ExcelObject {
 public:
  // The values are taken in whole, so the object answers the same however the shape changes after
  // it is made.
  ValuesView(const DispatchTable& table, std::shared_ptr<ExcelSession> session, Values values)
      : ExcelObject(table, std::move(session)), values_(values) {}
  // Field and ColorField reach the values through this after casting the dispatch object back to
  // ValuesView.
  const Values& values() const { return values_; }

 private:
  Values values_;
};

// A member answering one field: VT_R4 for a float, else VT_I4.
template <class Values, class T>
MemberHandler Field(T Values::*field) {
  // The cast holds only because each handler is added to a table used solely by
  // ValuesView<Values>: Field(&LineValues::weight) sits in LineFormatTable, which only
  // ValuesView<LineValues> objects are built with.
  return [field](DispatchObject& self, DispatchCall& call) {
    const T& value = static_cast<ValuesView<Values>&>(self).values().*field;
    // Chosen at compile time: weight (float, 0.75) comes back as VT_R4 0.75, while dash (LONG)
    // comes back as VT_I4.
    if constexpr (std::is_same_v<T, float>) call.Return(MakeVariantR4(value));
    else call.Return(MakeVariantI4(value));
    return S_OK;
  };
}

// One table for every ColorFormat, whether it came from a line's or a fill's ForeColor.
const DispatchTable& ColorFormatTable() {
  static const DispatchTable table = [] {
    DispatchTable t("ColorFormat");
    t.Add(excel_dispid::color_format::kRGB, "RGB", DISPATCH_PROPERTYGET, Field(&ColorValues::rgb));
    t.Add(excel_dispid::color_format::kType, "Type", DISPATCH_PROPERTYGET, Field(&ColorValues::type));
    return t;
  }();
  return table;
}

// ForeColor: a ColorFormat of the colour a field holds.
template <class Values>
MemberHandler ColorField(LONG Values::*field) {
  // Each ForeColor read makes a new ColorFormat holding only the colour, sharing this object's
  // session.
  return [field](DispatchObject& self, DispatchCall& call) {
    auto& view = static_cast<ValuesView<Values>&>(self);
    ReturnObject(call, new ValuesView<ColorValues>(ColorFormatTable(), view.SharedSession(),
                                                   ColorValues{view.values().*field}));
    return S_OK;
  };
}

// The colour and transparency a fill of the shape gives, with the style
// reference's colour standing in for phClr.
struct Paint {
  // Empty when no colour resolves; Rgb then answers the caller's fallback and Transparency answers
  // 0.
  std::optional<xl::ResolvedColor> color;
  LONG Rgb(LONG fallback) const { return color ? static_cast<LONG>(xl::ColorFromArgb(color->rgb)) : fallback; }
  // Transparency is 1 minus alpha: an alpha of 0.25 gives 0.75, a fully opaque colour gives 0.
  float Transparency() const { return color ? static_cast<float>(1.0 - color->alpha) : 0.0F; }
};

// The reference colour is passed only when the style reference is given, so phClr in the fill
// resolves to it and is otherwise left to ResolveDrawingColor.
Paint PaintOf(const xl::Workbook& book, const xl::DrawingFill& fill, const xl::StyleReference& reference) {
  const xl::DrawingColor* placeholder = reference.given ? &reference.color : nullptr;
  switch (fill.kind) {
    case xl::DrawingFill::Kind::Solid:
    case xl::DrawingFill::Kind::Pattern: return {ResolveDrawingColor(fill.color, book.theme, placeholder)};
    case xl::DrawingFill::Kind::Gradient:
      // A gradient with no stops gives no colour; otherwise its first stop's colour stands for the
      // whole gradient.
      if (fill.stops.empty()) return {};
      return {ResolveDrawingColor(fill.stops.front().color, book.theme, placeholder)};
    // With no explicit colour the reference colour itself is reported, so a noFill line can still
    // answer the style's colour while Visible says it is off.
    case xl::DrawingFill::Kind::None:
    case xl::DrawingFill::Kind::Unset:
      if (placeholder) return {ResolveDrawingColor(*placeholder, book.theme)};
      return {};
    // Picture and group fills give no colour, so the caller's fallback applies.
    case xl::DrawingFill::Kind::Picture:
    case xl::DrawingFill::Kind::Group: return {};
  }
  // Reached only for a kind value outside the listed ones.
  return {};
}

// Whether a fill (or a line's fill) shows: an explicit one unless noFill,
// else the style reference unless it names the theme's "no" entry (idx 0).
bool Shows(const xl::DrawingFill& fill, const xl::StyleReference& reference) {
  // An explicit fill decides by itself: Solid shows whatever the reference says; Unset with
  // reference idx 2 shows, Unset with idx 0 or no reference does not.
  if (fill.kind == xl::DrawingFill::Kind::None) return false;
  if (fill.kind != xl::DrawingFill::Kind::Unset) return true;
  return reference.given && reference.index > 0;
}

// One table shared by every LineFormat; ForeColor is the only member answering an object.
const DispatchTable& LineFormatTable() {
  static const DispatchTable table = [] {
    namespace id = excel_dispid::line_format;
    using V = LineValues;
    DispatchTable t("LineFormat");
    t.Add(id::kVisible, "Visible", DISPATCH_PROPERTYGET, Field(&V::visible));
    t.Add(id::kWeight, "Weight", DISPATCH_PROPERTYGET, Field(&V::weight));
    t.Add(id::kTransparency, "Transparency", DISPATCH_PROPERTYGET, Field(&V::transparency));
    t.Add(id::kDashStyle, "DashStyle", DISPATCH_PROPERTYGET, Field(&V::dash));
    t.Add(id::kForeColor, "ForeColor", DISPATCH_PROPERTYGET, ColorField(&V::rgb));
    t.Add(id::kBeginArrowheadStyle, "BeginArrowheadStyle", DISPATCH_PROPERTYGET, Field(&V::beginStyle));
    t.Add(id::kBeginArrowheadLength, "BeginArrowheadLength", DISPATCH_PROPERTYGET, Field(&V::beginLength));
    t.Add(id::kBeginArrowheadWidth, "BeginArrowheadWidth", DISPATCH_PROPERTYGET, Field(&V::beginWidth));
    t.Add(id::kEndArrowheadStyle, "EndArrowheadStyle", DISPATCH_PROPERTYGET, Field(&V::endStyle));
    t.Add(id::kEndArrowheadLength, "EndArrowheadLength", DISPATCH_PROPERTYGET, Field(&V::endLength));
    t.Add(id::kEndArrowheadWidth, "EndArrowheadWidth", DISPATCH_PROPERTYGET, Field(&V::endWidth));
    return t;
  }();
  return table;
}

float LineWeight(const xl::Workbook& book, const xl::Shape& shape) {
  // The explicit width is in EMU; DrawingML has 12700 EMU to a point, so 9525 EMU gives 0.75.
  if (shape.line.width) return static_cast<float>(static_cast<double>(*shape.line.width) / xl::kEmuPerPoint);
  const xl::StyleReference& reference = shape.style.line;
  // The reference index is 1-based into the theme's line widths: idx 2 reads lineWidths[1], while
  // idx 0, an index past the end or no reference gives the default.
  if (!reference.given || reference.index < 1 || reference.index > book.theme.lineWidths.size())
    return kDefaultLineWeight;
  return static_cast<float>(static_cast<double>(book.theme.lineWidths[reference.index - 1]) / xl::kEmuPerPoint);
}

// Begin arrowhead values come from the line's head and end values from its tail; a missing colour
// falls back to black.
LineValues LineValuesOf(const xl::Workbook& book, const xl::Shape& shape) {
  const xl::LineFormat& line = shape.line;
  const Paint paint = PaintOf(book, line.fill, shape.style.line);
  LineValues values;
  values.visible = TriState(Shows(line.fill, shape.style.line));
  values.rgb = paint.Rgb(kShapeBlack);
  values.transparency = paint.Transparency();
  values.weight = LineWeight(book, shape);
  values.dash = xl::DashStyleOf(line.dash);
  values.beginStyle = xl::ArrowheadStyleOf(line.head.type);
  values.beginLength = xl::ArrowheadSizeOf(line.head.length);
  values.beginWidth = xl::ArrowheadSizeOf(line.head.width);
  values.endStyle = xl::ArrowheadStyleOf(line.tail.type);
  values.endLength = xl::ArrowheadSizeOf(line.tail.length);
  values.endWidth = xl::ArrowheadSizeOf(line.tail.width);
  return values;
}

// One table shared by every FillFormat; ForeColor answers a new ColorFormat on each read.
const DispatchTable& FillFormatTable() {
  static const DispatchTable table = [] {
    namespace id = excel_dispid::fill_format;
    DispatchTable t("FillFormat");
    t.Add(id::kVisible, "Visible", DISPATCH_PROPERTYGET, Field(&FillValues::visible));
    t.Add(id::kTransparency, "Transparency", DISPATCH_PROPERTYGET, Field(&FillValues::transparency));
    t.Add(id::kForeColor, "ForeColor", DISPATCH_PROPERTYGET, ColorField(&FillValues::rgb));
    return t;
  }();
  return table;
}

// Adjustments: holds its own copy of the values it was made with.
class AdjustmentsView final : public ExcelObject {
 public:
  AdjustmentsView(std::shared_ptr<ExcelSession> session, std::vector<float> values)
      : ExcelObject(Table(), std::move(session)), values_(std::move(values)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Adjustments");
      t.Add(excel_dispid::adjustments::kItem, "Item", DISPATCH_PROPERTYGET, Method(&AdjustmentsView::Item));
      t.Add(excel_dispid::adjustments::kCount, "Count", DISPATCH_PROPERTYGET, Method(&AdjustmentsView::Count));
      return t;
    }();
    return table;
  }
  // Item is 1-based: with three values, Item(1) is values_[0] and Item(3) values_[2], while
  // Item(0), Item(4) or an index call.Long gives nothing for answer DISP_E_BADINDEX.
  HRESULT Item(DispatchCall& call) {
    const auto index = call.Long(0);
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > values_.size()) return DISP_E_BADINDEX;
    call.Return(MakeVariantR4(values_[static_cast<std::size_t>(*index - 1)]));
    return S_OK;
  }
  HRESULT Count(DispatchCall& call) {
    call.Return(MakeVariantI4(static_cast<LONG>(values_.size())));
    return S_OK;
  }
  std::vector<float> values_;
};

const DispatchTable& ConnectorFormatTable() {
  static const DispatchTable table = [] {
    namespace id = excel_dispid::connector_format;
    using V = ConnectorValues;
    DispatchTable t("ConnectorFormat");
    t.Add(id::kType, "Type", DISPATCH_PROPERTYGET, Field(&V::type));
    t.Add(id::kBeginConnected, "BeginConnected", DISPATCH_PROPERTYGET, Field(&V::beginConnected));
    t.Add(id::kEndConnected, "EndConnected", DISPATCH_PROPERTYGET, Field(&V::endConnected));
    return t;
  }();
  return table;
}

}  // namespace

// The line's values are worked out here, once, and the view keeps them.
IDispatch* NewLineFormat(std::shared_ptr<ExcelSession> session, const xl::Workbook& book, const xl::Shape& shape) {
  return new ValuesView<LineValues>(LineFormatTable(), std::move(session), LineValuesOf(book, shape));
}

// Same rules as a line, with the shape's fill and its style's fill reference, and white when no
// colour resolves.
IDispatch* NewFillFormat(std::shared_ptr<ExcelSession> session, const xl::Workbook& book, const xl::Shape& shape) {
  const Paint paint = PaintOf(book, shape.fill, shape.style.fill);
  FillValues values;
  values.visible = TriState(Shows(shape.fill, shape.style.fill));
  values.rgb = paint.Rgb(kShapeWhite);
  values.transparency = paint.Transparency();
  return new ValuesView<FillValues>(FillFormatTable(), std::move(session), values);
}

IDispatch* NewAdjustments(std::shared_ptr<ExcelSession> session, std::vector<float> values) {
  return new AdjustmentsView(std::move(session), std::move(values));
}

// The connector type comes from ConnectorTypeOf; each end counts as connected when the shape
// stores that end.
IDispatch* NewConnectorFormat(std::shared_ptr<ExcelSession> session, const xl::Shape& shape) {
  const ConnectorValues values{xl::ConnectorTypeOf(shape), TriState(shape.start.has_value()),
                               TriState(shape.end.has_value())};
  return new ValuesView<ConnectorValues>(ConnectorFormatTable(), std::move(session), values);
}

}  // namespace plat
