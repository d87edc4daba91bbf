#pragma once
// The base interface of every object: reference counting and asking for
// another interface by its identifier, and the class factory through which a
// server makes its objects.
#include "platform/com/guid.h"
#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct PLATFORM_API IUnknown {
  // An unknown interface gives E_NOINTERFACE and a null *object.
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go by Release, never by delete
};

struct PLATFORM_API IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

namespace plat {

// The reference count of an object that deletes itself with its last
// reference (made with one, the creator's).
template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  ULONG RefCount() const { return refs_; }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  ULONG refs_ = 1;
};

}  // namespace plat

// Signature of the export "DllGetClassObject" of an in-process server.
using DllGetClassObjectFunc = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
