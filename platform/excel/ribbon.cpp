/*
 * Gets the ribbons of connected COM add-ins and runs their button callbacks. LoadRibbon runs after
 * an add-in connects: it calls GetCustomUI, parses the text and stores it in the entry's ribbon,
 * and puts each failure in one error list shared by all sessions. RibbonOf copies the ribbons of
 * connected add-ins. PressRibbonButton first checks that the session is running and interactive,
 * then finds the button's owner and calls its onAction by name inside Excel's process, passing a
 * RibbonControl.
 */
#include "platform/excel/ribbon.h"

#include <cstdio>

#include "platform/com/dispatch_object.h"
#include "platform/com/invoke.h"
#include "platform/core/machine.h"
#include "platform/excel/excel_session.h"

namespace plat {
namespace {

namespace control_ids = excel_dispid::ribbon_control;

// One list for the whole process; the reset hook below empties it each time the machine is reset.
std::vector<RibbonError>& Errors() {
  static std::vector<RibbonError> errors;
  return errors;
}

// The hook is registered during static initialization, before any session can record an error.
const bool kRibbonRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Errors().clear(); });
  return true;
}();

std::string HresultHex(HRESULT code) {
  char text[16];
  // Eight upper-case hex digits after "0x", for example E_INVALIDARG as "0x80070057".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

// What the ribbon passes to a callback: the pressed control.
class RibbonControl final : public DispatchObject {
 public:
  explicit RibbonControl(std::string id) : DispatchObject(Table()), id_(std::move(id)) {}

 private:
  static const DispatchTable& Table() {
    // Built once on first use and shared by every control; it holds the three read-only
    // properties.
    static const DispatchTable table = [] {
      DispatchTable t("IRibbonControl");
      t.Answer(IID_IRibbonControl);
      t.Add(control_ids::kId, "Id", DISPATCH_PROPERTYGET, Method(&RibbonControl::Id));
      t.Add(control_ids::kContext, "Context", DISPATCH_PROPERTYGET, Method(&RibbonControl::Context));
      t.Add(control_ids::kTag, "Tag", DISPATCH_PROPERTYGET, Method(&RibbonControl::Tag));
      return t;
    }();
    return table;
  }

  HRESULT Id(DispatchCall& call) {
    call.Return(MakeVariantBstr(id_));
    return S_OK;
  }
  // The window the control is in; windows belong to workbooks, which come later.
  HRESULT Context(DispatchCall& call) {
    // Always a null dispatch.
    call.Return(MakeVariantDispatch(nullptr));
    return S_OK;
  }
  HRESULT Tag(DispatchCall& call) {
    // Always an empty string.
    call.Return(MakeVariantBstr(""));
    return S_OK;
  }

  std::string id_;
};

// The connected add-in whose ribbon has the button; null when none has.
ComAddin* OwnerOf(ExcelSession& session, const std::string& id, const RibbonButton** button) {
  // Entries are scanned in connection order, so when two connected add-ins have the same button
  // id, the earlier one owns it.
  for (ComAddin& entry : session.addins.entries()) {
    if (!entry.connected() || !entry.ribbon) continue;
    if ((*button = FindRibbonButton(*entry.ribbon, id))) return &entry;
  }
  return nullptr;
}

HRESULT CallAction(ComAddin& entry, const RibbonButton& button) {
  IDispatch* target = nullptr;
  // A failed QueryInterface is returned as is, without an error record.
  HRESULT hr = entry.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&target));
  if (FAILED(hr)) return hr;
  DISPID action = DISPID_UNKNOWN;
  hr = DispidOfName(target, button.onAction, &action);
  // A missing callback name is recorded, and its HRESULT becomes the press result.
  if (FAILED(hr)) {
    Errors().push_back({entry.progId, "the callback \"" + button.onAction + "\" of \"" + button.id +
                                          "\" was not found: " + HresultHex(hr)});
  } else {
    VARIANT control = MakeVariantDispatch(nullptr);
    // The variant starts as a null dispatch and then holds a new control carrying the button's id;
    // VariantClear afterwards releases the variant's reference.
    control.pdispVal = new RibbonControl(button.id);
    hr = CallMember(target, action, DISPATCH_METHOD, std::span<const VARIANT>(&control, 1), nullptr);
    VariantClear(&control);
  }
  // Released on both branches.
  target->Release();
  return hr;
}

}  // namespace

// A copy, so later errors do not change what the caller holds.
std::vector<RibbonError> RibbonErrors() { return Errors(); }

void LoadRibbon(ComAddin& entry) {
  IDispatch* extensibility = nullptr;
  // An add-in without IRibbonExtensibility adds nothing and records nothing.
  if (FAILED(entry.object->QueryInterface(IID_IRibbonExtensibility, reinterpret_cast<void**>(&extensibility))))
    return;
  VARIANT ribbonId = MakeVariantBstr(kExcelWorkbookRibbonId);
  VARIANT text;
  VariantInit(&text);
  const HRESULT hr = CallMember(extensibility, excel_dispid::ribbon::kGetCustomUI, DISPATCH_METHOD,
                                std::span<const VARIANT>(&ribbonId, 1), &text);
  // Released before the result is inspected; only `text` is used after this.
  extensibility->Release();
  VariantClear(&ribbonId);
  // A result that is neither a string nor empty is recorded as DISP_E_TYPEMISMATCH, even when the
  // call itself succeeded.
  if (FAILED(hr) || (text.vt != VT_BSTR && text.vt != VT_EMPTY)) {
    Errors().push_back({entry.progId, "GetCustomUI failed: " + HresultHex(FAILED(hr) ? hr : DISP_E_TYPEMISMATCH)});
  } else if (text.vt == VT_BSTR && SysStringLen(text.bstrVal) > 0) {
    CustomUiParse parse = ParseCustomUi(BstrToUtf8(text.bstrVal));
    // A refused description keeps whatever ribbon the entry already had.
    if (parse.ui) entry.ribbon = std::move(parse.ui);
    else Errors().push_back({entry.progId, parse.error});
  }
  VariantClear(&text);
}

std::vector<AddinRibbon> RibbonOf(IDispatch* application) {
  std::vector<AddinRibbon> ribbons;
  const auto session = SessionOfApplication(application);
  if (!session) return ribbons;
  for (const ComAddin& entry : session->addins.entries())
    if (entry.connected() && entry.ribbon) ribbons.push_back({entry.progId, *entry.ribbon});
  return ribbons;
}

HRESULT PressRibbonButton(IDispatch* application, const std::string& id) {
  const auto session = SessionOfApplication(application);
  // Checked in this order: a missing or stopped session gives E_INVALIDARG before interactivity is
  // tested.
  if (!session || !session->IsRunning()) return E_INVALIDARG;
  if (!session->interactive) return E_ACCESSDENIED;
  const RibbonButton* button = nullptr;
  ComAddin* entry = OwnerOf(*session, id, &button);
  if (!entry) return E_INVALIDARG;
  // A button without onAction returns S_FALSE without entering Excel's process.
  if (button->onAction.empty()) return S_FALSE;
  const RibbonButton pressed = *button;  // the callback may disconnect the add-in
  // The scope lasts through the callback, so the call runs in Excel's process.
  ProcessScope scope(session->process);
  return CallAction(*entry, pressed);
}

}  // namespace plat
