/*
 * Builds text and text-node elements and works out their outlines. A line's width comes from the
 * font's advances for its family and style when any are found, otherwise from an estimate where
 * listed narrow characters count half a character width. The justification code is split into
 * horizontal and vertical parts that place a box around the origin; the box is rotated into place
 * for extractShape. Nodes lay each line out inside the block's box and store the lines as TEXT_ELM
 * components; a node's outline is the bounding box of those components in the node's own rotated
 * frame.
 */
#include "platform/cad/text.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/design_model.h"
#include "platform/cad/fonts.h"
#include "platform/cad/glyph_advances.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"

namespace {

using plat::cad::detail::Rotate;
using plat::cad::detail::RotateInverse;

constexpr double kNarrowFactor = 0.5;
constexpr std::u16string_view kNarrow = u" !'(),.:;I[]fijlt|";
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kFirstPrintable = 0x20;

struct Box {
  double x0, y0, x1, y1;
};

// Codes up to 5 give 0 (origin at the left edge), 6 to 8 give 1 (centred), higher ones 2 (origin
// at the right edge).
int HorizontalPart(Int32 just) { return just <= 5 ? 0 : just <= 8 ? 1 : 2; }
// Made non-negative: -1 gives 2. Part 0 puts the origin on the box's top edge, 1 in the middle, 2
// on the bottom.
int VerticalPart(Int32 just) { return ((just % 3) + 3) % 3; }

// The box of a text block W wide and H tall relative to its justification point.
Box JustifiedBox(double width, double height, Int32 just) {
  // Width 10, code 7: horizontal part 1 gives x0 = -5 and vertical part 1 gives -h/2 to h/2, a box
  // centred on the origin.
  const double x0 = -width * HorizontalPart(just) / 2;
  switch (VerticalPart(just)) {
    case 0: return {x0, -height, x0 + width, 0};
    case 1: return {x0, -height / 2, x0 + width, height / 2};
    default: return {x0, 0, x0 + width, height};
  }
}

DPoint3d Place(const DPoint3d& origin, const RotMatrix& rotation, double x, double y) {
  const DPoint3d v = Rotate(rotation, {x, y, 0});
  return {origin.x + v.x, origin.y + v.y, origin.z + v.z};
}

// A closed outline: the fifth point repeats the first.
void ShapeOf(const Box& b, const DPoint3d& origin, const RotMatrix& rotation, DPoint3d shape[5]) {
  shape[0] = Place(origin, rotation, b.x0, b.y0);
  shape[1] = Place(origin, rotation, b.x1, b.y0);
  shape[2] = Place(origin, rotation, b.x1, b.y1);
  shape[3] = Place(origin, rotation, b.x0, b.y1);
  shape[4] = shape[0];
}

bool ValidSize(const TextSizeParam* size) {
  // Only tile-size mode is accepted; infinite, NaN, zero or negative sizes are refused.
  return size && size->mode == TXT_BY_TILE_SIZE && std::isfinite(size->size.x) &&
         std::isfinite(size->size.y) && size->size.x > 0 && size->size.y > 0;
}

// Without params only the font is taken from the active parameters; the justification always comes
// from textParams.
MSElement NewText(int type, const MSElement* templ, const DPoint3d& origin,
                  const RotMatrix* rotation, const TextSizeParam& size,
                  const TextParamWide* params) {
  MSElement el;
  el.type = type;
  plat::cad::detail::ApplyCreationSymbology(el, templ);
  el.origin = origin;
  if (rotation) el.rotation = *rotation;
  el.textWidth = size.size.x;
  el.textHeight = size.size.y;
  if (params) {
    el.textParams = *params;
  } else {
    mdlParams_getActive(&el.textParams.font, ACTIVEPARAM_FONT);
  }
  el.font = UInt32(el.textParams.font);
  el.justification = el.textParams.just;
  return el;
}

plat::cad::FaceStyle FaceStyleOf(const TextParamWide& params) {
  return {(params.exFlags & TEXT_EXFLAG_BOLD) != 0, (params.flags & TEXT_FLAG_ITALIC) != 0};
}

double LinePitch(const MSElement& node) {
  // Negative line spacing counts as 0, so lines never overlap: height 2 with spacing -1 gives a
  // pitch of 2.
  return node.textHeight + std::max(0.0, node.textParams.lineSpacing);
}

}  // namespace

namespace plat::cad {

double MeasureTextWidth(std::u16string_view text, double charWidth) {
  double units = 0;
  for (char16_t c : text) {
    // Byte order marks and control characters take no width.
    if (c == kByteOrderMark || c < kFirstPrintable) continue;
    // The low half of a surrogate pair belongs to the character before it.
    if (c >= 0xDC00 && c <= 0xDFFF) continue;
    // For "Hi!" with charWidth 3: H is 1, i and ! are 0.5 each, so 2 units give 6.
    units += kNarrow.find(c) != std::u16string_view::npos ? kNarrowFactor : 1.0;
  }
  return units * charWidth;
}

double MeasureTextWidth(std::u16string_view text, double charWidth, UInt32 font, FaceStyle style) {
  const std::string_view family = TrueTypeFontName(font);
  // A font with no family name, or no advances for the text, falls back to the estimate.
  if (!family.empty()) {
    if (const std::optional<double> ems = TextAdvanceEms(family, style, text)) return *ems * charWidth;
  }
  return MeasureTextWidth(text, charWidth);
}

double MeasureTextWidth(const MSElement& text) {
  return MeasureTextWidth(text.text, text.textWidth, text.font, FaceStyleOf(text.textParams));
}

namespace detail {

void TextCorners(const MSElement& text, DPoint3d corners[4]) {
  const double width = MeasureTextWidth(text);
  const Box b = JustifiedBox(width, text.textHeight, text.justification);
  DPoint3d shape[5];
  ShapeOf(b, text.origin, text.rotation, shape);
  std::copy_n(shape, 4, corners);
}

}  // namespace detail
}  // namespace plat::cad

int mdlText_createWide(MSElement* out, const MSElement* templ, const MSWChar* text,
                       const DPoint3d* origin, const RotMatrix* rotation,
                       const TextSizeParam* size, const TextParamWide* params, DgnModelRefP) {
  // An empty string is refused as well as null arguments.
  if (!out || !text || !*text || !origin || !ValidSize(size)) return ERROR;
  MSElement el = NewText(TEXT_ELM, templ, *origin, rotation, *size, params);
  el.text = text;
  *out = std::move(el);
  return SUCCESS;
}

int mdlText_extractShape(DPoint3d shape[5], DPoint3d* userOrigin, const MSElement* text,
                         BoolInt, int) {
  if (!shape || !text || text->type != TEXT_ELM) return ERROR;
  DPoint3d corners[4];
  plat::cad::detail::TextCorners(*text, corners);
  std::copy_n(corners, 4, shape);
  shape[4] = corners[0];
  if (userOrigin) *userOrigin = text->origin;
  return SUCCESS;
}

int mdlText_extractStringWide(MSWChar* buffer, int maxChars, const MSElement* text) {
  if (!buffer || maxChars <= 0 || !text || text->type != TEXT_ELM) return ERROR;
  // At most maxChars - 1 units, as Utf16PrefixLength allows, which leaves room for the terminator.
  const std::size_t n = plat::Utf16PrefixLength(text->text, std::size_t(maxChars - 1));
  std::copy_n(text->text.data(), n, buffer);
  buffer[n] = 0;
  return SUCCESS;
}

int mdlTextNode_createWithStringsWide(MSElementDescr** out, const MSElement* templ,
                                      const MSWChar* const* lines, int count,
                                      const DPoint3d* origin, const RotMatrix* rotation,
                                      const TextSizeParam* size, const TextParamWide* params,
                                      DgnModelRefP) {
  if (!out || !lines || count < 1 || !origin || !ValidSize(size)) return ERROR;
  // A single null line refuses the whole call before anything is built.
  for (int i = 0; i < count; ++i)
    if (!lines[i]) return ERROR;
  const MSElement node = NewText(TEXT_NODE_ELM, templ, *origin, rotation, *size, params);
  std::vector<double> widths;
  for (int i = 0; i < count; ++i)
    widths.push_back(plat::cad::MeasureTextWidth(lines[i], node.textWidth, node.font,
                                                 FaceStyleOf(node.textParams)));
  // count is at least 1, so the list is never empty.
  const double blockWidth = *std::max_element(widths.begin(), widths.end());
  const double pitch = LinePitch(node);
  // Lines plus the gaps between them: 3 lines of height 2 with pitch 3 give 6 + 2 * 1 = 8.
  const double blockHeight = count * node.textHeight + (count - 1) * (pitch - node.textHeight);
  const Box block = JustifiedBox(blockWidth, blockHeight, node.justification);
  const int hp = HorizontalPart(node.justification);
  auto descr = std::make_unique<MSElementDescr>();
  descr->el = node;
  for (int i = 0; i < count; ++i) {
    // Line i's top edge, counted down from the block's top in node coordinates.
    const double top = block.y1 - i * pitch;
    const double left = block.x0 + hp * (blockWidth - widths[std::size_t(i)]) / 2;
    const Box line = JustifiedBox(widths[std::size_t(i)], node.textHeight, node.justification);
    MSElement text = node;
    text.type = TEXT_ELM;
    text.text = lines[i];
    // Subtracting the line's own box offsets puts its justified box at left and top, then the
    // node's rotation carries it into place.
    text.origin = Place(node.origin, node.rotation, left - line.x0, top - line.y1);
    // Appended by element, so the node keeps its line as a compact record (a
    // formatted table makes one or two per wrapped or multi-run cell).
    if (mdlElmdscr_appendElement(descr.get(), &text) != SUCCESS) return ERROR;
  }
  *out = descr.release();
  return SUCCESS;
}

int mdlTextNode_extractShape(DPoint3d shape[5], DPoint3d* userOrigin, const MSElementDescr* node,
                             int) {
  if (!shape || !node || node->el.type != TEXT_NODE_ELM) return ERROR;
  const MSElement& header = node->el;
  // Starts from the first corner seen; with no TEXT_ELM components the outline collapses to the
  // origin.
  Box box{0, 0, 0, 0};
  bool any = false;
  const auto extend = [&](const MSElement& component) {
    if (component.type != TEXT_ELM) return;
    DPoint3d corners[4];
    plat::cad::detail::TextCorners(component, corners);
    for (const DPoint3d& c : corners) {
      // Corners are taken into the node's unrotated frame so that the box is axis-aligned there;
      // ShapeOf rotates it back.
      const DPoint3d local = RotateInverse(
          header.rotation, {c.x - header.origin.x, c.y - header.origin.y, c.z - header.origin.z});
      box = any ? Box{std::min(box.x0, local.x), std::min(box.y0, local.y),
                      std::max(box.x1, local.x), std::max(box.y1, local.y)}
                : Box{local.x, local.y, local.x, local.y};
      any = true;
    }
  };
  // Both callbacks given to ForEachElement apply the same measurement to the component's element.
  node->components.ForEachElement([&](const MSElementDescr& component) { extend(component.el); },
                                  extend);
  ShapeOf(box, header.origin, header.rotation, shape);
  if (userOrigin) *userOrigin = header.origin;
  return SUCCESS;
}
