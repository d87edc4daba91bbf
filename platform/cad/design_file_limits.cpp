/*
 * Holds the limits in force as one machine setting that starts at kDesignFileLimits; both calls
 * read or replace that one value.
 */
#include "platform/cad/design_file_limits.h"

#include "platform/core/machine_setting.h"

namespace plat::cad {
namespace {

MachineSetting<DesignFileLimits> designFileLimits(kDesignFileLimits);

}  // namespace

const DesignFileLimits& ActiveDesignFileLimits() { return designFileLimits.Get(); }

void SetDesignFileLimits(const DesignFileLimits& limits) { designFileLimits.Set(limits); }

}  // namespace plat::cad
