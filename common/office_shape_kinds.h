#pragma once
// Office's numbers for the kinds of drawing shape that a shape record
// carries (its Type and AutoShapeType fields): what the add-in reads from
// Excel and the CAD library draws from.
#include <cstdint>

// MsoShapeType.
inline constexpr std::int32_t kTypeAutoShape = 1;
inline constexpr std::int32_t kTypeChart = 3;
inline constexpr std::int32_t kTypeGroup = 6;
inline constexpr std::int32_t kTypeLine = 9;
inline constexpr std::int32_t kTypePicture = 13;
inline constexpr std::int32_t kTypeTextBox = 17;

// MsoAutoShapeType.
inline constexpr std::int32_t kShapeMixed = -2;  // not an AutoShape: lines, pictures, charts, groups
inline constexpr std::int32_t kShapeRectangle = 1;
inline constexpr std::int32_t kShapeRoundedRectangle = 5;
inline constexpr std::int32_t kShapeOctagon = 6;
inline constexpr std::int32_t kShapeIsoscelesTriangle = 7;
inline constexpr std::int32_t kShapeOval = 9;
inline constexpr std::int32_t kShapeHexagon = 10;
inline constexpr std::int32_t kShapeArc = 25;
inline constexpr std::int32_t kShapeRightArrow = 33;
inline constexpr std::int32_t kShapeLeftArrow = 34;
inline constexpr std::int32_t kShapeUpArrow = 35;
inline constexpr std::int32_t kShapeDownArrow = 36;
