#pragma once
// Excel's COMAddIn object as an add-in sees it when it connects, for tests and
// benchmarks that connect the add-in object themselves.
#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_dispid.h"

namespace gridora::testing {

// Excel's COMAddIn as the add-in sees it: Object is recorded, or its put fails.
class FakeComAddIn final : public plat::DispatchObject {
 public:
  FakeComAddIn() {
    AddMember(excel_dispid::com_addin::kObject, "Object", DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,
              [this](plat::DispatchCall& call) { return Object(call); });
  }
  IDispatch* published = nullptr;
  bool refusePut = false;

 private:
  ~FakeComAddIn() override {
    if (published) published->Release();
  }
  HRESULT Object(plat::DispatchCall& call) {
    if (!call.IsPut()) return E_NOTIMPL;
    if (refusePut) throw plat::DispatchError(E_FAIL, "Object put refused");
    if (published) published->Release();
    published = call.PutValue()->pdispVal;
    if (published) published->AddRef();
    return S_OK;
  }
};

}  // namespace gridora::testing
