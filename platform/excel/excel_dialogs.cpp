#include "platform/excel/excel_dialogs.h"

#include "platform/core/machine.h"
#include "platform/dialogs/user_driver.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

class ExcelDialog final : public ExcelObject {
 public:
  ExcelDialog(std::shared_ptr<ExcelSession> session, LONG id) : ExcelObject(Table(), std::move(session)), id_(id) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Dialog");
      t.Add(excel_dispid::kShow, "Show", DISPATCH_METHOD, Method(&ExcelDialog::Show));
      return t;
    }();
    return table;
  }

  HRESULT Show(DispatchCall& call) {
    if (id_ != xlDialogSaveWorkbook) {
      LogNotImplemented("Excel Dialog.Show of a dialog other than xlDialogSaveWorkbook");
      return E_NOTIMPL;
    }
    std::string fileName;
    bool confirmed = CurrentUserDriver().RunBuiltinDialog(kExcelImageName, id_, &fileName);
    const auto& saveAs = Session().books.saveActiveAs;
    if (confirmed && saveAs) confirmed = saveAs(fileName);
    return ReturnBool(call, confirmed);
  }

  LONG id_;
};

class ExcelDialogs final : public ExcelObject {
 public:
  explicit ExcelDialogs(std::shared_ptr<ExcelSession> session) : ExcelObject(Table(), std::move(session)) {}

 private:
  static const DispatchTable& Table() {
    static const DispatchTable table = [] {
      DispatchTable t("Dialogs");
      const WORD kinds = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
      t.Add(excel_dispid::kDefault, "_Default", kinds, Method(&ExcelDialogs::Item));
      t.Add(excel_dispid::kItem, "Item", kinds, Method(&ExcelDialogs::Item));
      return t;
    }();
    return table;
  }

  HRESULT Item(DispatchCall& call) {
    const auto id = call.Long(0);
    if (!id || *id < 1) return DISP_E_BADINDEX;
    ReturnObject(call, new ExcelDialog(SharedSession(), *id));
    return S_OK;
  }
};

}  // namespace

IDispatch* NewDialogs(std::shared_ptr<ExcelSession> session) { return new ExcelDialogs(std::move(session)); }

}  // namespace plat
