#include "platform/cad/model_svg.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/cad/design_model.h"
#include "platform/cad/font_substitutes.h"
#include "platform/cad/packed_components.h"
#include "platform/cad/text.h"
#include "platform/core/textconv.h"

namespace plat::cad {
namespace {

constexpr double kRadiansToDegrees = 180.0 / M_PI;
constexpr double kFullCircle = 2 * M_PI;
constexpr const char* kStyleDashes[8] = {"", "1 3", "6 3", "9 3", "9 3 1 3", "3 3", "9 3 1 3 1 3",
                                         "12 3 3 3"};

std::map<std::string, SvgOverlay>& Overlays() {
  static std::map<std::string, SvgOverlay> overlays;
  return overlays;
}

std::function<std::string(UInt32)>& FontProvider() {
  static std::function<std::string(UInt32)> provider;
  return provider;
}

// The picture's text on its way to the sink: gathered in chunks, so a large
// picture is never held whole; after a failed write nothing more is written.
class SvgOut {
 public:
  explicit SvgOut(SvgSink& sink) : sink_(sink) { buffer_.reserve(kChunk + kChunk / 8); }
  SvgOut& operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kChunk) Flush();
    return *this;
  }
  bool Flush() {
    if (ok_ && !buffer_.empty()) ok_ = sink_.Write(buffer_);
    buffer_.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  SvgSink& sink_;
  std::string buffer_;
  bool ok_ = true;
};

class StringSink final : public SvgSink {
 public:
  bool Write(std::string_view text) override {
    text_ += text;
    return true;
  }
  std::string text_;
};

std::string Escape(std::u16string_view text) {
  std::string out;
  for (char c : Utf16ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The drawing as it plots on paper, as CAD plots are made: the colour that
// shows white on the screen's black is drawn black, the screen's black white,
// every other colour as it is.
RGBColorDef OnPaper(const RGBColorDef& c) {
  static constexpr RGBColorDef kWhite{255, 255, 255}, kBlack{0, 0, 0};
  if (c == kWhite) return kBlack;
  if (c == kBlack) return kWhite;
  return c;
}

class SvgWriter {
 public:
  SvgWriter(const DgnModelRefStruct& model, const SvgFrame& frame, SvgOut& out)
      : model_(model), f_(frame), out_(out) {}

  void Tree(const MSElementDescr& tree) {
    detail::ForEachElement(tree, [&](const MSElement& el) { Element(el); });
  }

 private:
  std::string Color(UInt32 color, LevelID level) const {
    if (color == COLOR_BYLEVEL) {
      const detail::Level* l = detail::FindLevelById(model_, level);
      color = l ? l->color : 0;
    }
    const RGBColorDef c = OnPaper(model_.colors[color & 0xFF]);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
  }

  std::string Stroke(const MSElement& el) const {
    UInt32 weight = el.weight;
    Int32 style = el.style;
    const detail::Level* l = detail::FindLevelById(model_, el.level);
    if (weight == WEIGHT_BYLEVEL) weight = l ? l->weight : 0;
    if (style == STYLE_BYLEVEL) style = l ? l->style : 0;
    std::string s = " stroke=\"" + Color(el.color, el.level) + "\" stroke-width=\"" +
                    SvgNumber(1 + weight) + "\"";
    if (style > 0 && style < 8) s += std::string(" stroke-dasharray=\"") + kStyleDashes[style] + "\"";
    return s;
  }

  std::string Point(const DPoint3d& p) const { return SvgNumber(f_.X(p.x)) + "," + SvgNumber(f_.Y(p.y)); }

  std::string Points(const std::vector<DPoint3d>& points) const {
    std::string s;
    for (const DPoint3d& p : points) s += (s.empty() ? "" : " ") + Point(p);
    return s;
  }

  static double Angle(const RotMatrix& m) { return std::atan2(m.form3d[1][0], m.form3d[0][0]); }

  void Element(const MSElement& el) {
    switch (el.type) {
      case LINE_ELM:
      case LINE_STRING_ELM:
        out_ << "<polyline points=\"" << Points(el.points) << "\" fill=\"none\"" << Stroke(el) << "/>\n";
        break;
      case SHAPE_ELM:
        out_ << "<polygon points=\"" << Points(el.points) << "\" fill=\""
             << (el.filled ? Color(el.fillColor, el.level) : std::string("none")) << "\"" << Stroke(el) << "/>\n";
        break;
      case ELLIPSE_ELM:
        out_ << "<ellipse cx=\"" << SvgNumber(f_.X(el.origin.x)) << "\" cy=\"" << SvgNumber(f_.Y(el.origin.y))
             << "\" rx=\"" << SvgNumber(el.primaryAxis * f_.pixelsPerUnit) << "\" ry=\""
             << SvgNumber(el.secondaryAxis * f_.pixelsPerUnit) << "\" transform=\"rotate("
             << SvgNumber(-Angle(el.rotation) * kRadiansToDegrees) << " " << SvgNumber(f_.X(el.origin.x)) << " "
             << SvgNumber(f_.Y(el.origin.y)) << ")\" fill=\"" << (el.filled ? Color(el.fillColor, el.level) : std::string("none")) << "\""
             << Stroke(el) << "/>\n";
        break;
      case ARC_ELM: Arc(el); break;
      case TEXT_ELM: TextElement(el); break;
      default: break;
    }
  }

  DPoint3d OnArc(const MSElement& el, double a) const {
    const DPoint3d v = detail::Rotate(el.rotation, {el.primaryAxis * std::cos(a), el.secondaryAxis * std::sin(a), 0});
    return {el.origin.x + v.x, el.origin.y + v.y, 0};
  }

  void Arc(const MSElement& el) {
    // Counter-clockwise in the drawing is counter-clockwise on the flipped
    // picture too, which SVG calls sweep-flag 0; a full turn takes two halves.
    const double sweep = std::max(-kFullCircle, std::min(kFullCircle, el.sweepAngle));
    const int halves = std::fabs(sweep) > M_PI ? 2 : 1;
    const std::string radii = SvgNumber(el.primaryAxis * f_.pixelsPerUnit) + " " +
                              SvgNumber(el.secondaryAxis * f_.pixelsPerUnit) + " " +
                              SvgNumber(-Angle(el.rotation) * kRadiansToDegrees);
    out_ << "<path d=\"M " << Point(OnArc(el, el.startAngle));
    for (int i = 1; i <= halves; ++i)
      out_ << " A " << radii << " 0 " << (sweep > 0 ? "0" : "1") << " "
           << Point(OnArc(el, el.startAngle + sweep * i / halves));
    out_ << "\" fill=\"none\"" << Stroke(el) << "/>\n";
  }

  // A font's family list as the attribute holds it, made once per font.
  const std::string& FamilyAttribute(UInt32 font) {
    auto found = families_.find(font);
    if (found != families_.end()) return found->second;
    const std::string name = FontProvider() ? FontProvider()(font) : "font " + std::to_string(font);
    return families_.emplace(font, Escape(Utf8ToUtf16(FontFamilyList(name)))).first->second;
  }

  // A text is placed by its own measure, not by how a viewer reads anchors,
  // baselines or blanks: its left end and baseline are worked out from the
  // justification and the box (the baseline is the box's bottom edge), and
  // its outer blanks are left out (a leading one moves the left end by its
  // width). A text narrower or wider than high is drawn at its width's size,
  // so its measured widths hold: viewers disagree on squeezed text (librsvg
  // ignores textLength; its PDFs space squeezed letters as if unsqueezed).
  void TextElement(const MSElement& el) {
    std::u16string shown;
    for (char16_t c : el.text)
      if (c != 0xFEFF) shown += c;
    const std::size_t first = shown.find_first_not_of(u' ');
    if (first == std::u16string::npos) return;
    const std::size_t last = shown.find_last_not_of(u' ');
    const FaceStyle style{(el.textParams.exFlags & TEXT_EXFLAG_BOLD) != 0,
                          (el.textParams.flags & TEXT_FLAG_ITALIC) != 0};
    const auto width = [&](std::u16string_view text) {
      return MeasureTextWidth(text, el.textWidth, el.font, style) * f_.pixelsPerUnit;
    };
    const int hp = el.justification <= 5 ? 0 : el.justification <= 8 ? 1 : 2;
    const int vp = ((el.justification % 3) + 3) % 3;
    static constexpr double kBaselineBelowOrigin[3] = {1, 0.5, 0};  // top, centre, bottom
    const double left = width(shown) * -hp / 2 + width(std::u16string_view(shown).substr(0, first));
    const std::u16string_view ink = std::u16string_view(shown).substr(first, last - first + 1);
    out_ << "<text xml:space=\"preserve\" x=\"" << SvgNumber(left) << "\" y=\""
         << SvgNumber(el.textHeight * f_.pixelsPerUnit * kBaselineBelowOrigin[vp]) << "\" font-family=\""
         << FamilyAttribute(el.font) << "\" font-size=\""
         << SvgNumber((el.textWidth > 0 ? el.textWidth : el.textHeight) * f_.pixelsPerUnit) << "\" textLength=\""
         << SvgNumber(width(ink)) << "\" lengthAdjust=\"spacingAndGlyphs\"";
    if (style.bold) out_ << " font-weight=\"bold\"";
    if (style.italic) out_ << " font-style=\"italic\"";
    if (el.textParams.flags & TEXT_FLAG_UNDERLINE) out_ << " text-decoration=\"underline\"";
    out_ << " transform=\"translate(" << SvgNumber(f_.X(el.origin.x)) << " " << SvgNumber(f_.Y(el.origin.y))
         << ") rotate(" << SvgNumber(-Angle(el.rotation) * kRadiansToDegrees) << ")\" fill=\""
         << Color(el.color, el.level) << "\">" << Escape(ink) << "</text>\n";
  }

  const DgnModelRefStruct& model_;
  SvgFrame f_;
  SvgOut& out_;
  std::map<UInt32, std::string> families_;
};

// Each part of a stored element: the whole tree when it is decoded, else its
// root alone and then each packed component decoded in turn and dropped, so
// the picture of a large table does not decode it into the model.
void ForEachPart(const detail::StoredTree& stored, const std::function<void(const MSElementDescr&)>& part) {
  const detail::PackedComponents* packed = stored.Packed();
  if (!packed) {
    part(stored.Tree());
    return;
  }
  part(stored.Head());
  packed->ForEachDecoded(part);
}

DRange3d DrawingRange(const DgnModelRefStruct& model) {
  DRange3d range;
  bool any = false;
  const auto extend = [&](const MSElementDescr& part) {
    DRange3d r;
    if (!detail::TreeRange(part, r)) return;
    range = any ? DRange3d{{std::min(range.low.x, r.low.x), std::min(range.low.y, r.low.y), 0},
                           {std::max(range.high.x, r.high.x), std::max(range.high.y, r.high.y), 0}}
                : r;
    any = true;
  };
  for (const auto& [pos, ref] : model.elements)
    if (!ref->deleted) ForEachPart(ref->stored, extend);
  if (!any) range = DRange3d{{0, 0, 0}, {1, 1, 0}};
  for (auto& [name, overlay] : Overlays())
    if (overlay.extend) overlay.extend(range);
  return range;
}

}  // namespace

void RegisterSvgOverlay(const std::string& name, SvgOverlay overlay) {
  Overlays()[name] = std::move(overlay);
}

void SetSvgFontNameProvider(std::function<std::string(UInt32 font)> provider) {
  FontProvider() = std::move(provider);
}

std::string SvgNumber(double value) {
  if (!std::isfinite(value)) return "0.000";
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  return s == "-0.000" ? "0.000" : s;
}

bool RenderModelSvg(SvgSink& sink, const SvgOptions& options) {
  const DgnModelRefStruct& model = detail::Active();
  const DRange3d range = DrawingRange(model);
  const SvgFrame frame{range.low.x, range.high.y, options.pixelsPerUnit, options.margin};
  const double width = (range.high.x - range.low.x) * options.pixelsPerUnit + 2 * options.margin;
  const double height = (range.high.y - range.low.y) * options.pixelsPerUnit + 2 * options.margin;
  SvgOut out(sink);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << SvgNumber(width) << "\" height=\""
      << SvgNumber(height) << "\" viewBox=\"0 0 " << SvgNumber(width) << " " << SvgNumber(height)
      << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"" << options.background << "\"/>\n";
  SvgWriter writer(model, frame, out);
  for (const auto& [pos, ref] : model.elements)
    if (!ref->deleted) ForEachPart(ref->stored, [&](const MSElementDescr& part) { writer.Tree(part); });
  for (auto& [name, overlay] : Overlays())
    if (overlay.draw) out << overlay.draw(frame, options);
  out << "</svg>\n";
  return out.Flush();
}

std::string RenderModelSvg(const SvgOptions& options) {
  StringSink sink;
  RenderModelSvg(sink, options);
  return std::move(sink.text_);
}

}  // namespace plat::cad
