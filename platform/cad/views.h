#pragma once
// The CAD host's eight views (numbers 0..7): which are open, the rotation of
// each, the view the user works in, and redraws (recorded in the transcript as
// OutputKind::ViewUpdate). A fresh machine has view 0 open and current, every
// view in top orientation (identity rotation).
#include "platform/cad/mdl_types.h"

inline constexpr int MAX_VIEWS = 8;

PLATFORM_API bool mdlView_isActive(int view);
// Redraws an open view; ERROR for a view number out of range or a closed view.
PLATFORM_API int mdlView_updateSingle(int view);
// Redraws each open view whose flag is set in `views` (MAX_VIEWS flags); null
// means all views. incremental and drawMode are the host's redraw options.
PLATFORM_API int mdlView_updateMulti(const bool* views, bool incremental, int drawMode);
// Sets the rotation of a view; ERROR for a view number out of range, a closed
// view or a matrix that is not a rotation (rows not orthonormal).
PLATFORM_API int mdlView_rotateToRMatrix(const RotMatrix* matrix, int view);
// The view of the last data point or cursor position (the host's current view).
PLATFORM_API int mdlView_getCurrent();

namespace plat::cad {
// Opens or closes a view (tests, host); false for a number out of range.
PLATFORM_API bool SetViewActive(int view, bool active);
// Makes a view current; false for a number out of range.
PLATFORM_API bool SetCurrentView(int view);
// The rotation of an open view; false for a number out of range or a closed view.
PLATFORM_API bool GetViewRotation(int view, RotMatrix& rotation);
}  // namespace plat::cad
