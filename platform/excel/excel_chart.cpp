// A chart frame's Chart: Export writes its picture as PNG or BMP, one pixel
// per point of the frame.
#include <utility>

#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/excel_shapes.h"
#include "platform/excel/shape_picture.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"

namespace plat {
namespace {

constexpr double kExportZoom = 100;

enum class ExportFilter { Png, Bmp, Unknown };

// The filter by name, or by the file's extension when no name is given.
ExportFilter FilterOf(const DispatchCall& call, const std::string& file) {
  const std::string name = call.Has(1) ? call.Text(1).value_or("") : std::string(PathFindExtension(file.c_str()));
  if (EqualsNoCase(name, "PNG") || EqualsNoCase(name, ".png")) return ExportFilter::Png;
  if (EqualsNoCase(name, "BMP") || EqualsNoCase(name, ".bmp")) return ExportFilter::Bmp;
  return ExportFilter::Unknown;
}

class ChartView final : public ExcelObject {
 public:
  ChartView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry)
      : ExcelObject(Table(), std::move(session)), place_(std::move(place)), entry_(std::move(entry)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Chart");
      t.Add(excel_dispid::kExport, "Export", DISPATCH_METHOD, Method(&ChartView::Export));
      return t;
    }();
    return table;
  }

  // Export(Filename, FilterName, Interactive): True once the file is written.
  HRESULT Export(DispatchCall& call) {
    const std::string file = call.Text(0).value_or("");
    const ExportFilter filter = FilterOf(call, file);
    if (file.empty() || filter == ExportFilter::Unknown) return ReturnBool(call, false);
    const xl::PixelSize size = xl::PixelsOfBox(entry_.box.width, entry_.box.height, kExportZoom);
    const xl::Raster picture = ChartPicture(*place_.book->model, *entry_.shape, size, kExportZoom / 100);
    const std::vector<std::uint8_t> bytes = filter == ExportFilter::Png ? xl::EncodePng(picture) : xl::EncodeBmp(picture);
    return ReturnBool(call, !bytes.empty() && WriteWholeFile(file.c_str(), bytes.data(), bytes.size()));
  }

  SheetPlace place_;
  ShapeEntry entry_;
};

}  // namespace

IDispatch* NewChartView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry) {
  return new ChartView(std::move(session), std::move(place), std::move(entry));
}

}  // namespace plat
