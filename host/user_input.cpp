/*
 * Turns the user's master-unit coordinates into UORs of the active model, and one-based view
 * numbers into the host's zero-based indexes. It then sends a data point, moves the cursor or
 * selects.
 */
#include "host/user_input.h"

#include "platform/cad/design_file.h"
#include "platform/cad/input.h"
#include "platform/cad/locate.h"
#include "platform/cad/selection.h"
#include "platform/cad/units.h"

namespace gridora::host {
namespace {

DPoint3d Uors(double x, double y) {
  DPoint3d point{0, 0, 0};
  mdlCnv_masterUnitsToUors(&point.x, x, mdlModelRef_getActive());
  mdlCnv_masterUnitsToUors(&point.y, y, mdlModelRef_getActive());
  return point;
}

}  // namespace

// View 1 is sent as index 0.
void DataPoint(double x, double y, int view) { plat::cad::SendDataPoint(Uors(x, y), view - 1); }

void CursorAt(double x, double y, int view) { plat::cad::MoveCursor(Uors(x, y), view - 1); }

bool SelectAt(double x, double y) {
  const auto found = plat::cad::ElementsAtPoint(Uors(x, y));
  // When nothing is found, false comes back without SelectElement being called.
  return !found.empty() && plat::cad::SelectElement(found.front(), nullptr);
}

}  // namespace gridora::host
