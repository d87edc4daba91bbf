#include "platform/cad/selection.h"

#include <algorithm>

#include "platform/cad/design_model.h"
#include "platform/cad/locate.h"
#include "platform/core/machine.h"

namespace plat::cad {
namespace {

struct Entry {
  UInt32 filePos;
  DgnModelRefP model;
  UInt64 serial;  // of the model when selected
  bool operator==(const Entry&) const = default;
};

struct SelectionState {
  std::vector<Entry> entries;
  bool selectAllFails = false;
};

SelectionState& State() {
  static SelectionState state;
  return state;
}

const int registered = [] {
  RegisterResetHook([](const MachineOptions&) { State() = SelectionState{}; });
  return 0;
}();

bool IsOpen(const Entry& entry) {
  DgnModelRefStruct& active = detail::Active();
  DgnModelRefStruct* library = active.library.get();
  return (entry.model == &active && entry.serial == active.serial) ||
         (entry.model == library && library && entry.serial == library->serial);
}

// Drops entries whose element was deleted or whose model is no longer open.
std::vector<Entry>& Live() {
  auto& entries = State().entries;
  std::erase_if(entries, [](const Entry& entry) {
    return !IsOpen(entry) || !detail::FindLive(*entry.model, entry.filePos);
  });
  return entries;
}

bool Add(UInt32 filePos, DgnModelRefStruct& model) {
  if (!detail::FindLive(model, filePos)) return false;
  auto& entries = Live();
  Entry entry{filePos, &model, model.serial};
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
  return true;
}

}  // namespace

bool SelectElement(UInt32 filePos, DgnModelRefP model) {
  return Add(filePos, detail::ModelOf(model));
}

std::vector<std::pair<UInt32, DgnModelRefP>> SelectedElements() {
  std::vector<std::pair<UInt32, DgnModelRefP>> selected;
  for (const Entry& entry : Live()) selected.emplace_back(entry.filePos, entry.model);
  return selected;
}

std::vector<UInt32> HighlightedElements() {
  std::vector<UInt32> lit;
  if (LocatedElement()) lit.push_back(LocatedElement());
  for (const Entry& entry : Live())
    if (entry.model == &detail::Active() &&
        std::find(lit.begin(), lit.end(), entry.filePos) == lit.end())
      lit.push_back(entry.filePos);
  return lit;
}

void SetSelectAllFails(bool fails) { State().selectAllFails = fails; }

}  // namespace plat::cad

BoolInt mdlSelect_isActive() { return plat::cad::Live().empty() ? FALSE : TRUE; }

int mdlSelect_numSelected() { return static_cast<int>(plat::cad::Live().size()); }

int mdlSelect_getElement(int index, ElementRef* element, DgnModelRefP* model) {
  auto& entries = plat::cad::Live();
  if (index < 0 || index >= static_cast<int>(entries.size())) return ERROR;
  const auto& entry = entries[static_cast<std::size_t>(index)];
  if (element) *element = plat::cad::detail::FindLive(*entry.model, entry.filePos);
  if (model) *model = entry.model;
  return SUCCESS;
}

int mdlSelect_freeAll() {
  plat::cad::State().entries.clear();
  return SUCCESS;
}

int mdlSelect_allElements() {
  if (plat::cad::State().selectAllFails) return ERROR;
  for (UInt32 filePos : plat::cad::ElementPositions())
    plat::cad::Add(filePos, plat::cad::detail::Active());
  return SUCCESS;
}
