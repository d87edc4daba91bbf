#pragma once
// Texts and text nodes.
//
// Text metric (the range shapes and every line break that other code computes
// from them follow it):
//   - a text in a TrueType font advances by its glyphs' advances in ems
//     (glyph_advances.h: the font's own file, bold and italic faces where the
//     text is bold or italic) times the text width, so the text width is the
//     em size times the width factor;
//   - a text in another font (resource, SHX), or in a TrueType font the machine
//     has no file for at all, follows a fixed metric: every character advances
//     by the text width, except
//   - the narrow characters  space ! ' ( ) , . : ; I [ ] f i j l t |  which
//     advance by half the text width, and
//   - U+FEFF and control characters (below U+0020), which take no room;
//   - a text's box is its advance wide and its text height tall (no descent);
//   - the lines of a node are the text height tall and the node's line
//     spacing (byte 48 of the parameter block) apart, so a node of n lines is
//     n x height + (n - 1) x spacing tall and as wide as its widest line.
// The justification (TXTJUST_*) says which point of the box is the origin.
// Range shapes are five points: lower left, lower right, upper right, upper
// left, lower left again, in the text's rotation.
#include <string_view>

#include "platform/cad/element_descr.h"
#include "platform/cad/glyph_advances.h"

// Creates a text element of `text` (UTF-16, not empty) with its origin at the
// justification point given by params->just. ERROR for an empty text, a size
// that is not positive, or an unsupported size mode.
PLATFORM_API int mdlText_createWide(MSElement* out, const MSElement* templ, const MSWChar* text,
                                    const DPoint3d* origin, const RotMatrix* rotation,
                                    const TextSizeParam* size, const TextParamWide* params,
                                    DgnModelRefP model);
// The text's range shape; userOrigin (may be null) receives its origin. The
// view number is accepted for compatibility and not used.
PLATFORM_API int mdlText_extractShape(DPoint3d shape[5], DPoint3d* userOrigin,
                                      const MSElement* text, BoolInt useUserOrigin, int view);
// The text of a text element, cut to maxChars - 1 units (never between the
// halves of a surrogate pair) and terminated.
PLATFORM_API int mdlText_extractStringWide(MSWChar* buffer, int maxChars, const MSElement* text);

// Creates a text node of `count` lines (1 or more) as a new descriptor: the
// node header followed by one text element per line, placed by the metric
// above with the node's justification at `origin`.
PLATFORM_API int mdlTextNode_createWithStringsWide(MSElementDescr** out, const MSElement* templ,
                                                   const MSWChar* const* lines, int count,
                                                   const DPoint3d* origin,
                                                   const RotMatrix* rotation,
                                                   const TextSizeParam* size,
                                                   const TextParamWide* params,
                                                   DgnModelRefP model);
// The range shape of a node: the box, in the node's rotation, around all its
// text components (however they were placed).
PLATFORM_API int mdlTextNode_extractShape(DPoint3d shape[5], DPoint3d* userOrigin,
                                          const MSElementDescr* node, int view);

namespace plat::cad {
// Width of one line of text by the fixed metric above, for characters `charWidth` wide.
PLATFORM_API double MeasureTextWidth(std::u16string_view text, double charWidth);
// Width of one line of text in font number `font` with the style, by the metric above.
PLATFORM_API double MeasureTextWidth(std::u16string_view text, double charWidth, UInt32 font,
                                     FaceStyle style);
// Width of a text element's text in its own font, style and width.
PLATFORM_API double MeasureTextWidth(const MSElement& text);
}  // namespace plat::cad
