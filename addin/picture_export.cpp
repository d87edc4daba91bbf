// The image file of a picture or chart: copied through the clipboard (and,
// for charts on Excel before 12, exported as a bitmap), its path sent in
// the shape's record.
#include "addin/automation_values.h"
#include "addin/clipboard_picture.h"
#include "addin/picture_files.h"
#include "addin/shape_reads.h"
#include "addin/xzq_addin.h"
#include "common/office_shape_kinds.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/files.h"
#include "platform/win/sleep.h"

namespace {

namespace id = excel_dispid;

constexpr int kClipboardChartExcel = 12;
constexpr int kClipboardTries = 3;
// After an empty try: the time left to Excel to render the copied picture.
constexpr DWORD kRetryWaitMs = 2000;
constexpr char kBitmapFilter[] = "BMP";

// Shape.Copy, then up to three tries to write what it put on the clipboard.
std::string CopyToFile(COleDispatchDriver& shape, const std::string& basePath) {
  shape.InvokeHelper(id::kCopy, DISPATCH_METHOD, VT_EMPTY, nullptr);
  for (int attempt = 1; attempt <= kClipboardTries; ++attempt) {
    std::string written = SaveClipboardPicture(basePath);
    if (!written.empty()) return written;
    if (attempt < kClipboardTries) Sleep(kRetryWaitMs);
  }
  return {};
}

// Chart.Export(path, "BMP"): the path when Excel said so and the file is
// there. An older file of that name is removed first, so it is never taken
// for the new one.
std::string ExportChartBitmap(COleDispatchDriver& shape, const std::string& path) {
  DeleteFile(path.c_str());
  COleDispatchDriver chart = automation::ObjectOf(shape, id::kChart);
  CVariantHolder file(plat::MakeVariantBstr(path));
  CVariantHolder filter(plat::MakeVariantBstr(kBitmapFilter));
  BOOL exported = FALSE;
  chart.InvokeHelper(id::kExport, DISPATCH_METHOD, VT_BOOL, &exported, {file.value, filter.value});
  return exported && PathFileExists(path.c_str()) ? path : std::string();
}

}  // namespace

bool CXZQAddin::WritePictureFile(COleDispatchDriver& shape, const ShapeArea& area, ShapeTransferRecord& record) {
  const std::string path = MakePictureFileName(shape_read::ReadName(shape), area.bookPath, area.bookName,
                                               record.type, excelVersion_);
  if (path.empty()) return false;
  const bool exported = record.type == kTypeChart && excelVersion_ < kClipboardChartExcel;
  std::string written = exported ? ExportChartBitmap(shape, path) : CopyToFile(shape, path);
  if (written.empty()) return false;
  record.imagePath = std::move(written);
  return true;
}
