#pragma once
// The members of one class of automation objects, built once and shared by
// every object of the class, so an object costs one allocation whatever the
// size of its interface. A table may name further interfaces: answered by the
// object itself (dual interfaces whose members are in the table), or by a
// tear-off with a member table of its own (an interface whose DISPIDs clash
// with the object's own, such as an add-in's _IDTExtensibility2 beside its
// automation interface).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/export.h"

namespace plat {

class DispatchObject;
class DispatchCall;

// A member's handler; `self` is the object it was called on (for a tear-off,
// the object that owns it).
using MemberHandler = std::function<HRESULT(DispatchObject& self, DispatchCall& call)>;
// A handler without state: a plain function, called straight.
using MemberFunction = HRESULT (*)(DispatchObject& self, DispatchCall& call);

struct DispatchMember {
  DISPID id;
  std::string name;
  WORD kinds;  // mask of DISPATCH_METHOD, _PROPERTYGET and _PROPERTYPUT
  // Set when the handler is a plain function (most are: Member<&T::Name>):
  // every automation call runs one, so it goes without the std::function.
  MemberFunction function;
  MemberHandler handler;

  HRESULT Run(DispatchObject& self, DispatchCall& call) const {
    return function ? function(self, call) : handler(self, call);
  }
};

class PLATFORM_API DispatchTable {
 public:
  // `className` names the class in errors and failure switches ("Font").
  explicit DispatchTable(std::string className = {});

  // Adds (or replaces) a member. Names compare without regard to case.
  DispatchTable& Add(DISPID id, std::string name, WORD kinds, MemberHandler handler);
  // Another interface the object answers as itself.
  DispatchTable& Answer(const IID& iid);
  // Another interface answered by a tear-off whose calls go to `members`
  // (which must live as long as this table: a function-local static).
  DispatchTable& TearOff(const IID& iid, const DispatchTable& members);

  // In line: every automation call asks it once.
  const DispatchMember* Find(DISPID id) const {
    if (id >= 0 && id < kDenseIds) {
      const auto slot = static_cast<std::size_t>(id);
      return slot < slots_.size() && slots_[slot] != 0 ? &members_[slots_[slot] - 1u] : nullptr;
    }
    return FindSparse(id);
  }
  // DISPID_UNKNOWN for an unknown name.
  DISPID IdOfName(std::string_view name) const;
  bool Answers(const IID& iid) const;
  // The tear-off's members for `iid`; null when the table names none.
  const DispatchTable* TearOffFor(const IID& iid) const;
  const std::string& className() const { return className_; }

 private:
  struct TearOffEntry {
    IID iid;
    const DispatchTable* members;
  };

  // Our objects' DISPIDs lie below this (Excel's highest is near 0xB00).
  static constexpr DISPID kDenseIds = 0x1000;

  void IndexIds();
  const DispatchMember* FindSparse(DISPID id) const;

  std::string className_;
  std::vector<DispatchMember> members_;  // sorted by id
  // Position + 1 in members_ of each id from 0 up to the highest one below
  // kDenseIds, 0 for none: a call finds its member with one load. Other ids
  // (negative, or large) are found by binary search.
  std::vector<std::uint16_t> slots_;
  std::vector<IID> interfaces_;
  std::vector<TearOffEntry> tearOffs_;
};

// A handler calling a member function of the object's class:
// `table.Add(id, "Name", DISPATCH_PROPERTYGET, Method(&Font::Name))`.
template <class T>
MemberHandler Method(HRESULT (T::*method)(DispatchCall&)) {
  return [method](DispatchObject& self, DispatchCall& call) { return (static_cast<T&>(self).*method)(call); };
}

namespace detail {
template <auto method>
struct MemberOf;
template <class T, HRESULT (T::*method)(DispatchCall&)>
struct MemberOf<method> {
  static HRESULT Call(DispatchObject& self, DispatchCall& call) { return (static_cast<T&>(self).*method)(call); }
};
}  // namespace detail

// The same as a plain function, for the members called per cell:
// `table.Add(id, "Name", DISPATCH_PROPERTYGET, Member<&Font::Name>)`.
template <auto method>
inline constexpr MemberFunction Member = &detail::MemberOf<method>::Call;

}  // namespace plat
