/*
 * Keeps an in-memory registry tree. Each Key owns its subkeys through shared pointers, kept in
 * case-insensitive order. Its values sit in a vector with a lower-case name index, and SetValue
 * and RemoveValue keep the two in step. Lookups ignore ASCII case, but stored names keep the
 * casing first given. RemoveSubkey detaches a subtree and flags every key in it deleted.
 */
#include "platform/win/registry_tree.h"

#include <algorithm>

#include "platform/core/textconv.h"

namespace plat::registry {
namespace {

// Case-insensitive order of names (the order in which subkeys enumerate).
bool LessNoCase(std::string_view a, std::string_view b) {
  return ToLowerAscii(a) < ToLowerAscii(b);
}

// Walks the subtree with an explicit stack instead of recursion, marking the top key and every key
// below it.
void MarkDeleted(Key& top) {
  std::vector<Key*> pending{&top};
  while (!pending.empty()) {
    Key* key = pending.back();
    pending.pop_back();
    key->deleted = true;
    for (auto& sub : key->subkeys) pending.push_back(sub.get());
  }
}

}  // namespace

Key* Key::FindSubkey(std::string_view subkeyName) const {
  for (const auto& sub : subkeys)
    if (EqualsNoCase(sub->name, subkeyName)) return sub.get();
  return nullptr;
}

Key* Key::AddSubkey(std::string_view subkeyName, bool* created) {
  if (Key* existing = FindSubkey(subkeyName)) {
    if (created) *created = false;
    return existing;
  }
  auto key = std::make_shared<Key>();
  key->name = std::string(subkeyName);
  key->parent = this;
  // Inserts before the first subkey whose name sorts after the new one, which keeps the order;
  // among alpha and Gamma, Beta goes before Gamma.
  auto at = std::find_if(subkeys.begin(), subkeys.end(), [&](const std::shared_ptr<Key>& sub) {
    return LessNoCase(subkeyName, sub->name);
  });
  // Taken before the move, which leaves key empty.
  Key* raw = key.get();
  subkeys.insert(at, std::move(key));
  if (created) *created = true;
  return raw;
}

Value* Key::FindValue(std::string_view valueName) {
  const auto found = valueIndex.find(ToLowerAscii(valueName));
  // The pointer points into values, so a later SetValue that adds a value, or any RemoveValue, can
  // leave it dangling.
  return found == valueIndex.end() ? nullptr : &values[found->second];
}

void Key::SetValue(std::string_view valueName, DWORD type, std::vector<BYTE> data) {
  if (Value* existing = FindValue(valueName)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  // The index is the size before the push, which is the new value's position; replacing an
  // existing value keeps its first name and position.
  valueIndex.emplace(ToLowerAscii(valueName), values.size());
  values.push_back(Value{std::string(valueName), type, std::move(data)});
}

bool Key::RemoveValue(std::string_view valueName) {
  const auto found = valueIndex.find(ToLowerAscii(valueName));
  if (found == valueIndex.end()) return false;
  const std::size_t removed = found->second;
  valueIndex.erase(found);
  // Erasing shifts every later value down one, so their indices drop too: with a, b, c at 0, 1, 2,
  // removing b moves c from 2 to 1.
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(removed));
  for (auto& entry : valueIndex)
    if (entry.second > removed) --entry.second;
  return true;
}

void Key::RemoveSubkey(Key* subkey) {
  auto it = std::find_if(subkeys.begin(), subkeys.end(),
                         [&](const std::shared_ptr<Key>& sub) { return sub.get() == subkey; });
  if (it == subkeys.end()) return;
  // Marks before erasing, since erasing may release the last owner of the subtree.
  MarkDeleted(**it);
  (*it)->parent = nullptr;
  subkeys.erase(it);
}

std::size_t DepthOf(const Key* key) {
  std::size_t depth = 0;
  for (; key && key->parent; key = key->parent) ++depth;
  return depth;
}

bool KeyNameFits(std::string_view name) {
  // Characters, not bytes: UTF-8 continuation bytes do not count.
  const auto characters = std::count_if(name.begin(), name.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<std::size_t>(characters) <= kMaxKeyNameLength;
}

// Components are views into path, valid only while its text lives. "A\B\" gives A and B, and an
// empty path gives none and true. "A\\B" or a leading backslash gives false.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return false;
    parts.push_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace plat::registry
