#include "platform/com/dispatch_object.h"

#include "platform/core/textconv.h"

namespace plat {
namespace {

const VARIANT& Missing() {
  static const VARIANT missing = MissingArgument();
  return missing;
}

void FillException(EXCEPINFO* info, const DispatchError& error) {
  if (!info) return;
  *info = EXCEPINFO{};
  info->scode = error.code();
  info->bstrDescription = AllocBstr(std::string_view(error.what()));
  if (!error.source().empty()) info->bstrSource = AllocBstr(std::string_view(error.source()));
}

}  // namespace

DispatchError::DispatchError(SCODE code, std::string description, std::string source)
    : code_(code), description_(std::move(description)), source_(std::move(source)) {}

DispatchCall::DispatchCall(WORD flags, DISPPARAMS* params, VARIANT* result)
    : flags_(flags), params_(params), result_(result) {
  positional_ = params ? params->cArgs - params->cNamedArgs : 0;
}

const VARIANT* DispatchCall::ArgSlot(std::size_t i) const {
  if (i >= positional_) return nullptr;
  // rgvarg holds the named arguments first, then the positional ones last to first.
  return &params_->rgvarg[params_->cArgs - 1 - i];
}

bool DispatchCall::Has(std::size_t i) const {
  const VARIANT* slot = ArgSlot(i);
  return slot && !IsMissingArgument(*slot);
}

const VARIANT& DispatchCall::Arg(std::size_t i) const {
  const VARIANT* slot = ArgSlot(i);
  return slot ? *slot : Missing();
}

HRESULT DispatchCall::Get(std::size_t i, VARTYPE vt, VARIANT* out) const {
  if (!Has(i)) return DISP_E_PARAMNOTFOUND;
  VariantInit(out);
  return VariantChangeType(out, &Arg(i), 0, vt);
}

std::optional<LONG> DispatchCall::Long(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_I4, &v))) return std::nullopt;
  return v.lVal;
}

std::optional<double> DispatchCall::Double(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_R8, &v))) return std::nullopt;
  return v.dblVal;
}

std::optional<bool> DispatchCall::Bool(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_BOOL, &v))) return std::nullopt;
  return v.boolVal != VARIANT_FALSE;
}

std::optional<std::string> DispatchCall::Text(std::size_t i) const {
  VARIANT v;
  if (FAILED(Get(i, VT_BSTR, &v))) return std::nullopt;
  std::string text = BstrToUtf8(v.bstrVal);
  VariantClear(&v);
  return text;
}

IDispatch* DispatchCall::Object(std::size_t i) const {
  if (!Has(i)) return nullptr;
  const VARIANT& arg = Arg(i);
  if (arg.vt == VT_DISPATCH) return arg.pdispVal;
  if (arg.vt == (VT_DISPATCH | VT_BYREF) && arg.ppdispVal) return *arg.ppdispVal;
  return nullptr;
}

HRESULT DispatchCall::SetOutText(std::size_t i, std::string_view utf8) const {
  const VARIANT* slot = ArgSlot(i);
  if (!slot) return E_INVALIDARG;
  BSTR* target = nullptr;
  if (slot->vt == (VT_BSTR | VT_BYREF)) {
    target = slot->pbstrVal;
  } else if (slot->vt == (VT_VARIANT | VT_BYREF) && slot->pvarVal) {
    VariantClear(slot->pvarVal);
    slot->pvarVal->vt = VT_BSTR;
    target = &slot->pvarVal->bstrVal;
  }
  if (!target) return E_INVALIDARG;
  SysFreeString(*target);
  *target = AllocBstr(utf8);
  return S_OK;
}

const VARIANT* DispatchCall::PutValue() const {
  if (!IsPut() || !params_) return nullptr;
  for (UINT n = 0; n < params_->cNamedArgs; ++n)
    if (params_->rgdispidNamedArgs[n] == DISPID_PROPERTYPUT) return &params_->rgvarg[n];
  return nullptr;
}

void DispatchCall::Return(VARIANT value) {
  if (!result_) {
    VariantClear(&value);
    return;
  }
  VariantClear(result_);
  *result_ = value;
}

DispatchObject::DispatchObject() = default;
DispatchObject::~DispatchObject() = default;

HRESULT DispatchObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  bool known = iid == IID_IUnknown || iid == IID_IDispatch;
  for (const IID& extra : interfaces_) known = known || iid == extra;
  if (!known) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG DispatchObject::AddRef() { return ++refs_; }

ULONG DispatchObject::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;  // no type library: names are found by GetIDsOfNames
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_INVALIDARG;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    // Only the member's own name is looked up; argument names are not known.
    if (i > 0 || !names[i]) {
      hr = DISP_E_UNKNOWNNAME;
      continue;
    }
    std::string name = Utf16ToUtf8(std::u16string_view(names[i]));
    for (const Member& member : members_)
      if (EqualsNoCase(member.name, name)) ids[i] = member.id;
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT*) {
  const Member* member = FindMember(id);
  // A put by reference reaches a plain property put (objects as values).
  WORD wanted = (flags & DISPATCH_PROPERTYPUTREF) ? (flags | DISPATCH_PROPERTYPUT) : flags;
  if (!member || !(member->kinds & wanted)) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  if (put && (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
    return DISP_E_PARAMNOTFOUND;
  if (!put && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (result) VariantInit(result);
  DispatchCall call(flags, params, result);
  // Keep the object alive while its handler runs, even if the handler lets
  // go of the caller's last reference.
  struct Hold {
    DispatchObject* self;
    ~Hold() { self->Release(); }
  } hold{this};
  AddRef();
  try {
    return member->handler(call);
  } catch (const DispatchError& error) {
    FillException(exception, error);
    return DISP_E_EXCEPTION;
  }
}

void DispatchObject::AddMember(DISPID id, std::string name, WORD kinds, DispatchHandler handler) {
  members_.push_back({id, std::move(name), kinds, std::move(handler)});
}

void DispatchObject::AddInterface(const IID& iid) { interfaces_.push_back(iid); }

const DispatchObject::Member* DispatchObject::FindMember(DISPID id) const {
  for (const Member& member : members_)
    if (member.id == id) return &member;
  return nullptr;
}

}  // namespace plat
