#pragma once
// The CAD host's current transformation: how the coordinates that a caller
// hands to the element creators map to the design model's coordinates. The
// model keeps master units, so the master-units identity is the identity.
// mdlCurrTrans_begin saves the current transformation on a stack and
// mdlCurrTrans_end restores it, so a caller can change it for a while.
#include "platform/cad/mdl_types.h"

PLATFORM_API void mdlCurrTrans_begin();
// Restores the transformation saved by the matching begin; without one it
// does nothing (the outermost transformation cannot be popped).
PLATFORM_API void mdlCurrTrans_end();
// Caller coordinates in master units. useGlobalOrigin: measured from the
// model's global origin, which is the zero point here.
PLATFORM_API void mdlCurrTrans_masterUnitsIdentity(int useGlobalOrigin);
// Moves, rotates or scales the current transformation (applied to the
// caller's coordinates before the current one).
PLATFORM_API void mdlCurrTrans_translateOrigin(const DPoint3d* origin);
PLATFORM_API void mdlCurrTrans_rotateByRMatrix(const RotMatrix* rotation);
PLATFORM_API void mdlCurrTrans_scale(double scale);
// out[i] := current transformation of in[i]; out may be in.
PLATFORM_API void mdlCurrTrans_transformPointArray(DPoint3d* out, const DPoint3d* in, int count);

// A current transformation kept for the life of the scope: begun when made,
// ended on every way out, so that an exception cannot leave a begin open.
class CurrTransScope {
 public:
  CurrTransScope() { mdlCurrTrans_begin(); }
  ~CurrTransScope() { mdlCurrTrans_end(); }
  CurrTransScope(const CurrTransScope&) = delete;
  CurrTransScope& operator=(const CurrTransScope&) = delete;
};

namespace plat::cad {
PLATFORM_API Transform CurrentTransform();
// Number of begins not yet ended.
PLATFORM_API int CurrTransDepth();
}  // namespace plat::cad
