/*
 * A Window object whose one member, Zoom, reads and writes the zoom held in the shared session, so
 * every Window made for one session sees the same value. A put that gives no number, or one
 * outside the bounds, raises an Excel error before the session is changed.
 */
#include "platform/excel/excel_window.h"

#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

constexpr double kMinZoom = 10;
constexpr double kMaxZoom = 400;

class ExcelWindow final : public ExcelObject {
 public:
  explicit ExcelWindow(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Window");
      t.Add(excel_dispid::kZoom, "Zoom", kGetPut, Method(&ExcelWindow::Zoom));
      return t;
    }();
    return table;
  }

  HRESULT Zoom(DispatchCall& call) {
    if (!call.IsPut()) {
      call.Return(MakeVariantR8(Session().zoom));
      return S_OK;
    }
    const auto zoom = PutDouble(call);
    // Both bounds are inclusive: 10 and 400 are accepted, while 9.5 or 400.5 raises.
    if (!zoom || *zoom < kMinZoom || *zoom > kMaxZoom) RaiseExcelError("Window", "Zoom", ExcelCallKind::Put);
    Session().zoom = *zoom;
    return S_OK;
  }
};

}  // namespace

IDispatch* NewWindow(std::shared_ptr<ExcelSession> session) { return new ExcelWindow(std::move(session)); }

}  // namespace plat
