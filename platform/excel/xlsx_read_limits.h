#pragma once
// The reader's limits on what a package's parts cost once parsed: those in
// force are kMaxXmlNodes and kMaxCells (xlsx_reader.h), or smaller ones a
// test set until the machine is reset, so that a part past them need not
// take gigabytes to build.
#include <cstdint>

#include "platform/core/export.h"
#include "platform/excel/xlsx_reader.h"

namespace plat::xl {

struct XlsxReadLimits {
  std::uint64_t xmlNodes;  // in one part, or one piece of a sheet's rows
  std::uint64_t cells;     // in the book, runs of cells' own texts counted
};

inline constexpr XlsxReadLimits kXlsxReadLimits{kMaxXmlNodes, kMaxCells};

PLATFORM_API const XlsxReadLimits& ActiveXlsxReadLimits();
PLATFORM_API void SetXlsxReadLimits(const XlsxReadLimits& limits);

}  // namespace plat::xl
