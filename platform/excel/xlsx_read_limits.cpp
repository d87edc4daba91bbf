#include "platform/excel/xlsx_read_limits.h"

#include "platform/core/machine.h"

namespace plat::xl {
namespace {

XlsxReadLimits& Limits() {
  static XlsxReadLimits limits = kXlsxReadLimits;
  return limits;
}

const bool kRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Limits() = kXlsxReadLimits; });
  return true;
}();

}  // namespace

const XlsxReadLimits& ActiveXlsxReadLimits() { return Limits(); }

void SetXlsxReadLimits(const XlsxReadLimits& limits) { Limits() = limits; }

}  // namespace plat::xl
