#pragma once
// Base types of the CAD host's programming interface, shared by every part of
// the CAD stand-in (design model, fonts, messages, maths, rasters).
#include <cstdint>

#include "platform/core/export.h"

using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using UInt64 = std::uint64_t;
using ElementID = std::uint64_t;  // an element's unique identity in its file
using LevelID = std::uint32_t;
using MSWChar = char16_t;         // wide text of the CAD host is UTF-16

// Status codes of the `mdl` calls: SUCCESS, or ERROR / a specific MDLERR_ code.
inline constexpr int SUCCESS = 0;
inline constexpr int ERROR = -1;

struct DPoint2d {
  double x = 0, y = 0;
};

struct DPoint3d {
  double x = 0, y = 0, z = 0;
};
using DVec3d = DPoint3d;

struct DRange3d {
  DPoint3d low, high;
};

// A 3x3 rotation matrix, row-major: form3d[row][column].
struct RotMatrix {
  double form3d[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// An affine transform: the 3x3 part in columns 0-2, the translation in column 3.
struct Transform {
  double form3d[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};
