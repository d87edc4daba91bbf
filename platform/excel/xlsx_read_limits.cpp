/*
 * Keeps the limits in a machine setting that starts at kXlsxReadLimits; ActiveXlsxReadLimits
 * returns the current value and SetXlsxReadLimits replaces it.
 */
#include "platform/excel/xlsx_read_limits.h"

#include "platform/core/machine_setting.h"

namespace plat::xl {
namespace {

MachineSetting<XlsxReadLimits> xlsxReadLimits(kXlsxReadLimits);

}  // namespace

const XlsxReadLimits& ActiveXlsxReadLimits() { return xlsxReadLimits.Get(); }

void SetXlsxReadLimits(const XlsxReadLimits& limits) { xlsxReadLimits.Set(limits); }

}  // namespace plat::xl
