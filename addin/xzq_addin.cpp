/*
 * Binds CXZQAddin to its automation tables. Each IXZQAddin DISPID maps to a small adapter that
 * unpacks the call's arguments, invokes the member and packs its result. The lifecycle and ribbon
 * interfaces hang off the same table as tear-offs. The tables are built once, on first use, as
 * function-local statics. Each object holds a lock on the add-in module for its lifetime, and
 * QueryInterface serves the add-in's own interfaces before handing the rest to DispatchObject.
 */
#include "addin/xzq_addin.h"

#include "addin/addin_identity.h"
#include "addin/addin_module.h"
#include "addin/custom_ui_text.h"
#include "common/extensibility_table.h"
#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_dispid.h"

namespace {

using plat::DispatchCall;
using plat::DispatchObject;
using plat::DispatchTable;

// Valid only because these tables are attached to CXZQAddin objects, whose constructor passes
// AddinTable.
CXZQAddin& Self(DispatchObject& object) { return static_cast<CXZQAddin&>(object); }

// A handler for a ribbon command: the control argument is not used.
template <HRESULT (CXZQAddin::*command)(IDispatch*)>
HRESULT RibbonCommand(DispatchObject& object, DispatchCall& call) {
  return (Self(object).*command)(call.Object(0));
}

HRESULT CallGetAutoCADImage(DispatchObject& object, DispatchCall& call) {
  IDispatch* image = nullptr;
  const HRESULT hr = Self(object).GetAutoCADImage(call.Object(0), &image);
  // Returned even when the call fails; image starts null, so the variant then carries a null
  // pointer.
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_DISPATCH;
  result.pdispVal = image;  // the call takes the picture's reference
  call.Return(result);
  return hr;
}

HRESULT CallImportWorksheet(DispatchObject& object, DispatchCall& call) {
  // A missing argument imports as 0.
  return Self(object).ImportWorksheet(call.Long(0).value_or(0));
}

HRESULT CallOpenWorkbook(DispatchObject& object, DispatchCall& call) {
  std::string message;
  // Counted before the call, so the message goes back only to a caller that passed the third
  // argument, and only when there is one.
  const bool hadMessage = call.Count() > 2;
  const HRESULT hr = Self(object).OpenWorkbookFromPWDatasource(call.Text(0).value_or(""), call.Long(1).value_or(0),
                                                               &message);
  if (hadMessage && !message.empty()) call.SetOutText(2, message);
  return hr;
}

const DispatchTable& RibbonTable() {
  static const DispatchTable table = [] {
    DispatchTable t("IRibbonExtensibility");
    t.Add(excel_dispid::ribbon::kGetCustomUI, "GetCustomUI", DISPATCH_METHOD,
          [](DispatchObject& object, DispatchCall& call) {
            // GetCustomUI ignores the ribbon id, so it is only passed through.
            const std::u16string id = plat::Utf8ToUtf16(call.Text(0).value_or(""));
            BSTR xml = nullptr;
            const HRESULT hr = Self(object).GetCustomUI(const_cast<BSTR>(id.c_str()), &xml);
            VARIANT result;
            VariantInit(&result);
            result.vt = VT_BSTR;
            result.bstrVal = xml;
            call.Return(result);
            return hr;
          });
    return t;
  }();
  return table;
}

const DispatchTable& AddinTable() {
  namespace id = xzq_dispid;
  static const DispatchTable table = [] {
    DispatchTable t(kInterfaceName);
    t.Add(id::kGetAutoCADImage, "GetAutoCADImage", DISPATCH_METHOD, CallGetAutoCADImage);
    t.Add(id::kOnRibbonFinish, "OnRibbonFinish", DISPATCH_METHOD, RibbonCommand<&CXZQAddin::OnRibbonFinish>);
    t.Add(id::kOnRibbonRangeImport, "OnRibbonRangeImport", DISPATCH_METHOD,
          RibbonCommand<&CXZQAddin::OnRibbonRangeImport>);
    t.Add(id::kOnRibbonOptions, "OnRibbonOptions", DISPATCH_METHOD, RibbonCommand<&CXZQAddin::OnRibbonOptions>);
    t.Add(id::kOnRibbonHelp, "OnRibbonHelp", DISPATCH_METHOD, RibbonCommand<&CXZQAddin::OnRibbonHelp>);
    t.Add(id::kImportWorksheet, "ImportWorksheet", DISPATCH_METHOD, CallImportWorksheet);
    t.Add(id::kOpenWorkbookFromPWDatasource, "OpenWorkbookFromPWDatasource", DISPATCH_METHOD, CallOpenWorkbook);
    // The lifecycle and ribbon interfaces are answered from their own tables, chained onto this
    // one.
    t.TearOff(IID__IDTExtensibility2, ExtensibilityTable<CXZQAddin>())
        .TearOff(IID_IRibbonExtensibility, RibbonTable());
    return t;
  }();
  return table;
}

}  // namespace

// The module lock, undone in the destructor, keeps the library counted as in use while any add-in
// object lives.
CXZQAddin::CXZQAddin() : DispatchObject(AddinTable()) { AddinModule().Lock(); }

CXZQAddin::~CXZQAddin() {
  if (sender_) sender_->DestroyWindow();
  AddinModule().Unlock();
}

HRESULT CXZQAddin::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IXZQAddin || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (iid == IID_ISupportErrorInfo) {
    *object = static_cast<ISupportErrorInfo*>(this);
  } else {
    return DispatchObject::QueryInterface(iid, object);
  }
  // Only the two branches above count here; the delegated branch returns DispatchObject's own
  // result.
  AddRef();
  return S_OK;
}

HRESULT CXZQAddin::InterfaceSupportsErrorInfo(REFIID iid) { return iid == IID_IXZQAddin ? S_OK : S_FALSE; }

HRESULT CXZQAddin::GetCustomUI(BSTR, BSTR* xml) {
  if (!xml) return E_POINTER;
  *xml = plat::AllocBstr(kGridoraCustomUi);
  return S_OK;
}
