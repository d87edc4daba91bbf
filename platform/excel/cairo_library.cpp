/*
 * Loads the cairo and fontconfig shared libraries at run time and fills one CairoLibrary table
 * with pointers to their functions. The table is built on the first call to Cairo() and shared
 * from then on. A missing library or symbol ends the program with a message on standard error, so
 * a partly bound table is never handed out. Callers can therefore use every pointer without
 * checking it for null.
 */
#include "platform/excel/cairo_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/loaded_library.h"

namespace plat::xl {
namespace {

// These exact file names go to dlopen, which looks them up through the dynamic linker's usual
// search path.
constexpr const char* kCairoSoname = "libcairo.so.2";
constexpr const char* kFontconfigSoname = "libfontconfig.so.1";

bool BindCairo(void* cairo, CairoLibrary& calls) {
  // The && chain stops at the first symbol that cannot be bound and leaves the later pointers
  // unset. Load then aborts, so that table is never used.
  return BindSymbol(cairo, "cairo_arc", calls.arc) &&
         BindSymbol(cairo, "cairo_close_path", calls.closePath) &&
         BindSymbol(cairo, "cairo_create", calls.create) &&
         BindSymbol(cairo, "cairo_debug_reset_static_data", calls.debugResetStaticData) &&
         BindSymbol(cairo, "cairo_destroy", calls.destroy) &&
         BindSymbol(cairo, "cairo_fill", calls.fill) &&
         BindSymbol(cairo, "cairo_fill_preserve", calls.fillPreserve) &&
         BindSymbol(cairo, "cairo_font_extents", calls.fontExtents) &&
         BindSymbol(cairo, "cairo_get_source", calls.getSource) &&
         BindSymbol(cairo, "cairo_image_surface_create_for_data", calls.imageSurfaceCreateForData) &&
         BindSymbol(cairo, "cairo_image_surface_create_from_png_stream", calls.imageSurfaceCreateFromPngStream) &&
         BindSymbol(cairo, "cairo_image_surface_get_height", calls.imageSurfaceGetHeight) &&
         BindSymbol(cairo, "cairo_image_surface_get_width", calls.imageSurfaceGetWidth) &&
         BindSymbol(cairo, "cairo_line_to", calls.lineTo) &&
         BindSymbol(cairo, "cairo_move_to", calls.moveTo) &&
         BindSymbol(cairo, "cairo_paint", calls.paint) &&
         BindSymbol(cairo, "cairo_pattern_set_extend", calls.patternSetExtend) &&
         BindSymbol(cairo, "cairo_rectangle", calls.rectangle) &&
         BindSymbol(cairo, "cairo_scale", calls.scale) &&
         BindSymbol(cairo, "cairo_select_font_face", calls.selectFontFace) &&
         BindSymbol(cairo, "cairo_set_font_size", calls.setFontSize) &&
         BindSymbol(cairo, "cairo_set_line_join", calls.setLineJoin) &&
         BindSymbol(cairo, "cairo_set_line_width", calls.setLineWidth) &&
         BindSymbol(cairo, "cairo_set_operator", calls.setOperator) &&
         BindSymbol(cairo, "cairo_set_source_rgb", calls.setSourceRgb) &&
         BindSymbol(cairo, "cairo_set_source_surface", calls.setSourceSurface) &&
         BindSymbol(cairo, "cairo_show_text", calls.showText) &&
         BindSymbol(cairo, "cairo_status", calls.status) &&
         BindSymbol(cairo, "cairo_stroke", calls.stroke) &&
         BindSymbol(cairo, "cairo_surface_destroy", calls.surfaceDestroy) &&
         BindSymbol(cairo, "cairo_surface_flush", calls.surfaceFlush) &&
         BindSymbol(cairo, "cairo_surface_status", calls.surfaceStatus) &&
         BindSymbol(cairo, "cairo_surface_write_to_png_stream", calls.surfaceWriteToPngStream) &&
         BindSymbol(cairo, "cairo_text_extents", calls.textExtents);
}

[[noreturn]] void Missing(const char* soname) {
  // dlerror describes the most recent dlopen or dlsym failure, so no other dl call may come
  // between that failure and this line.
  std::fprintf(stderr, "gridora platform: cannot load %s: %s\n", soname, dlerror());
  std::abort();
}

CairoLibrary Load() {
  CairoLibrary calls{};
  // Kept loaded to the end of the program, as a linked library would be.
  void* cairo = dlopen(kCairoSoname, RTLD_NOW | RTLD_LOCAL);
  // Either case, no library or any unbound cairo symbol, aborts the program.
  if (!cairo || !BindCairo(cairo, calls)) Missing(kCairoSoname);
  // RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than at a
  // later call. RTLD_LOCAL keeps its symbols out of global lookup, leaving the bound pointers as
  // the only way to reach them.
  void* fontconfig = dlopen(kFontconfigSoname, RTLD_NOW | RTLD_LOCAL);
  // FcFini is the only function taken from fontconfig.
  if (!fontconfig || !BindSymbol(fontconfig, "FcFini", calls.fcFini)) Missing(kFontconfigSoname);
  return calls;
}

}  // namespace

const CairoLibrary& Cairo() {
  // A function-local static is initialized exactly once. Concurrent first callers wait for Load to
  // finish, and the table lives until the program ends.
  static const CairoLibrary calls = Load();
  return calls;
}

}  // namespace plat::xl
