/*
 * Keeps each global block as a zero-filled byte vector plus a lock count in a process-wide map
 * keyed by handle, with handle values drawn from the shared kernel numbering. Lock, unlock, size
 * and free look the block up and set ERROR_INVALID_HANDLE when it is absent, and a machine reset
 * empties the map.
 */
#include "platform/win/global_memory.h"

#include <map>

#include "platform/core/machine.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"

namespace {

struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
};

std::map<HGLOBAL, Block>& Blocks() {
  static std::map<HGLOBAL, Block> blocks;
  return blocks;
}

const bool kGlobalMemoryRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Blocks().clear(); });
  return true;
}();

Block* Find(HGLOBAL block) {
  const auto found = Blocks().find(block);
  if (found != Blocks().end()) return &found->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  const auto handle = reinterpret_cast<HGLOBAL>(plat::NewHandleValue());
  Blocks()[handle].bytes.assign(bytes, 0);
  return handle;
}

void* GlobalLock(HGLOBAL block) {
  Block* found = Find(block);
  if (!found) return nullptr;
  ++found->locks;
  // The pointer is the vector's storage, so it moves if the block is later resized through
  // GlobalBlock.
  return found->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  Block* found = Find(block);
  if (!found) return FALSE;
  if (found->locks > 0) --found->locks;
  SetLastError(ERROR_SUCCESS);
  // Example: after two locks, the first unlock returns TRUE (one lock left) and the second FALSE;
  // further unlocks keep the count at 0.
  return found->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL block) {
  const Block* found = Find(block);
  return found ? found->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!Find(block)) return block;
  // The block is removed even while it is locked.
  Blocks().erase(block);
  return nullptr;
}

namespace plat {

std::vector<BYTE>* GlobalBlock(HGLOBAL block) {
  const auto found = Blocks().find(block);
  return found == Blocks().end() ? nullptr : &found->second.bytes;
}

HGLOBAL GlobalCopy(HGLOBAL block) {
  const Block* source = Find(block);
  if (!source) return nullptr;
  const std::vector<BYTE> bytes = source->bytes;
  const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, 0);
  Blocks()[copy].bytes = bytes;
  return copy;
}

}  // namespace plat
