/*
 * Gives the current setup, or else one static setup that is built once with the Reset values.
 */
#include "cad/model/options/setup_fallback.h"

const GridoraSetup& CurrentSetupOrReset() {
  if (const GridoraSetup* setup = GetCurrentSetup()) return *setup;
  static const GridoraSetup kResetSetup;
  return kResetSetup;
}
