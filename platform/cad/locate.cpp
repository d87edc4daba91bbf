/*
 * Keeps one locate state per machine: the command's filter and nothing-found functions, the
 * tolerance, and the candidates of the last locating data point. LocateDataPoint gathers
 * candidates with CandidatesAt and offers them through LocateNext. Once an element is located, the
 * next data point goes to the command's accept function, and LocateReset moves on to the next
 * candidate. A machine reset restores every default, while ResetLocate and mdlLocate_init keep the
 * tolerance.
 */
#include "platform/cad/locate.h"

#include <vector>

#include "platform/cad/command_state.h"
#include "platform/cad/design_model.h"
#include "platform/core/machine.h"

namespace plat::cad::detail {
namespace {

struct LocateState {
  MdlLocateFilterFunc filter = nullptr;
  MdlNoElementFunc noElement = nullptr;
  double tolerance = kDefaultLocateTolerance;
  std::vector<UInt32> candidates;  // of the last locating data point, newest first
  std::size_t next = 0;            // the next candidate to offer
  UInt32 located = 0;
};

LocateState& Locator() {
  static LocateState state;
  return state;
}

const int locateRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Locator() = LocateState{}; });
  return 0;
}();

// Only x and y are compared, never z. With tolerance 0.5, a range from 0 to 10 holds x = 10.4 but
// not x = 10.6.
bool Holds(const DRange3d& range, const DPoint3d& p, double tolerance) {
  return p.x >= range.low.x - tolerance && p.x <= range.high.x + tolerance &&
         p.y >= range.low.y - tolerance && p.y <= range.high.y + tolerance;
}

std::vector<UInt32> CandidatesAt(const DPoint3d& uors) {
  DgnModelRefStruct& model = Active();
  // Dividing by uorPerMaster puts the point in master units, the units of the element ranges.
  DPoint3d point{uors.x / model.uorPerMaster, uors.y / model.uorPerMaster, 0};
  std::vector<UInt32> found;
  // Walks the elements in reverse map order, which gives the newest first.
  for (auto it = model.elements.rbegin(); it != model.elements.rend(); ++it) {
    DRange3d range;
    const ElementRefStruct& ref = *it->second;
    if (!ref.deleted && TreeRange(ref.Tree(), range) && Holds(range, point, Locator().tolerance))
      found.push_back(ref.filePos);
  }
  return found;
}

// Locates the next accepted candidate; false when none is left.
bool LocateNext() {
  LocateState& state = Locator();
  // Cleared first, so that running out of candidates leaves nothing located.
  state.located = 0;
  while (state.next < state.candidates.size()) {
    UInt32 filePos = state.candidates[state.next++];
    if (state.filter && !state.filter(filePos, &Active())) continue;
    state.located = filePos;
    FileState().currentFilePos = filePos;
    return true;
  }
  return false;
}

}  // namespace

void ResetLocate() {
  LocateState& state = Locator();
  state.filter = nullptr;
  state.noElement = nullptr;
  state.candidates.clear();
  state.next = 0;
  state.located = 0;
}

void LocateDataPoint(const DPoint3d& point, int view) {
  LocateState& state = Locator();
  // A located element means this point accepts it. The state is cleared before the accept function
  // runs, so the following data point locates afresh.
  if (state.located) {
    state.located = 0;
    state.candidates.clear();
    if (Command().dataPoint) Command().dataPoint(&point, view);
    return;
  }
  state.candidates = CandidatesAt(point);
  state.next = 0;
  // The nothing-found function runs when no candidate passes the filter, including when there is
  // no candidate under the point at all.
  if (!LocateNext() && state.noElement) state.noElement();
}

void LocateReset() {
  if (Locator().located) {
    LocateNext();
    return;
  }
  if (Command().reset) Command().reset();
}

}  // namespace plat::cad::detail

using plat::cad::detail::Locator;

void mdlLocate_normal() {}

void mdlLocate_init() {
  Locator().candidates.clear();
  Locator().next = 0;
  Locator().located = 0;
}

int mdlLocate_setFunction(int type, MdlLocateFilterFunc function) {
  if (type != LOCATE_FILTER) return plat::cad::detail::RejectedFunctionType("mdlLocate_setFunction", type);
  Locator().filter = function;
  return SUCCESS;
}

int mdlLocate_setFunction(int type, MdlNoElementFunc function) {
  if (type != LOCATE_NOELEMENT) return plat::cad::detail::RejectedFunctionType("mdlLocate_setFunction", type);
  Locator().noElement = function;
  return SUCCESS;
}

namespace plat::cad {

void SetLocateTolerance(double masterUnits) { detail::Locator().tolerance = masterUnits; }
double LocateTolerance() { return detail::Locator().tolerance; }
UInt32 LocatedElement() { return detail::Locator().located; }
std::vector<UInt32> ElementsAtPoint(const DPoint3d& uors) { return detail::CandidatesAt(uors); }

}  // namespace plat::cad
