#pragma once
// A picture of the active model as SVG, for tests and for looking at a drawing.
// Drawing coordinates (y up) are flipped for SVG; numbers are written with a
// fixed number of decimals, so the same model always gives the same text.
// The drawing is drawn as it plots on paper: white paper, the colour that
// shows white on the host's black screen drawn black, black drawn white.
// Texts are placed by their own measure (each one's left end and baseline
// worked out) and drawn at their width's size, so every viewer draws them alike.
#include <functional>
#include <string>
#include <string_view>

#include "platform/cad/elements.h"
#include "platform/core/export.h"

namespace plat::cad {

struct SvgOptions {
  double pixelsPerUnit = 4;   // scale from master units
  double margin = 10;         // pixels around the drawing
  std::string background = "#ffffff";  // the paper
  // Attached raster files drawn in their frames (as data URIs); otherwise
  // only the frames are drawn.
  bool embedRasters = false;
};

// Maps drawing coordinates to SVG pixels; given to overlays.
struct SvgFrame {
  double minX = 0, maxY = 0, pixelsPerUnit = 1, margin = 0;
  double X(double x) const { return margin + (x - minX) * pixelsPerUnit; }
  double Y(double y) const { return margin + (maxY - y) * pixelsPerUnit; }
};

// An overlay adds SVG markup after the elements (the rasters part draws its
// raster frames so); `extend` lets it widen the drawing's range beforehand.
struct SvgOverlay {
  std::function<void(DRange3d& range)> extend;
  std::function<std::string(const SvgFrame& frame, const SvgOptions& options)> draw;
};
PLATFORM_API void RegisterSvgOverlay(const std::string& name, SvgOverlay overlay);

// Font name for a font number (the fonts part registers it); "font N" by default.
// A text's font-family names it first, then its metric-compatible family and a
// generic family (font_substitutes.h).
PLATFORM_API void SetSvgFontNameProvider(std::function<std::string(UInt32 font)> provider);

// Fixed formatting of one number as the SVG uses it (three decimals, no -0).
PLATFORM_API std::string SvgNumber(double value);

// Where a picture goes, piece by piece in document order.
class PLATFORM_API SvgSink {
 public:
  virtual ~SvgSink() = default;
  // False when the text could not be taken: the picture stops there.
  virtual bool Write(std::string_view text) = 0;
};

// Streams the picture to the sink element by element, so a large drawing's
// picture is never held whole. False when the sink refused a piece.
PLATFORM_API bool RenderModelSvg(SvgSink& sink, const SvgOptions& options = {});
// The whole picture as one text (tests, small drawings).
PLATFORM_API std::string RenderModelSvg(const SvgOptions& options = {});

}  // namespace plat::cad
