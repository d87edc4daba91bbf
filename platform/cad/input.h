#pragma once
// What the user does in the CAD host, sent by the host driver and by tests.
// Points are UORs, as the host gives them to commands; elements stay in master
// units (commands convert with mdlCnv_*). Each event opens one undo group.
#include <memory>
#include <vector>

#include "platform/cad/element_descr.h"

// The draw mode dynamics are run with: what is displayed in it is shown for
// one cursor position only and never enters the model.
inline constexpr int TEMPDRAW = 3;

namespace plat::cad {

// A data point in a view (which becomes the current view).
PLATFORM_API void SendDataPoint(const DPoint3d& point, int view);
// The cursor moves to a point in a view (which becomes current): the running
// command's dynamics run in TEMPDRAW; their displays replace the frame.
PLATFORM_API void MoveCursor(const DPoint3d& point, int view);
// The reset button.
PLATFORM_API void SendReset();
// Copies of what the dynamics displayed at the last cursor position.
PLATFORM_API const std::vector<std::unique_ptr<MSElementDescr>>& DynamicsFrame();

}  // namespace plat::cad
