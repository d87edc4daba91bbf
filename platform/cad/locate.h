#pragma once
// Locating elements for a modify command. A data point offers, newest first,
// the active model's live top-level elements whose x-y range, widened by the
// locate tolerance, holds the point (converted from UORs to master units).
// The filter (if any) decides; the first accepted one is located: it is
// highlighted and becomes the current element (mdlElement_getFilePos with
// FILEPOS_CURRENT). When none is accepted, the nothing-found function runs.
// The next data point calls the command's accept function, and locating
// starts again. A reset while an element is located drops it for the next
// accepted candidate of the same data point (none left: nothing is located);
// a reset with nothing located runs the command's reset function.
#include <vector>

#include "platform/cad/mdl_types.h"

struct DgnModelRefStruct;

// Filter: (file position, model) -> 1 accept, 0 reject.
using MdlLocateFilterFunc = int (*)(UInt32 filePos, DgnModelRefStruct* model);
// Nothing found at a data point.
using MdlNoElementFunc = void (*)();

// Types of mdlLocate_setFunction.
inline constexpr int LOCATE_FILTER = 4;
inline constexpr int LOCATE_NOELEMENT = 8;

// The default locate settings: every element type may be located.
PLATFORM_API void mdlLocate_normal();
// Starts locating afresh (forgets a located element).
PLATFORM_API void mdlLocate_init();
// Sets the filter or the nothing-found function; another type (or a function
// of the wrong shape) is logged and gives ERROR.
PLATFORM_API int mdlLocate_setFunction(int type, MdlLocateFilterFunc function);
PLATFORM_API int mdlLocate_setFunction(int type, MdlNoElementFunc function);

namespace plat::cad {

// The locate tolerance in master units added on every side of an element's
// range; kDefaultLocateTolerance after a machine reset.
inline constexpr double kDefaultLocateTolerance = 0.5;
PLATFORM_API void SetLocateTolerance(double masterUnits);
PLATFORM_API double LocateTolerance();
// The active model's live top-level elements whose range, widened by the
// locate tolerance, holds a point (UORs), newest first: what a pick there finds.
PLATFORM_API std::vector<UInt32> ElementsAtPoint(const DPoint3d& uors);
// The located element's file position (0: none).
PLATFORM_API UInt32 LocatedElement();

}  // namespace plat::cad
