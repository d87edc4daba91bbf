#pragma once
// Checks the fuzz targets share: a stop that keeps the input, and the checks
// of what a writer appended to a table cell. The machine they run on comes
// from fuzz/fuzz_machine.h.
#include <cmath>
#include <cstdlib>

#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"

namespace gridora::fuzz {

// The heaviest line weight an element holds.
inline constexpr UInt32 kMaxWeight = 31;

inline bool Finite(const DPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Every element appended to the cell, and every element inside those (the
// lines of a text node), has finite geometry and a weight the format can hold.
inline void CheckWritten(const MSElementDescr& cell) {
  for (const auto& component : cell.components) {
    const MSElement& el = component->el;
    for (const DPoint3d& p : el.points) Check(Finite(p));
    Check(Finite(el.origin));
    Check(std::isfinite(el.primaryAxis) && std::isfinite(el.secondaryAxis));
    Check(std::isfinite(el.startAngle) && std::isfinite(el.sweepAngle));
    Check(std::isfinite(el.textWidth) && std::isfinite(el.textHeight));
    Check(el.weight <= kMaxWeight || el.weight == WEIGHT_BYLEVEL);
    CheckWritten(*component);
  }
}

}  // namespace gridora::fuzz
