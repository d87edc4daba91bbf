#pragma once
// cairo's calls, the library loaded by name on the first picture or chart: a
// run that draws none (an import of numbers, say) neither loads cairo nor the
// dozen libraries it needs (X, fonts, PNG), which cost a good part of a short
// run's start. Private to the platform.
#include <cairo.h>

namespace plat::xl {

struct CairoLibrary {
  decltype(&cairo_arc) arc;
  decltype(&cairo_close_path) closePath;
  decltype(&cairo_create) create;
  decltype(&cairo_debug_reset_static_data) debugResetStaticData;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_fill) fill;
  decltype(&cairo_fill_preserve) fillPreserve;
  decltype(&cairo_font_extents) fontExtents;
  decltype(&cairo_get_source) getSource;
  decltype(&cairo_image_surface_create_for_data) imageSurfaceCreateForData;
  decltype(&cairo_image_surface_create_from_png_stream) imageSurfaceCreateFromPngStream;
  decltype(&cairo_image_surface_get_height) imageSurfaceGetHeight;
  decltype(&cairo_image_surface_get_width) imageSurfaceGetWidth;
  decltype(&cairo_line_to) lineTo;
  decltype(&cairo_move_to) moveTo;
  decltype(&cairo_paint) paint;
  decltype(&cairo_pattern_set_extend) patternSetExtend;
  decltype(&cairo_rectangle) rectangle;
  decltype(&cairo_scale) scale;
  decltype(&cairo_select_font_face) selectFontFace;
  decltype(&cairo_set_font_size) setFontSize;
  decltype(&cairo_set_line_join) setLineJoin;
  decltype(&cairo_set_line_width) setLineWidth;
  decltype(&cairo_set_operator) setOperator;
  decltype(&cairo_set_source_rgb) setSourceRgb;
  decltype(&cairo_set_source_surface) setSourceSurface;
  decltype(&cairo_show_text) showText;
  decltype(&cairo_status) status;
  decltype(&cairo_stroke) stroke;
  decltype(&cairo_surface_destroy) surfaceDestroy;
  decltype(&cairo_surface_flush) surfaceFlush;
  decltype(&cairo_surface_status) surfaceStatus;
  decltype(&cairo_surface_write_to_png_stream) surfaceWriteToPngStream;
  decltype(&cairo_text_extents) textExtents;
  // fontconfig's, which cairo loads with it: hands back its caches at the end.
  void (*fcFini)();
};

// Loaded once. A missing library is a broken installation: the program stops
// with a message naming it.
const CairoLibrary& Cairo();

}  // namespace plat::xl
