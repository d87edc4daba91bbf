#pragma once
// Raster attachments of the CAD host: picture files attached to the active
// model, each with its rendering, geo-reference and extended information. They
// belong to the model they were attached to, are saved with the design file and
// drawn as frames in the model's SVG picture.
#include <string>

#include "platform/cad/elements.h"

// A raster attachment; 0 is "none". Numbers are never reused while the
// machine runs.
using RasterHandle = Int32;

struct RasterRenderingInfo {
  UInt16 viewFlags = 0;  // bit n: shown in view n
  Int32 displayed = 0;
  Int32 printable = 0;
};

// Placement in resolution units (UORs). An extent of 0 stands for the file's
// own size (one master unit per pixel).
struct RasterGeoReferenceInfo {
  DPoint3d origin;   // lower left corner
  DPoint2d extent;   // width and height
  double rotation = 0;  // degrees, counter-clockwise about the origin
};

// A kind and a text that the attaching application keeps with the raster.
struct RasterExtendedInfo {
  Int32 kind = 0;
  std::string text;
};

// Attaches a picture file to a model (null: the active one). A path without a
// drive is taken relative to the folder of the active design file. The last
// two arguments are the host's display and access options. SUCCESS and the new
// handle; ERROR (handle untouched) for null arguments or a file that does not
// exist.
PLATFORM_API int mdlRaster_fileOpen(RasterHandle* raster, const char* fileName, DgnModelRefP model,
                                    int displayOption, int accessOption);
// Detaches the raster. ERROR for an unknown handle.
PLATFORM_API int mdlRaster_fileClose(RasterHandle raster, int option);
// Lets the host deliver pending raster events; none are pending here.
PLATFORM_API int mdlRaster_eventSynchronize(int option);

// The Get calls answer ERROR for an unknown handle or a null out-parameter and
// leave the out-parameter untouched; the Set calls answer ERROR for an unknown
// handle or null information. The option of the Set calls is the host's redraw
// option; every field is stored.
PLATFORM_API int mdlRaster_renderingInfoGet(RasterHandle raster, RasterRenderingInfo* info);
PLATFORM_API int mdlRaster_renderingInfoSet(RasterHandle raster, const RasterRenderingInfo* info,
                                            int option);
PLATFORM_API int mdlRaster_geoReferenceInfoGet(RasterHandle raster, RasterGeoReferenceInfo* info);
PLATFORM_API int mdlRaster_geoReferenceInfoSet(RasterHandle raster,
                                               const RasterGeoReferenceInfo* info, int option);
PLATFORM_API int mdlRaster_extendedInfoGet(RasterHandle raster, RasterExtendedInfo* info);
PLATFORM_API int mdlRaster_extendedInfoSet(RasterHandle raster, const RasterExtendedInfo* info,
                                           int option);

// The rasters of the active model at the time of the call (a snapshot: closing
// a raster while walking it is safe). Released with mdlRasterContainer_free.
struct RasterContainer;
using RasterContainerP = RasterContainer*;
struct RasterIterator;
using RasterIteratorP = RasterIterator*;
PLATFORM_API int mdlRaster_systemRasterContainerGet(RasterContainerP* container);
PLATFORM_API void mdlRasterContainer_free(RasterContainerP container);
// An iterator over a container; released with mdlRasterIterator_free before
// the container.
PLATFORM_API RasterIteratorP mdlRasterIterator_new(RasterContainerP container);
// The first / next raster, 0 at the end.
PLATFORM_API RasterHandle mdlRasterIterator_getFirst(RasterIteratorP iterator);
PLATFORM_API RasterHandle mdlRasterIterator_getNext(RasterIteratorP iterator);
PLATFORM_API void mdlRasterIterator_free(RasterIteratorP iterator);

namespace plat::cad {
struct RasterState {
  RasterHandle handle = 0;
  std::string fileName;  // as attached
  std::string fullPath;  // Windows path it resolved to
  UInt32 pixelWidth = 0, pixelHeight = 0;  // 0 when the format is not known
  RasterRenderingInfo rendering;
  RasterGeoReferenceInfo geo;
  RasterExtendedInfo extended;
};
// The rasters attached to the active model, in handle order.
PLATFORM_API std::vector<RasterState> AttachedRasters();
}  // namespace plat::cad
