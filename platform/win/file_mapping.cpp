/*
 * Simulates paging-file-backed file mappings in the program's own memory. Each Section owns its
 * zeroed bytes and is shared through shared_ptr by every handle and view that refers to it, while
 * the names table holds only weak references, so a section disappears with its last handle and
 * view and Release then drops its name. Handles and views record the process that made them, and
 * lookups, closes and unmaps match only entries of the current process. A reset hook clears all
 * state, a handle closer serves CloseHandle, and a process-end hook drops the ending process's
 * handles and views.
 */
#include "platform/win/file_mapping.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/win/last_error.h"
#include "platform/win/processes.h"

namespace plat {
namespace {

// Only these bits may appear in protect, and PAGE_READWRITE must be among them.
constexpr DWORD kSupportedProtect = PAGE_READWRITE | SEC_COMMIT;

struct Section {
  std::string name;  // empty: unnamed
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};

// Records the process that created the handle or view; the section stays alive while any Owned
// holds it.
struct Owned {
  std::shared_ptr<Section> section;
  ProcessId process = 0;
};

// base points into the section's bytes at the mapped offset; UnmapViewOfFile matches base exactly,
// while VirtualQuery accepts any address below base + size.
struct View : Owned {
  std::uint8_t* base = nullptr;
  std::size_t size = 0;
};

struct MappingState {
  std::map<HANDLE, Owned> handles;
  std::vector<View> views;
  std::map<std::string, std::weak_ptr<Section>> names;
  // Test switches: while set, every create or map fails.
  bool createFails = false;
  bool mapFails = false;
};

MappingState& MappingTable() {
  static MappingState state;
  return state;
}

// Forgets a section's name once nothing holds it.
void Release(std::shared_ptr<Section> section) {
  // The name is copied and the pointer reset first, so if this was the last owner the weak entry
  // has already expired when it is checked; a name still held by a live section is kept.
  std::string name = section->name;
  section.reset();
  auto found = MappingTable().names.find(name);
  if (found != MappingTable().names.end() && found->second.expired()) MappingTable().names.erase(found);
}

bool CloseMapping(HANDLE handle) {
  auto found = MappingTable().handles.find(handle);
  // Returns false for a handle this table does not hold or one made by another process.
  if (found == MappingTable().handles.end() || found->second.process != CurrentProcess()) return false;
  std::shared_ptr<Section> section = std::move(found->second.section);
  MappingTable().handles.erase(found);
  Release(std::move(section));
  return true;
}

void EndOfProcess(ProcessId process) {
  MappingState& state = MappingTable();
  // Sections are collected first and released only after both tables are updated, so Release never
  // runs while a table is being iterated.
  std::vector<std::shared_ptr<Section>> released;
  for (auto it = state.handles.begin(); it != state.handles.end();)
    if (it->second.process == process) {
      released.push_back(std::move(it->second.section));
      it = state.handles.erase(it);
    } else {
      ++it;
    }
  for (View& view : state.views)
    if (view.process == process) released.push_back(std::move(view.section));
  std::erase_if(state.views, [&](const View& view) { return view.process == process; });
  for (auto& section : released) Release(std::move(section));
}

const int fileMappingRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { MappingTable() = MappingState{}; });
  RegisterHandleCloser(CloseMapping);
  RegisterProcessEndHook(EndOfProcess);
  return 0;
}();

// The new entry records the current process as owner.
HANDLE NewHandle(std::shared_ptr<Section> section) {
  HANDLE handle = NewHandleValue();
  MappingTable().handles[handle] = {std::move(section), CurrentProcess()};
  return handle;
}

std::shared_ptr<Section> Named(const char* name) {
  // Null for a null or empty name, an unknown name, or a name whose section has gone; otherwise
  // lock adds a new owner.
  if (!name || !*name) return nullptr;
  auto found = MappingTable().names.find(name);
  return found == MappingTable().names.end() ? nullptr : found->second.lock();
}

const View* ViewAt(const void* address) {
  auto* byte = static_cast<const std::uint8_t*>(address);
  for (const View& view : MappingTable().views)
    if (view.process == CurrentProcess() && byte >= view.base && byte < view.base + view.size)
      return &view;
  return nullptr;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

void SetFileMappingCreateFails(bool fails) { MappingTable().createFails = fails; }
void SetMapViewFails(bool fails) { MappingTable().mapFails = fails; }

int LiveFileMappingCount() {
  // A section reached through several handles and views counts once: the pointers are sorted and
  // duplicates dropped.
  std::vector<const Section*> seen;
  for (const auto& [handle, owned] : MappingTable().handles) seen.push_back(owned.section.get());
  for (const View& view : MappingTable().views) seen.push_back(view.section.get());
  std::sort(seen.begin(), seen.end());
  return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace plat

HANDLE CreateFileMapping(HANDLE file, void*, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, const char* name) {
  using namespace plat;
  // The size is assembled as 64 bits from the two halves; high 1 and low 0 gives 4 GiB.
  std::uint64_t size = (std::uint64_t{maximumSizeHigh} << 32) | maximumSizeLow;
  if (file != INVALID_HANDLE_VALUE || (protect & PAGE_READWRITE) == 0 ||
      (protect & ~kSupportedProtect) != 0 || size == 0)
    return Fail(ERROR_INVALID_PARAMETER);
  if (MappingTable().createFails) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // A name in use ignores the requested size and returns another handle to the existing section,
  // with ERROR_ALREADY_EXISTS.
  if (auto existing = Named(name)) {
    HANDLE handle = NewHandle(std::move(existing));
    SetLastError(ERROR_ALREADY_EXISTS);
    return handle;
  }
  auto section = std::make_shared<Section>();
  section->name = name ? name : "";
  section->size = static_cast<std::size_t>(size);
  section->bytes = std::make_unique<std::uint8_t[]>(section->size);  // zeroed
  // Only named sections enter the names table, and only weakly, so the table never keeps a section
  // alive.
  if (!section->name.empty()) MappingTable().names[section->name] = section;
  HANDLE handle = NewHandle(std::move(section));
  // Set explicitly to 0 so callers can tell a new mapping from an existing one.
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HANDLE OpenFileMapping(DWORD, BOOL, const char* name) {
  auto existing = plat::Named(name);
  if (!existing) return plat::Fail(ERROR_FILE_NOT_FOUND);
  return plat::NewHandle(std::move(existing));
}

void* MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow,
                    std::size_t bytesToMap) {
  using namespace plat;
  auto found = MappingTable().handles.find(mapping);
  if (found == MappingTable().handles.end() || found->second.process != CurrentProcess())
    return Fail(ERROR_INVALID_HANDLE);
  if (MappingTable().mapFails) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  const std::shared_ptr<Section>& section = found->second.section;
  std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
  // The offset must fall inside the section and bytesToMap must fit in what follows; testing by
  // subtraction avoids overflowing offset + bytesToMap. With size 4096 and offset 4000, 96 bytes
  // pass and 97 fail.
  if (offset >= section->size || bytesToMap > section->size - offset)
    return Fail(ERROR_ACCESS_DENIED);
  View view;
  view.section = section;
  view.process = CurrentProcess();
  view.base = section->bytes.get() + offset;
  // A byte count of 0 maps to the end: size 4096 and offset 1000 give a view of 3096 bytes.
  view.size = bytesToMap ? bytesToMap : section->size - static_cast<std::size_t>(offset);
  // The stored view holds its own reference, keeping the section alive until it is unmapped or its
  // process ends.
  MappingTable().views.push_back(view);
  return view.base;
}

BOOL UnmapViewOfFile(const void* baseAddress) {
  using namespace plat;
  auto& views = MappingTable().views;
  auto found = std::find_if(views.begin(), views.end(), [&](const View& view) {
    return view.base == baseAddress && view.process == CurrentProcess();
  });
  if (found == views.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Moved out before the erase so that Release sees the section's final owner count.
  std::shared_ptr<Section> section = std::move(found->section);
  views.erase(found);
  Release(std::move(section));
  return TRUE;
}

std::size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* buffer,
                         std::size_t length) {
  const plat::View* view = plat::ViewAt(address);
  // An address in another process's view fails the same way as one in no view.
  if (!view || !buffer || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  *buffer = MEMORY_BASIC_INFORMATION{};
  // Reports the whole view's base and size, not a page around the queried address.
  buffer->BaseAddress = view->base;
  buffer->AllocationBase = view->base;
  buffer->AllocationProtect = PAGE_READWRITE;
  buffer->RegionSize = view->size;
  buffer->State = MEM_COMMIT;
  buffer->Protect = PAGE_READWRITE;
  buffer->Type = MEM_MAPPED;
  return sizeof(MEMORY_BASIC_INFORMATION);
}
