/*
 * Keeps a fixed table of MAX_VIEWS views, each with an active flag and a rotation, plus the number
 * of the current view, and reports redraws to the transcript. Every lookup goes through InRange. A
 * machine reset restores the fresh table, in which only view 0 is active.
 */
#include "platform/cad/views.h"

#include <array>
#include <cmath>

#include "platform/cad/transcript.h"
#include "platform/core/machine.h"

namespace {

// Rows of a rotation are unit length and at right angles within this.
constexpr double kOrthonormalTolerance = 1e-9;

struct View {
  bool active = false;
  RotMatrix rotation;
};

struct ViewState {
  std::array<View, MAX_VIEWS> views;
  int current = 0;
};

ViewState FreshViews() {
  ViewState state;
  state.views[0].active = true;
  return state;
}

ViewState& ViewTable() {
  static ViewState state = FreshViews();
  return state;
}

const int viewsRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { ViewTable() = FreshViews(); });
  return 0;
}();

bool InRange(int view) { return view >= 0 && view < MAX_VIEWS; }

// Checks that each row has dot product 1 with itself and 0 with each other row, within
// kOrthonormalTolerance, which means M M^T = I.
bool IsRotation(const RotMatrix& m) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += m.form3d[a][k] * m.form3d[b][k];
      if (std::fabs(dot - (a == b ? 1.0 : 0.0)) > kOrthonormalTolerance) return false;
    }
  return true;
}

void RecordUpdate(int view) {
  plat::cad::OutputRecord record;
  record.kind = plat::cad::OutputKind::ViewUpdate;
  record.number = view;
  plat::cad::AppendTranscript(std::move(record));
}

}  // namespace

bool mdlView_isActive(int view) { return InRange(view) && ViewTable().views[view].active; }

int mdlView_updateSingle(int view) {
  if (!mdlView_isActive(view)) return ERROR;
  RecordUpdate(view);
  return SUCCESS;
}

// A null views array redraws every active view. Otherwise the array is read at all MAX_VIEWS
// indices, and inactive views are skipped without error.
int mdlView_updateMulti(const bool* views, bool /*incremental*/, int /*drawMode*/) {
  for (int view = 0; view < MAX_VIEWS; ++view)
    if ((views == nullptr || views[view]) && mdlView_isActive(view)) RecordUpdate(view);
  return SUCCESS;
}

int mdlView_rotateToRMatrix(const RotMatrix* matrix, int view) {
  if (matrix == nullptr || !mdlView_isActive(view) || !IsRotation(*matrix)) return ERROR;
  ViewTable().views[view].rotation = *matrix;
  return SUCCESS;
}

int mdlView_getCurrent() { return ViewTable().current; }

namespace plat::cad {

// Changes only the flag, so the current view and the stored rotation are kept.
bool SetViewActive(int view, bool active) {
  if (!InRange(view)) return false;
  ViewTable().views[view].active = active;
  return true;
}

bool SetCurrentView(int view) {
  if (!InRange(view)) return false;
  ViewTable().current = view;
  return true;
}

bool GetViewRotation(int view, RotMatrix& rotation) {
  if (!mdlView_isActive(view)) return false;
  rotation = ViewTable().views[view].rotation;
  return true;
}

}  // namespace plat::cad
