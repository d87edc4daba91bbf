/*
 * Keeps a process-wide list of selected elements, each tagged with its model and that model's
 * serial when selected, and prunes it lazily. Every read goes through Live, which compares a Stamp
 * of the active and library models (identity, serial and liveChanges) with the one from the last
 * prune and rescans only when they differ, so a walk by index costs one rescan rather than one per
 * call. An entry drops out when its model is no longer the open active or library model with the
 * same serial, or when FindLive finds no element at its position. A machine reset clears
 * everything, including the failure switch.
 */
#include "platform/cad/selection.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/cad/design_model.h"
#include "platform/cad/locate.h"
#include "platform/core/machine.h"

namespace plat::cad {
namespace {

struct SelectedElement {
  UInt32 filePos;
  DgnModelRefP model;
  // A different serial means the model was replaced, so an equal pointer alone does not keep the
  // entry.
  UInt64 serial;  // of the model when selected
  bool operator==(const SelectedElement&) const = default;
};

// What the set's liveness depends on: the open models and their deletions.
struct Stamp {
  const DgnModelRefStruct* active;
  UInt64 activeSerial;
  UInt64 activeChanges;
  const DgnModelRefStruct* library;
  UInt64 librarySerial;
  UInt64 libraryChanges;
  bool operator==(const Stamp&) const = default;
};

struct SelectionState {
  std::vector<SelectedElement> entries;
  bool selectAllFails = false;
  // Empty until the first Live call; mdlSelect_freeAll keeps it, which still holds for an empty
  // list.
  std::optional<Stamp> prunedAt;  // the entries were all live then
};

SelectionState& SelectionSet() {
  static SelectionState state;
  return state;
}

const int selectionRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { SelectionSet() = SelectionState{}; });
  return 0;
}();

bool IsOpen(const SelectedElement& entry) {
  DgnModelRefStruct& active = detail::Active();
  DgnModelRefStruct* library = active.library.get();
  // The null check matters: with no library model open, the second alternative never holds.
  return (entry.model == &active && entry.serial == active.serial) ||
         (entry.model == library && library && entry.serial == library->serial);
}

Stamp Now() {
  const DgnModelRefStruct& active = detail::Active();
  const DgnModelRefStruct* library = active.library.get();
  return {&active, active.serial, active.liveChanges,
          library, library ? library->serial : 0, library ? library->liveChanges : 0};
}

// Drops entries whose element was deleted or whose model is no longer open.
// Only after a change: callers walk the set by index, one call per element.
std::vector<SelectedElement>& Live() {
  SelectionState& state = SelectionSet();
  const Stamp now = Now();
  // Any change to either model's identity, serial or liveChanges forces a new scan.
  if (state.prunedAt == now) return state.entries;
  std::erase_if(state.entries, [](const SelectedElement& entry) {
    return !IsOpen(entry) || !detail::FindLive(*entry.model, entry.filePos);
  });
  state.prunedAt = now;
  return state.entries;
}

bool Add(UInt32 filePos, DgnModelRefStruct& model) {
  // Liveness is checked before the set is touched; a repeat of an entry already present is ignored
  // but still returns true.
  if (!detail::FindLive(model, filePos)) return false;
  auto& entries = Live();
  SelectedElement entry{filePos, &model, model.serial};
  // Equality compares position, model and serial, so the same position in a replaced model counts
  // as new.
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
  return true;
}

}  // namespace

bool SelectElement(UInt32 filePos, DgnModelRefP model) {
  return Add(filePos, detail::ModelOf(model));
}

std::vector<std::pair<UInt32, DgnModelRefP>> SelectedElements() {
  std::vector<std::pair<UInt32, DgnModelRefP>> selected;
  for (const SelectedElement& entry : Live()) selected.emplace_back(entry.filePos, entry.model);
  return selected;
}

std::vector<UInt32> HighlightedElements() {
  std::vector<UInt32> lit;
  // A located position of 0 adds nothing; otherwise it comes first.
  if (LocatedElement()) lit.push_back(LocatedElement());
  // Only active-model entries are returned, each position once even if it is also the located one.
  for (const SelectedElement& entry : Live())
    if (entry.model == &detail::Active() &&
        std::find(lit.begin(), lit.end(), entry.filePos) == lit.end())
      lit.push_back(entry.filePos);
  return lit;
}

void SetSelectAllFails(bool fails) { SelectionSet().selectAllFails = fails; }

}  // namespace plat::cad

BoolInt mdlSelect_isActive() { return plat::cad::Live().empty() ? FALSE : TRUE; }

int mdlSelect_numSelected() { return static_cast<int>(plat::cad::Live().size()); }

int mdlSelect_getElement(int index, ElementRef* element, DgnModelRefP* model) {
  auto& entries = plat::cad::Live();
  if (index < 0 || index >= static_cast<int>(entries.size())) return ERROR;
  const auto& entry = entries[static_cast<std::size_t>(index)];
  // Entries are live after Live's pruning, so FindLive is asked again only for the reference.
  if (element) *element = plat::cad::detail::FindLive(*entry.model, entry.filePos);
  if (model) *model = entry.model;
  return SUCCESS;
}

int mdlSelect_freeAll() {
  // Cleared directly, without pruning first.
  plat::cad::SelectionSet().entries.clear();
  return SUCCESS;
}

int mdlSelect_allElements() {
  if (plat::cad::SelectionSet().selectAllFails) return ERROR;
  DgnModelRefStruct& active = plat::cad::detail::Active();
  auto& entries = plat::cad::Live();
  // Positions already selected keep their place; new ones are appended in ElementPositions order.
  std::unordered_set<UInt32> selected;
  for (const auto& entry : entries)
    if (entry.model == &active) selected.insert(entry.filePos);
  for (UInt32 filePos : plat::cad::ElementPositions())
    if (selected.insert(filePos).second && plat::cad::detail::FindLive(active, filePos))
      entries.push_back({filePos, &active, active.serial});
  return SUCCESS;
}
