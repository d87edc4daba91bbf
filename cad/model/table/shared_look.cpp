#include "cad/model/table/shared_look.h"

#include <mutex>
#include <unordered_set>

namespace {

using Node = SharedLook::Node;

// Finds a kept look by a look not yet kept.
struct Probe {
  const CellLook& look;
  std::size_t hash;
};

struct NodeHash {
  using is_transparent = void;
  std::size_t operator()(const Node* node) const { return node->hash; }
  std::size_t operator()(const Probe& probe) const { return probe.hash; }
};

struct NodeEqual {
  using is_transparent = void;
  bool operator()(const Node* a, const Node* b) const { return a == b; }
  bool operator()(const Probe& a, const Node* b) const {
    return a.hash == b->hash && SameLook(a.look, b->look);
  }
  bool operator()(const Node* a, const Probe& b) const { return (*this)(b, a); }
};

// Set once the store is gone (the library unloads or the process ends):
// cells of a static table that go later leave their looks to it.
constinit std::atomic<bool> storeGone{false};

struct Store {
  Store() {
    const CellLook look;
    fallback = new Node(look, HashLook(look));
    nodes.insert(fallback);
  }
  ~Store() {
    storeGone.store(true, std::memory_order_release);
    for (Node* node : nodes) delete node;
  }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::mutex mutex;
  std::unordered_set<Node*, NodeHash, NodeEqual> nodes;
  // The look of a new cell, held by the store itself so that it stays.
  Node* fallback = nullptr;
};

Store& TheStore() {
  static Store store;
  return store;
}

// A holder more for the kept copy of `look`.
Node* Keep(const CellLook& look) {
  const Probe probe{look, HashLook(look)};
  Store& store = TheStore();
  const std::lock_guard<std::mutex> lock(store.mutex);
  if (const auto found = store.nodes.find(probe); found != store.nodes.end()) {
    (*found)->holders.fetch_add(1, std::memory_order_relaxed);
    return *found;
  }
  auto* node = new Node(look, probe.hash);
  store.nodes.insert(node);
  return node;
}

}  // namespace

SharedLook::SharedLook() : node_(TheStore().fallback) { Hold(node_); }

SharedLook& SharedLook::operator=(const SharedLook& other) noexcept {
  Hold(other.node_);
  Drop(node_);
  node_ = other.node_;
  return *this;
}

void SharedLook::Assign(const CellLook& look, const SharedLook* likely) {
  if (SameLook(node_->look, look)) return;
  if (likely && SameLook(likely->node_->look, look)) {
    *this = *likely;
    return;
  }
  Node* kept = Keep(look);
  Drop(node_);
  node_ = kept;
}

// The last holder goes only under the store's lock, so a look being found
// there is never one being freed.
void SharedLook::Drop(Node* node) noexcept {
  if (storeGone.load(std::memory_order_acquire)) return;
  std::uint32_t holders = node->holders.load(std::memory_order_relaxed);
  while (holders > 1) {
    if (node->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_acq_rel)) return;
  }
  Store& store = TheStore();
  std::unique_lock<std::mutex> lock(store.mutex);
  if (node->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  store.nodes.erase(node);
  lock.unlock();
  delete node;
}

std::size_t SharedLook::KeptCount() {
  Store& store = TheStore();
  const std::lock_guard<std::mutex> lock(store.mutex);
  return store.nodes.size();
}
