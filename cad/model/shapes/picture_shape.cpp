/*
 * Attaches an exported picture or chart image to the active model as a raster, placed over the
 * spreadsheet box. OutputToDgn first checks the import switch for the kind, the path, the box size
 * and that the file exists. It then rewrites the path relative to the design file, opens the
 * raster and keeps its handle in rasterHandle. ShowInAllViews and PlaceAtBox then adjust that
 * raster's rendering and geo-reference. The descriptor is never written, so the raster is not
 * among the cell's elements.
 */
#include "cad/model/shapes/picture_shape.h"

#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/design_file.h"
#include "platform/cad/output.h"
#include "platform/cad/units.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"

namespace {

// The attachment's display and access options as the table places pictures.
constexpr int kRasterDisplayOption = 1;
constexpr int kRasterAccessOption = 1;
constexpr int kRasterRedraw = 1;
// Bits 0 to 7 of the rendering flags: shown in every view.
constexpr UInt16 kAllViews = 0xFF;
constexpr int kDesignFileNameChars = 1024;

// Returns an empty string when the active model's file name cannot be read;
// MakePathRelativeToDrawing then leaves the path as it is.
std::string DesignFileFullName() {
  MSWChar name[kDesignFileNameChars] = {};
  if (mdlModelRef_getFileName(mdlModelRef_getActive(), name, kDesignFileNameChars) != SUCCESS)
    return {};
  return plat::Utf16ToUtf8(name);
}

double ToActiveModelUors(double masterUnits) {
  double uors = 0;
  mdlCnv_masterUnitsToUors(&uors, masterUnits, mdlModelRef_getActive());
  return uors;
}

}  // namespace

// The box top is negated so that it holds the DGN y of the top edge; PlaceAtBox later takes the
// bottom edge as top - height.
CPictureShape::CPictureShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                             double /*rotationDegrees*/, const std::string& path,
                             std::int32_t pictureKind)
    : filePath(path), kind(pictureKind) {
  this->left = boxLeft;
  this->top = -boxTop;
  this->width = boxWidth;
  this->height = boxHeight;
}

int CPictureShape::OutputToDgn(MSElementDescr* /*descriptor*/) {
  // A kind that is neither picture nor chart passes both import checks and is still attached.
  if (kind == kPictureKindPicture && !shape_output::Imports(kImportPictures)) return 1;
  if (kind == kPictureKindChart && !shape_output::Imports(kImportCharts)) return 1;
  if (filePath.empty() || CUtiFunc::IsEqual(width, 0.0) || CUtiFunc::IsEqual(height, 0.0) ||
      !PathFileExists(filePath.c_str()))
    return 0;
  // The open below uses the rewritten filePath, so this step has to come first.
  MakePathRelativeToDrawing();
  if (mdlRaster_fileOpen(&rasterHandle, filePath.c_str(), mdlModelRef_getActive(),
                         kRasterDisplayOption, kRasterAccessOption) != SUCCESS) {
    mdlOutput_messageCenter(OutputMessagePriority_Info, "ERROR !", "", true);
    return 0;
  }
  mdlOutput_messageCenter(OutputMessagePriority_Info, "Raster attached", "", false);
  ShowInAllViews();
  PlaceAtBox();
  return 1;
}

void CPictureShape::MakePathRelativeToDrawing() {
  const std::string drawing = DesignFileFullName();
  char relative[MAX_PATH] = {};
  // When PathRelativePathTo fails, filePath keeps its original form.
  if (!drawing.empty() && PathRelativePathTo(relative, drawing.c_str(), FILE_ATTRIBUTE_NORMAL,
                                             filePath.c_str(), FILE_ATTRIBUTE_NORMAL))
    filePath = relative;
}

void CPictureShape::ShowInAllViews() const {
  RasterRenderingInfo rendering;
  if (mdlRaster_renderingInfoGet(rasterHandle, &rendering) != SUCCESS) return;
  // The bits are ORed in, so view flags that are already set stay set.
  rendering.viewFlags |= kAllViews;
  rendering.displayed = 1;
  rendering.printable = 1;
  mdlRaster_renderingInfoSet(rasterHandle, &rendering, kRasterRedraw);
}

// The lower-left corner of the box (top is already the DGN y of the top
// edge), in the table's scale; the image keeps its own size.
void CPictureShape::PlaceAtBox() const {
  RasterGeoReferenceInfo geo;
  if (mdlRaster_geoReferenceInfoGet(rasterHandle, &geo) != SUCCESS) return;
  const GridoraSetup& setup = CurrentSetupOrReset();
  geo.origin.x = ToActiveModelUors(setup.GetScaleFactor() * left * setup.scale.x);
  // Example: top -10 and height 4 give an origin y of -14 before scaling, which is the box's
  // bottom edge.
  geo.origin.y = ToActiveModelUors(setup.GetScaleFactor() * (top - height) * setup.scale.y);
  geo.extent.x = ToActiveModelUors(0);
  geo.extent.y = ToActiveModelUors(0);
  mdlRaster_geoReferenceInfoSet(rasterHandle, &geo, kRasterRedraw);
}
