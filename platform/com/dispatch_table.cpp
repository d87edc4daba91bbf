#include "platform/com/dispatch_table.h"

#include <algorithm>

#include "platform/core/textconv.h"

namespace plat {
namespace {

bool IdBefore(const DispatchMember& member, DISPID id) { return member.id < id; }

}  // namespace

DispatchTable::DispatchTable(std::string className) : className_(std::move(className)) {}

DispatchTable& DispatchTable::Add(DISPID id, std::string name, WORD kinds, MemberHandler handler) {
  auto at = std::lower_bound(members_.begin(), members_.end(), id, IdBefore);
  DispatchMember member{id, std::move(name), kinds, std::move(handler)};
  if (at != members_.end() && at->id == id)
    *at = std::move(member);
  else
    members_.insert(at, std::move(member));
  return *this;
}

DispatchTable& DispatchTable::Answer(const IID& iid) {
  interfaces_.push_back(iid);
  return *this;
}

DispatchTable& DispatchTable::TearOff(const IID& iid, const DispatchTable& members) {
  tearOffs_.push_back({iid, &members});
  return *this;
}

const DispatchMember* DispatchTable::Find(DISPID id) const {
  auto at = std::lower_bound(members_.begin(), members_.end(), id, IdBefore);
  return at != members_.end() && at->id == id ? &*at : nullptr;
}

DISPID DispatchTable::IdOfName(std::string_view name) const {
  for (const DispatchMember& member : members_)
    if (EqualsNoCase(member.name, name)) return member.id;
  return DISPID_UNKNOWN;
}

bool DispatchTable::Answers(const IID& iid) const {
  return std::find(interfaces_.begin(), interfaces_.end(), iid) != interfaces_.end();
}

const DispatchTable* DispatchTable::TearOffFor(const IID& iid) const {
  for (const TearOffEntry& entry : tearOffs_)
    if (entry.iid == iid) return entry.members;
  return nullptr;
}

}  // namespace plat
