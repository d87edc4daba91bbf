#pragma once
// A picture shape for placement tests: it attaches a file as a raster with
// its lower left corner at (dx, dy) UORs from the table origin, as the
// picture output leaves it, and counts its drawing calls.
#include <string>
#include <utility>

#include "cad/model/shapes/grd_shape.h"
#include "platform/cad/rasters.h"

namespace gridora::testing {

class FakePicture : public CGrdShape {
 public:
  FakePicture(std::string path, double dx, double dy) : path_(std::move(path)), dx_(dx), dy_(dy) {
    width = 30;
    height = 15;
  }
  int OutputToDgn(MSElementDescr*) override {
    ++calls;
    if (mdlRaster_fileOpen(&raster_, path_.c_str(), nullptr, 1, 1) != SUCCESS) return 0;
    RasterGeoReferenceInfo geo;
    mdlRaster_geoReferenceInfoGet(raster_, &geo);
    geo.origin = {dx_, dy_, 0};
    mdlRaster_geoReferenceInfoSet(raster_, &geo, 1);
    return 1;
  }
  bool IsPictureShape() const override { return true; }
  RasterHandle GetRasterHandle() const override { return raster_; }
  int calls = 0;

 private:
  std::string path_;
  double dx_, dy_;
  RasterHandle raster_ = 0;
};

}  // namespace gridora::testing
