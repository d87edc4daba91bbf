#pragma once
// What every drawing shape does when it writes its elements: the ImportObj
// switch, the AutoShape level, colour indexes and weights, and appending to
// the table cell only elements whose geometry is finite.
#include <cstdint>

#include "platform/cad/element_descr.h"

namespace shape_output {

// The heaviest line weight a DGN element carries.
inline constexpr UInt32 kMaxWeight = 31;

// True when ImportObj of the current setup has `bit`.
bool Imports(std::int32_t bit);

// A line weight in points truncated to a DGN weight: 0 below 1, at most
// kMaxWeight.
UInt32 WeightOf(double points);

// The colour index nearest to an Excel RGB colour.
UInt32 ColorOf(std::int32_t rgb);

// Puts the element on the AutoShape level and gives it its colour; a null
// weight or style leaves that part as created.
void Dress(MSElement& element, UInt32 color, const UInt32* weight, const Int32* style);

// Appends the element to the descriptor unless a coordinate, axis or angle of
// it is not finite; false when it was left out.
bool Append(MSElementDescr* descriptor, const MSElement& element);

// `from` moved by `distance` in the direction `angle` (radians).
DPoint3d Offset(const DPoint3d& from, double angle, double distance);

bool IsFinite(const DPoint3d& point);

}  // namespace shape_output
