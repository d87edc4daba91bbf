#pragma once
// The components of a descriptor. A table's cell gets some hundred thousand
// border lines and texts by mdlElmdscr_appendElement, which hands out no
// pointer to what it appends: those are kept as the design file's records in
// zero runs (some 50 bytes instead of a 376-byte node and its copies) until a
// caller looks at the list; then they are decoded into nodes, once, and the
// list is what it would have been. The model's own walks (symbology,
// transform, IDs, range, the add's packing) go over the kept records without
// decoding them into nodes; a transform of them waits beside them until one
// is read or rewritten (the add's ID pass), so they are rewritten once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/cad/record_chunks.h"
#include "platform/core/export.h"

struct MSElement;
struct Transform;
struct MSElementDescr;

namespace plat::cad {

class PLATFORM_API ComponentList {
 public:
  using value_type = std::unique_ptr<MSElementDescr>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ComponentList();
  ~ComponentList();
  // The kept records name their owner as the parent of what they decode to,
  // so a list never moves from its descriptor.
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // The part of std::vector's interface callers use; what needs the nodes
  // decodes the kept records first.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  value_type* data();
  const value_type* data() const;
  value_type* begin() { return data(); }
  value_type* end() { return data() + size(); }
  const value_type* begin() const { return data(); }
  const value_type* end() const { return data() + size(); }
  value_type& operator[](std::size_t i) { return data()[i]; }
  const value_type& operator[](std::size_t i) const { return data()[i]; }
  value_type& at(std::size_t i);
  const value_type& at(std::size_t i) const;
  value_type& front() { return at(0); }
  const value_type& front() const { return at(0); }
  value_type& back() { return at(size() - 1); }
  const value_type& back() const { return at(size() - 1); }
  void push_back(value_type item);
  value_type& emplace_back(MSElementDescr* item);
  void pop_back();
  void reserve(std::size_t count);
  // Removes the item at `at`; returns the one after it.
  value_type* erase(const value_type* at);
  void clear();

  // --- for the design model ---
  // Keeps a copy of `element` (which has no components) as the last
  // component of `owner`, whose list this is; false when it cannot be kept
  // as a record (the caller appends a node then).
  bool AppendKept(MSElementDescr& owner, const MSElement& element);
  std::size_t KeptCount() const;
  // Whether every kept record has an element ID (as the file needs).
  bool KeptHaveIds() const;
  // One kept record: its zero-run form and the size of the record it stands
  // for, and where it is held (the chunk, its index and offset there).
  struct KeptRecord {
    std::span<const std::uint8_t> packed;
    std::uint16_t raw = 0;
    const detail::SharedChunk* chunk = nullptr;
    std::uint32_t offset = 0;  // of `packed` in the chunk
  };
  // Transforms the kept records (not the nodes) as mdlElement_transform
  // would; records appended later are not transformed.
  void TransformKept(const Transform& transform);
  // Gives the components element IDs from `next` on in order (those with one
  // keep it when `keepExisting`), nodes by `node`; the kept records are
  // rewritten once, with the transforms waiting for them.
  void AssignIds(std::uint64_t& next, bool keepExisting, const std::function<void(MSElementDescr&)>& node);
  // Visits the nodes (not the kept records) in order.
  void ForEachNode(const std::function<void(MSElementDescr&)>& node);
  void ForEachNode(const std::function<void(const MSElementDescr&)>& node) const;
  // Visits the components in order without decoding kept records into nodes
  // (a transform still waiting is made first).
  void ForEach(const std::function<void(const MSElementDescr&)>& node,
               const std::function<void(const KeptRecord&)>& kept) const;
  // The same, with kept records decoded one at a time (`element` sees a
  // temporary); the mutable form keeps what `element` changed.
  void ForEachElement(const std::function<void(const MSElementDescr&)>& node,
                      const std::function<void(const MSElement&)>& element) const;
  void ForEachElement(const std::function<void(MSElementDescr&)>& node,
                      const std::function<void(MSElement&)>& element);
  // Lets the kept records go of room kept for more (a list that is done
  // with, as a node put into its cell).
  void Compact();
  // Makes this (empty) list of `owner` a copy of `from`: kept records shared,
  // nodes by `clone`.
  void CopyFrom(const ComponentList& from, MSElementDescr& owner,
                const std::function<std::unique_ptr<MSElementDescr>(const MSElementDescr&)>& clone);

 private:
  struct Body;
  Body& Items();
  // Decodes the kept records into nodes; the list reads as before.
  void Decode() const;
  // Rewrites the kept records with the transforms waiting for them.
  void ApplyWaiting() const;
  // Rewrites the kept records of `body` one by one, each after the waiting
  // transforms and `element`; lets go of the old records as it goes.
  static void Rewrite(Body& body, const std::function<void(MSElementDescr&)>& node,
                      const std::function<void(MSElement&)>& element);
  mutable std::unique_ptr<Body> body_;
};

}  // namespace plat::cad
