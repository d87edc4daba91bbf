/*
 * Keeps one current transformation and a stack of saved ones for the whole process. Begin pushes a
 * copy and end pops it back. The translate, rotate and scale calls each compose a step onto the
 * current transformation, and transformPointArray passes the caller's points through it.
 */
#include "platform/cad/currtrans.h"

#include <vector>

#include "platform/cad/transform.h"
#include "platform/core/machine.h"

namespace {

struct CurrTransState {
  Transform current;
  std::vector<Transform> saved;
};

CurrTransState& TransformStack() {
  static CurrTransState state;
  return state;
}

// Runs once at static initialization; each machine reset then replaces the whole state, dropping
// any saved transformations.
const int currtransRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { TransformStack() = CurrTransState{}; });
  return 0;
}();

// current := current × step, so the step acts on a point before what current already held: after
// translateOrigin and then scale, a point is scaled first and then moved.
void ApplyFirst(const Transform& step) {
  Transform& current = TransformStack().current;
  mdlTMatrix_multiply(&current, &current, &step);
}

}  // namespace

void mdlCurrTrans_begin() { TransformStack().saved.push_back(TransformStack().current); }

void mdlCurrTrans_end() {
  auto& saved = TransformStack().saved;
  // An end without a matching begin leaves the current transformation as it is.
  if (saved.empty()) return;
  TransformStack().current = saved.back();
  saved.pop_back();
}

void mdlCurrTrans_masterUnitsIdentity(int /*useGlobalOrigin*/) {
  mdlTMatrix_getIdentity(&TransformStack().current);
}

void mdlCurrTrans_translateOrigin(const DPoint3d* origin) {
  Transform step;
  mdlTMatrix_setTranslation(&step, origin);
  ApplyFirst(step);
}

void mdlCurrTrans_rotateByRMatrix(const RotMatrix* rotation) {
  Transform step;
  mdlTMatrix_fromRMatrix(&step, rotation);
  ApplyFirst(step);
}

void mdlCurrTrans_scale(double scale) {
  Transform step;
  mdlTMatrix_scale(&step, &step, scale, scale, scale);
  ApplyFirst(step);
}

void mdlCurrTrans_transformPointArray(DPoint3d* out, const DPoint3d* in, int count) {
  for (int i = 0; i < count; ++i) {
    // Working on a copy lets out be the same array as in.
    DPoint3d p = in[i];
    mdlTMatrix_transformPoint(&p, &TransformStack().current);
    out[i] = p;
  }
}

namespace plat::cad {

Transform CurrentTransform() { return TransformStack().current; }
int CurrTransDepth() { return static_cast<int>(TransformStack().saved.size()); }

}  // namespace plat::cad
