/*
 * Keeps a class's automation members in a vector sorted by DISPID, with a dense index of small ids
 * beside it so that Find answers most calls with one load. Larger or negative ids fall back to the
 * binary search in FindSparse. Add inserts or replaces a member in sorted position and then
 * rebuilds the whole index, so every Add costs a full rebuild. The interface and tear-off lists
 * are plain vectors that are searched linearly.
 */
#include "platform/com/dispatch_table.h"

#include <algorithm>

#include "platform/core/textconv.h"

namespace plat {
namespace {

bool IdBefore(const DispatchMember& member, DISPID id) { return member.id < id; }

}  // namespace

DispatchTable::DispatchTable(std::string className) : className_(std::move(className)) {}

DispatchTable& DispatchTable::Add(DISPID id, std::string name, WORD kinds, MemberHandler handler) {
  // The first member whose id is not below `id`: either the member to replace or the position that
  // keeps members_ sorted.
  auto at = std::lower_bound(members_.begin(), members_.end(), id, IdBefore);
  // A plain function given as a handler is called straight.
  const MemberFunction* plain = handler.target<MemberFunction>();
  // When the handler wraps a plain function, `function` is set and Run calls it directly instead
  // of going through the std::function; otherwise it stays null.
  DispatchMember member{id, std::move(name), kinds, plain ? *plain : nullptr, std::move(handler)};
  if (at != members_.end() && at->id == id)
    *at = std::move(member);
  else
    members_.insert(at, std::move(member));
  // An insert shifts the positions of all later members, so every slot is rebuilt, not only the
  // new one.
  IndexIds();
  return *this;
}

void DispatchTable::IndexIds() {
  slots_.clear();
  for (std::size_t index = 0; index < members_.size(); ++index) {
    const DISPID id = members_[index].id;
    if (id < 0 || id >= kDenseIds) continue;
    if (static_cast<std::size_t>(id) >= slots_.size()) slots_.resize(static_cast<std::size_t>(id) + 1, 0);
    // Slots hold position + 1 so that 0 can mean no member. For example, members with ids 1 and 7
    // give a slots_ of size 8 with slots_[1] = 1, slots_[7] = 2 and zeros elsewhere.
    slots_[static_cast<std::size_t>(id)] = static_cast<std::uint16_t>(index + 1);
  }
}

DispatchTable& DispatchTable::Answer(const IID& iid) {
  interfaces_.push_back(iid);
  return *this;
}

DispatchTable& DispatchTable::TearOff(const IID& iid, const DispatchTable& members) {
  tearOffs_.push_back({iid, &members});
  return *this;
}

const DispatchMember* DispatchTable::FindSparse(DISPID id) const {
  auto at = std::lower_bound(members_.begin(), members_.end(), id, IdBefore);
  return at != members_.end() && at->id == id ? &*at : nullptr;
}

// A linear scan that ignores case; because members_ is sorted, a name held by several members
// returns the lowest id.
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
