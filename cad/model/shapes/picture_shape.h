#pragma once
// A picture or chart over the table, exported by the add-in as an image file
// and attached to the model as a raster.
#include <cstdint>
#include <string>

#include "cad/model/shapes/grd_shape.h"
#include "platform/cad/rasters.h"

// Office shape types of the exported images (the shape's kind).
inline constexpr std::int32_t kPictureKindChart = 3;
inline constexpr std::int32_t kPictureKindPicture = 13;

class CPictureShape : public CGrdShape {
 public:
  CPictureShape() = default;
  // Keeps the box with top as the DGN y of the top edge; the rotation is not
  // kept.
  CPictureShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                double rotationDegrees, const std::string& path, std::int32_t pictureKind);

  // Attaches the image to the active model (the descriptor is not used): the
  // path relative to the drawing when it can be, shown in every view, placed
  // at the box's lower-left corner in the table's scale. 1 when attached or
  // switched off by ImportObj; 0 when there is nothing to attach or the raster
  // cannot be opened ("ERROR !" in the message centre).
  int OutputToDgn(MSElementDescr* descriptor) override;

  bool IsPictureShape() const override { return true; }
  RasterHandle GetRasterHandle() const override { return rasterHandle; }

  RasterHandle rasterHandle = 0;
  std::string filePath;
  std::int32_t kind = kPictureKindPicture;

 private:
  void MakePathRelativeToDrawing();
  void ShowInAllViews() const;
  void PlaceAtBox() const;
};
