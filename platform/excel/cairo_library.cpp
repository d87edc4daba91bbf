#include "platform/excel/cairo_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace plat::xl {
namespace {

constexpr const char* kCairoSoname = "libcairo.so.2";
constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

template <class Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool BindCairo(void* cairo, CairoLibrary& calls) {
  return Bind(cairo, "cairo_arc", calls.arc) &&
         Bind(cairo, "cairo_close_path", calls.closePath) &&
         Bind(cairo, "cairo_create", calls.create) &&
         Bind(cairo, "cairo_debug_reset_static_data", calls.debugResetStaticData) &&
         Bind(cairo, "cairo_destroy", calls.destroy) &&
         Bind(cairo, "cairo_fill", calls.fill) &&
         Bind(cairo, "cairo_fill_preserve", calls.fillPreserve) &&
         Bind(cairo, "cairo_font_extents", calls.fontExtents) &&
         Bind(cairo, "cairo_get_source", calls.getSource) &&
         Bind(cairo, "cairo_image_surface_create_for_data", calls.imageSurfaceCreateForData) &&
         Bind(cairo, "cairo_image_surface_create_from_png_stream", calls.imageSurfaceCreateFromPngStream) &&
         Bind(cairo, "cairo_image_surface_get_height", calls.imageSurfaceGetHeight) &&
         Bind(cairo, "cairo_image_surface_get_width", calls.imageSurfaceGetWidth) &&
         Bind(cairo, "cairo_line_to", calls.lineTo) &&
         Bind(cairo, "cairo_move_to", calls.moveTo) &&
         Bind(cairo, "cairo_paint", calls.paint) &&
         Bind(cairo, "cairo_pattern_set_extend", calls.patternSetExtend) &&
         Bind(cairo, "cairo_rectangle", calls.rectangle) &&
         Bind(cairo, "cairo_scale", calls.scale) &&
         Bind(cairo, "cairo_select_font_face", calls.selectFontFace) &&
         Bind(cairo, "cairo_set_font_size", calls.setFontSize) &&
         Bind(cairo, "cairo_set_line_join", calls.setLineJoin) &&
         Bind(cairo, "cairo_set_line_width", calls.setLineWidth) &&
         Bind(cairo, "cairo_set_operator", calls.setOperator) &&
         Bind(cairo, "cairo_set_source_rgb", calls.setSourceRgb) &&
         Bind(cairo, "cairo_set_source_surface", calls.setSourceSurface) &&
         Bind(cairo, "cairo_show_text", calls.showText) &&
         Bind(cairo, "cairo_status", calls.status) &&
         Bind(cairo, "cairo_stroke", calls.stroke) &&
         Bind(cairo, "cairo_surface_destroy", calls.surfaceDestroy) &&
         Bind(cairo, "cairo_surface_flush", calls.surfaceFlush) &&
         Bind(cairo, "cairo_surface_status", calls.surfaceStatus) &&
         Bind(cairo, "cairo_surface_write_to_png_stream", calls.surfaceWriteToPngStream) &&
         Bind(cairo, "cairo_text_extents", calls.textExtents);
}

[[noreturn]] void Missing(const char* soname) {
  std::fprintf(stderr, "gridora platform: cannot load %s: %s\n", soname, dlerror());
  std::abort();
}

CairoLibrary Load() {
  CairoLibrary calls{};
  // Kept loaded to the end of the program, as a linked library would be.
  void* cairo = dlopen(kCairoSoname, RTLD_NOW | RTLD_LOCAL);
  if (!cairo || !BindCairo(cairo, calls)) Missing(kCairoSoname);
  void* fontconfig = dlopen(kFontconfigSoname, RTLD_NOW | RTLD_LOCAL);
  if (!fontconfig || !Bind(fontconfig, "FcFini", calls.fcFini)) Missing(kFontconfigSoname);
  return calls;
}

}  // namespace

const CairoLibrary& Cairo() {
  static const CairoLibrary calls = Load();
  return calls;
}

}  // namespace plat::xl
