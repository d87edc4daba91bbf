/*
 * Places a built table cell into the active model and attaches the table's pictures to it.
 * PlaceTable transforms the cell by the setup's rotation, scale and origin, displays it and adds
 * it, then reads the added element back for its ID. Each picture shape that outputs a raster is
 * tagged with that ID and a running counter, and is moved and scaled to match the table.
 * CursorTransform is a lighter placement that uses only the overall scale factor.
 */
#include "cad/output/table_placement.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "cad/model/table/gridora.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/util/uti_func.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/cad/output.h"
#include "platform/cad/rasters.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/transform.h"
#include "platform/cad/units.h"

namespace {

// Raster options: write the extended information back, and the fields of
// the geo-reference that the move changes.
constexpr int kExtendedInfoWriteOption = 1;
constexpr int kGeoReferenceFieldMask = 14;
constexpr char kAddFailedText[] = "The table could not be added to the model.";

double ToUors(double masterUnits) {
  double uors = 0;
  mdlCnv_masterUnitsToUors(&uors, masterUnits, nullptr);
  return uors;
}

// Rotation, scale by (S x scale x, S x scale y, scale z), then the origin.
Transform PlacementTransform(const GridoraSetup& setup, const DPoint3d& origin) {
  // Rotation, then scaling, then translation; e.g. S 2 and scale.x 1.5 give an x factor of 3,
  // while z takes scale.z without S.
  const double s = setup.GetScaleFactor();
  Transform transform;
  mdlTMatrix_fromRMatrix(&transform, &setup.rotation);
  mdlTMatrix_scale(&transform, &transform, s * setup.scale.x, s * setup.scale.y, setup.scale.z);
  mdlTMatrix_setTranslation(&transform, &origin);
  return transform;
}

void TagRaster(RasterHandle raster, ElementID tableId) {
  RasterExtendedInfo info;
  if (mdlRaster_extendedInfoGet(raster, &info) != SUCCESS) return;
  info.kind = kRasterKindTablePicture;
  // PictureTagCounter is advanced after each tag, so the pictures of one table get distinct
  // numbers.
  info.text = CZQUtiMStation::FormatPictureTag(tableId, PictureTagCounter++);
  mdlRaster_extendedInfoSet(raster, &info, kExtendedInfoWriteOption);
}

// Moves the picture from table coordinates to the placed table: scaled,
// and turned about the table origin with the table whenever it is rotated.
void MoveRaster(RasterHandle raster, const CGrdShape& picture, const GridoraSetup& setup,
                const DPoint3d& origin) {
  RasterGeoReferenceInfo geo;
  if (mdlRaster_geoReferenceInfoGet(raster, &geo) != SUCCESS) return;
  const double s = setup.GetScaleFactor();
  // The table origin is converted to UORs; the raster's current origin is read as already in UORs.
  const double ox = ToUors(origin.x), oy = ToUors(origin.y);
  const double dx = geo.origin.x, dy = geo.origin.y;
  geo.extent.x = ToUors(s * picture.width * setup.scale.x);
  geo.extent.y = ToUors(s * picture.height * setup.scale.y);
  const double angle = mdlRMatrix_toAngle(&setup.rotation);
  // A zero angle only translates the origin and leaves geo.rotation unchanged.
  if (CUtiFunc::IsEqual(angle, 0)) {
    geo.origin.x = dx + ox;
    geo.origin.y = dy + oy;
  } else {
    // The origin is turned about the table origin and then offset; at 90 degrees, (dx, dy) = (5,
    // 0) becomes (ox, oy + 5).
    geo.origin.x = std::cos(angle) * dx - std::sin(angle) * dy + ox;
    geo.origin.y = std::sin(angle) * dx + std::cos(angle) * dy + oy;
    geo.rotation = RadiansToDegrees(angle);
  }
  mdlRaster_geoReferenceInfoSet(raster, &geo, kGeoReferenceFieldMask);
}

void AttachPictures(CGridora& table, ElementID tableId, const GridoraSetup& setup,
                    const DPoint3d& origin) {
  for (const std::unique_ptr<CGrdShape>& shape : table.shapes) {
    // Shapes that are not pictures, that fail to output, or that give no raster handle are
    // skipped.
    if (!shape->IsPictureShape()) continue;
    if (shape->OutputToDgn(nullptr) == 0) continue;
    const RasterHandle raster = shape->GetRasterHandle();
    if (raster == 0) continue;
    TagRaster(raster, tableId);
    MoveRaster(raster, *shape, setup, origin);
  }
}

}  // namespace

namespace gridora::output {

int PlaceTable(CGridora& table, MSElementDescrPtr cell, const DPoint3d& origin) {
  const GridoraSetup& setup = table.setup;
  const Transform transform = PlacementTransform(setup, origin);
  mdlElmdscr_transform(cell.get(), &transform);
  mdlElmdscr_display(cell.get(), mdlModelRef_getActive(), NORMALDRAW);
  // A file position of 0 means the add failed; the error is reported and the function returns 0.
  const UInt32 filePos = mdlElmdscr_add(cell.get());
  cell.reset();  // the model holds its own copy now
  if (filePos == 0) {
    mdlOutput_error(kAddFailedText);
    return 0;
  }
  MSElement added;
  // If the added element cannot be read back, the table still counts as placed, but its pictures
  // are left untagged and unmoved.
  if (mdlElement_read(&added, mdlModelRef_getActive(), filePos) != SUCCESS) return 1;
  AttachPictures(table, mdlElement_getID(&added), setup, origin);
  return 1;
}

}  // namespace gridora::output

// For example, element ID 0x1A2 with number 3 gives "1A2_3", the key-plus-underscore form that
// IsTableTag matches.
std::string CZQUtiMStation::FormatPictureTag(ElementID elementId, std::uint32_t number) {
  char text[48];
  std::snprintf(text, sizeof text, "%llX_%X", static_cast<unsigned long long>(elementId), number);
  return text;
}

// Same order as PlacementTransform, but x and y are scaled by S alone and z by 1, leaving out the
// setup's per-axis scales.
Transform gridora::output::CursorTransform(const GridoraSetup& setup, const DPoint3d& origin) {
  const double s = setup.GetScaleFactor();
  Transform transform;
  mdlTMatrix_fromRMatrix(&transform, &setup.rotation);
  mdlTMatrix_scale(&transform, &transform, s, s, 1);
  mdlTMatrix_setTranslation(&transform, &origin);
  return transform;
}

// Transforms one element in place, using the current setup or a reset one.
void CZQUtiMStation::TransformBySetup(MSElement& element, const DPoint3d& origin) {
  const Transform transform = gridora::output::CursorTransform(CurrentSetupOrReset(), origin);
  mdlElement_transform(&element, &transform);
}
