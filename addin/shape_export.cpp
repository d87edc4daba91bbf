// The shape walk of one area: every shape of the worksheet in order, groups
// item by item, each sent as one shape record when it is visible, has a size,
// was not sent already, lies inside a clipped area and its kind's import flag
// is set.
#include <cmath>

#include "addin/automation_values.h"
#include "addin/shape_reads.h"
#include "addin/uti_func.h"
#include "addin/xzq_addin.h"
#include "platform/excel/excel_dispid.h"

namespace {

namespace id = excel_dispid;
using shape_read::Kind;

// Pictures are copied at this zoom percent; a zoom within kZoomTolerance of it is not rewritten.
constexpr double kFullZoom = 100;
constexpr double kZoomTolerance = 1e-6;
// From this Excel on, pictures are copied at the window's zoom.
constexpr int kZoomedPicturesExcel = 12;

// Inside a catch block: whether an automation call or conversion failed.
bool IsAutomationError() {
  // Rethrowing the exception in flight lets the catch clauses sort it by type. With no exception
  // in flight, throw; calls std::terminate.
  try {
    throw;
  } catch (const COleException&) {
    return true;
  } catch (const COleDispatchException&) {
    return true;
  } catch (const _com_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Takes the member ID, so one helper counts both the sheet's Shapes and a group's items.
long CountOf(COleDispatchDriver& list, DISPID member) {
  automation::Value count;
  automation::Get(list, member, count);
  return automation::ToInt32(*count);
}

// Groups always pass so that each item meets its own flag. Every other kind, kOtherPicture and
// kUnsupported included, follows the auto-shape flag.
bool FlagAllows(Kind kind, bool pictures, bool charts, bool autoShapes) {
  switch (kind) {
    case Kind::kGroup: return true;
    case Kind::kPicture: return pictures;
    case Kind::kChart: return charts;
    default: return autoShapes;
  }
}

bool IsPictureFile(Kind kind) {
  return kind == Kind::kPicture || kind == Kind::kOtherPicture || kind == Kind::kChart;
}

}  // namespace

void CXZQAddin::ExportWorksheetShapes(CWorksheet& worksheet, CRange& area, const AreaInputs& inputs) {
  COleDispatchDriver shapes = automation::ObjectOf(worksheet, id::kShapes);
  const long count = CountOf(shapes, id::kCount);
  // A count of 0 or less returns before the zoom is touched.
  if (count <= 0) return;
  // The zoom is set once per sheet, before any picture is copied.
  if (excelVersion_ >= kZoomedPicturesExcel) SetZoomForPictures();
  ShapeArea shapeArea;
  shapeArea.left = area.GetLeft();
  shapeArea.top = area.GetTop();
  shapeArea.width = area.GetWidth();
  shapeArea.height = area.GetHeight();
  shapeArea.clip = inputs.clip;
  shapeArea.pictures = inputs.pictures;
  shapeArea.charts = inputs.charts;
  shapeArea.autoShapes = inputs.autoShapes;
  shapeArea.bookPath = inputs.bookPath;
  shapeArea.bookName = inputs.bookName;
  // The sent list lives for this call, so duplicates are dropped within this area only.
  CShapeGeoExtArray sent;
  for (long i = 1; i <= count; ++i) ExportListedShape(shapes, id::kItem, i, shapeArea, sent);
}

void CXZQAddin::SetZoomForPictures() {
  COleDispatchDriver window = automation::ObjectOf(application_, id::kActiveWindow);
  automation::Value zoom;
  automation::Get(window, id::kZoom, zoom);
  // A zoom of 99.9999995 is within 1e-6 of 100 and is left as it is.
  if (std::fabs(automation::ToDouble(*zoom) - kFullZoom) < kZoomTolerance) return;
  window.SetProperty(id::kZoom, plat::MakeVariantR8(kFullZoom));
}

void CXZQAddin::ExportListedShape(COleDispatchDriver& list, DISPID itemMember, long index, const ShapeArea& area,
                                  CShapeGeoExtArray& sent) {
  ShapeTransferRecord record;
  COleDispatchDriver shape;
  try {
    shape = automation::ObjectOf(list, itemMember, {plat::MakeVariantI4(index)});
    shape_read::ReadKind(shape, record);
  } catch (...) {
    // Only automation failures skip the shape; any other exception reaches the caller.
    if (!IsAutomationError()) throw;
    return;
  }
  ExportShapes(record, shape, area, sent);
}

void CXZQAddin::ExportShapes(ShapeTransferRecord& record, COleDispatchDriver& shape, const ShapeArea& area,
                             CShapeGeoExtArray& sent) {
  try {
    ExportShapeSteps(record, shape, area, sent);
  } catch (...) {
    // An automation failure drops the current shape without stopping the walk; a group item's
    // failure is caught at that item.
    if (!IsAutomationError()) throw;
  }
}

void CXZQAddin::ExportShapeSteps(ShapeTransferRecord& record, COleDispatchDriver& shape, const ShapeArea& area,
                                 CShapeGeoExtArray& sent) {
  const shape_read::Box box = shape_read::ReadBox(shape);
  // Offsets are taken from the area's top-left: a shape at left 150 over an area at left 100 gets
  // 50.
  record.left = box.left - area.left;
  record.top = box.top - area.top;
  record.width = box.width;
  record.height = box.height;
  record.negatedRotation = -box.rotation;
  if (!shape_read::ReadVisible(shape)) return;
  // Only a box with neither width nor height is dropped; a horizontal or vertical line keeps one
  // side.
  if (CUtiFunc::IsEqual(box.width, 0) && CUtiFunc::IsEqual(box.height, 0)) return;
  const CShapeGeoExt geometry{record.left, record.top, box.width, box.height, shape_read::ReadId(shape),
                              record.type};
  if (sent.Find(geometry) >= 0) return;
  // With clipping, the whole box must lie inside the area; a box overhanging any edge is dropped.
  if (area.clip && (record.left < 0 || record.left + box.width > area.width || record.top < 0 ||
                    record.top + box.height > area.height))
    return;
  const Kind kind = shape_read::KindOf(record);
  if (!FlagAllows(kind, area.pictures, area.charts, area.autoShapes)) return;
  // A group sends no record of its own; its items are walked with the same sent list.
  if (kind == Kind::kGroup) return ExportGroupItems(shape, area, sent);
  if (kind != Kind::kUnsupported) {
    shape_read::ReadFlips(shape, record);
    shape_read::ReadKindValues(shape, kind, record);
    // A picture whose file is not written is neither sent nor marked sent.
    if (IsPictureFile(kind) && !WritePictureFile(shape, area, record)) return;
    shape_read::ReadLineAndFill(shape, record);
    if (kind == Kind::kOutline) shape_read::ReadText(shape, record);
  }
  // The shape is marked before sending, even when there is no sender, so duplicates are dropped
  // the same way either way.
  sent.Add(geometry);
  if (!sender_) return;
  const ShapeRecordBytes bytes = EncodeShapeRecord(record);
  sender_->SendCellRecord(bytes.data(), bytes.size());
}

void CXZQAddin::ExportGroupItems(COleDispatchDriver& group, const ShapeArea& area, CShapeGeoExtArray& sent) {
  COleDispatchDriver items = automation::ObjectOf(group, id::kGroupItems);
  // The count is read again before every item, as the group may change.
  for (long i = 1; i <= CountOf(items, id::group_shapes::kCount); ++i)
    ExportListedShape(items, id::group_shapes::kItem, i, area, sent);
}
