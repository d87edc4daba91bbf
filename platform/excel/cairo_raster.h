#pragma once
// A cairo surface and context over a Raster's own pixels (inside the platform
// only): drawing through the context changes the raster.
#include "platform/excel/cairo_library.h"

#include "platform/excel/raster_image.h"

namespace plat::xl {

class CairoRaster {
 public:
  explicit CairoRaster(Raster& raster) : CairoRaster(raster.pixels.data(), raster.width, raster.height) {}
  // A raster to read from (a source pattern, an encoder): never drawn into.
  explicit CairoRaster(const Raster& raster)
      : CairoRaster(const_cast<std::uint32_t*>(raster.pixels.data()), raster.width, raster.height) {}
  ~CairoRaster() {
    Cairo().destroy(context_);
    Cairo().surfaceFlush(surface_);
    Cairo().surfaceDestroy(surface_);
  }
  CairoRaster(const CairoRaster&) = delete;
  CairoRaster& operator=(const CairoRaster&) = delete;

  bool Ok() const { return Cairo().status(context_) == CAIRO_STATUS_SUCCESS; }
  cairo_surface_t* Surface() const { return surface_; }
  cairo_t* Context() const { return context_; }

 private:
  CairoRaster(std::uint32_t* pixels, int width, int height)
      : surface_(Cairo().imageSurfaceCreateForData(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                     width, height, width * static_cast<int>(sizeof(std::uint32_t)))),
        context_(Cairo().create(surface_)) {}

  cairo_surface_t* surface_;
  cairo_t* context_;
};

}  // namespace plat::xl
