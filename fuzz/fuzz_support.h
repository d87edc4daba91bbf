#pragma once
// What the fuzz targets share: the machine they run on (started on a drive C:
// in a fresh temporary folder, removed at exit) and the checks of what a
// writer appended to a table cell.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "platform/core/machine.h"

namespace gridora::fuzz {

// Stops the run: libFuzzer keeps the input that got here.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

// The host folder of drive C:, made once per process and removed at its exit.
inline const std::string& MachineFolder() {
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridora-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(MachineFolder(), ignored);
    });
    return new std::string(pattern);
  }();
  return *folder;
}

// Starts the machine afresh on the process's own drive C:.
inline void StartMachine(plat::MachineOptions options = {}) {
  options.cDriveFolder = MachineFolder();
  plat::ResetMachine(options);
}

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
