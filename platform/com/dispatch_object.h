#pragma once
// A base for objects that answer late-bound calls: each member is a name, a
// dispatch identifier, the kinds of call it takes and a handler. A class
// normally gives its members as one shared table (dispatch_table.h), built
// once; an object may instead add members of its own (AddMember). Reference
// counted; the object deletes itself when the last reference goes. Objects of
// the stand-in spreadsheet and the libraries' automation objects derive from it.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/variant.h"
#include "platform/core/export.h"

inline constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);

namespace plat {

// An error a handler throws to make Invoke answer DISP_E_EXCEPTION with this
// description and code in the caller's EXCEPINFO.
class PLATFORM_API DispatchError : public std::exception {
 public:
  DispatchError(SCODE code, std::string description, std::string source = {});
  const char* what() const noexcept override { return description_.c_str(); }
  SCODE code() const { return code_; }
  const std::string& source() const { return source_; }

 private:
  SCODE code_;
  std::string description_;
  std::string source_;
};

// One call as a handler sees it: arguments in the caller's order (index 0 is
// the first argument), the value of a property put, and the result slot.
class PLATFORM_API DispatchCall {
 public:
  // In line, as are the reads of plain arguments below: every call makes one.
  DispatchCall(WORD flags, DISPPARAMS* params, VARIANT* result)
      : flags_(flags), params_(params), result_(result),
        positional_(params ? params->cArgs - params->cNamedArgs : 0) {}

  WORD flags() const { return flags_; }
  bool IsPut() const { return (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
  // Positional arguments (the put value not counted).
  std::size_t Count() const { return positional_; }
  // True when argument `i` was passed and is not the missing-argument value.
  bool Has(std::size_t i) const;
  // Argument `i` as passed (possibly by reference); the missing-argument value
  // when it was not passed.
  const VARIANT& Arg(std::size_t i) const;
  // Argument `i` converted to `vt` into `out` (which the caller clears).
  HRESULT Get(std::size_t i, VARTYPE vt, VARIANT* out) const;
  std::optional<LONG> Long(std::size_t i) const {
    if (const VARIANT* slot = ArgSlot(i); slot && slot->vt == VT_I4) return slot->lVal;  // no conversion
    return ConvertedLong(i);
  }
  std::optional<double> Double(std::size_t i) const;
  std::optional<bool> Bool(std::size_t i) const {
    const VARIANT* slot = ArgSlot(i);
    if (!slot) return std::nullopt;  // not passed
    if (slot->vt == VT_BOOL) return slot->boolVal != VARIANT_FALSE;
    return ConvertedBool(i);
  }
  std::optional<std::string> Text(std::size_t i) const;
  // The dispatch object passed as argument `i` (no reference added); null when none.
  IDispatch* Object(std::size_t i) const;
  // Writes an [out] BSTR argument passed by reference (VT_BSTR | VT_BYREF),
  // freeing what it held. E_INVALIDARG when argument `i` is no such reference.
  HRESULT SetOutText(std::size_t i, std::string_view utf8) const;

  // The value of a property put (null for other calls).
  const VARIANT* PutValue() const;
  // Sets the result (taking ownership of `value`); dropped when the caller
  // wants none. In line: Invoke emptied the result first, and most calls set
  // it once, with nothing to free, straight from the registers it came in.
  void Return(VARIANT value) {
    if (result_ && result_->vt == VT_EMPTY) {
      *result_ = value;
      return;
    }
    Replace(value);
  }

 private:
  const VARIANT* ArgSlot(std::size_t i) const {
    if (i >= positional_) return nullptr;
    // rgvarg holds the named arguments first, then the positional ones last to first.
    return &params_->rgvarg[params_->cArgs - 1 - i];
  }
  std::optional<LONG> ConvertedLong(std::size_t i) const;
  std::optional<bool> ConvertedBool(std::size_t i) const;
  // Return when the caller wants no result or the result holds a value.
  void Replace(VARIANT value);

  WORD flags_;
  DISPPARAMS* params_;
  VARIANT* result_;
  std::size_t positional_;
};

using DispatchHandler = std::function<HRESULT(DispatchCall&)>;

class PLATFORM_API DispatchObject : public RefCounted<IDispatch> {
 public:
  // An object whose members it adds itself (AddMember, AddInterface).
  DispatchObject();
  // An object of a class whose members are `table` (shared, not copied: it
  // must outlive every object, as a function-local static does).
  explicit DispatchObject(const DispatchTable& table);
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  // IUnknown and IDispatch answer this object; an interface of the table
  // answers it too; a tear-off interface answers a new tear-off, whose own
  // QueryInterface gives every other interface from this object.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  const DispatchTable& Members() const { return *table_; }

  // Objects are made and dropped per call (a range's Font, Borders(i) for
  // each cell): their blocks are kept by size for the next ones.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Calls a member of `table` (this object's, or one of its tear-offs') as
  // Invoke does. For the tear-offs.
  HRESULT InvokeIn(const DispatchTable& table, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception);

 protected:
  // Invoke's steps in one frame: finds the member, checks the call's kind and
  // arguments, holds this object and runs `run(member, call)`, turning a
  // DispatchError into DISP_E_EXCEPTION. In line, so that a class running
  // every call of its own (the spreadsheet's objects) adds no frame.
  // `Self` is the class whose AddRef and Release hold the object: a class
  // whose own are final names itself, so the hold is no virtual call.
  template <class Self = DispatchObject, class Run>
  HRESULT InvokeWith(const DispatchTable& table, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception, Run run);
  static void ReportError(EXCEPINFO* exception, const DispatchError& error);

  ~DispatchObject() override;

  // Runs a member found for a call. Classes override it to wrap every call
  // of theirs (the spreadsheet's objects count calls, refuse them after the
  // application ended and run them in its process).
  virtual HRESULT InvokeMember(const DispatchMember& member, DispatchCall& call);

  // Adds a member to this object's own table; `kinds` is a mask of
  // DISPATCH_METHOD, _PROPERTYGET and _PROPERTYPUT. Names compare without
  // regard to case. Not for objects made with a shared table.
  void AddMember(DISPID id, std::string name, WORD kinds, DispatchHandler handler);
  // Another interface this object answers as itself (beside IUnknown and IDispatch).
  void AddInterface(const IID& iid);

 private:
  DispatchTable& OwnTable();

  const DispatchTable* table_;
  std::unique_ptr<DispatchTable> own_;  // only for objects that add members themselves
};

template <class Self, class Run>
HRESULT DispatchObject::InvokeWith(const DispatchTable& table, DISPID id, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, Run run) {
  const DispatchMember* member = table.Find(id);
  // A put by reference reaches a plain property put (objects as values).
  const WORD wanted = (flags & DISPATCH_PROPERTYPUTREF) ? (flags | DISPATCH_PROPERTYPUT) : flags;
  if (!member || !(member->kinds & wanted)) return DISP_E_MEMBERNOTFOUND;
  // No arguments: an empty list that handlers only read (not one built per call).
  static DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  if (put && (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
    return DISP_E_PARAMNOTFOUND;
  if (!put && params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (result) *result = VariantOf(VT_EMPTY, 0);
  DispatchCall call(flags, params, result);
  // Keep the object alive while its handler runs, even if the handler lets
  // go of the caller's last reference.
  struct Hold {
    Self* self;
    ~Hold() { self->Release(); }
  } hold{static_cast<Self*>(this)};
  hold.self->AddRef();
  try {
    return run(*member, call);
  } catch (const DispatchError& error) {
    ReportError(exception, error);
    return DISP_E_EXCEPTION;
  }
}

}  // namespace plat
