/*
 * Names Excel's enumeration values, grouped by the property they belong to. Names in different
 * groups can share a value. -4142 is xlLineStyleNone, xlColorIndexNone, xlUnderlineStyleNone and
 * xlPatternNone. -4105 is both automatic values, and -4128 is both xlHorizontal and
 * xlPatternHorizontal. 1 is xlGeneral, xlContinuous, xlHairline and xlPatternSolid. A value
 * therefore means something only together with the field it came from.
 */
#pragma once
// Excel's enumeration values, by their published names. The table model keeps
// the values Excel reports, so that it reads like the worksheet; the few
// translations to DGN happen in named places.
#include <cstdint>

// Orientation.
inline constexpr std::int32_t xlHorizontal = -4128;
// These two are one apart, which lets CellLook::SetOrientation test for both with one range.
inline constexpr std::int32_t xlUpward = -4171;
inline constexpr std::int32_t xlDownward = -4170;

// Horizontal and vertical alignment.
inline constexpr std::int32_t xlLeft = -4131;
// xlCenter serves both horizontal and vertical alignment.
inline constexpr std::int32_t xlCenter = -4108;
inline constexpr std::int32_t xlRight = -4152;
inline constexpr std::int32_t xlGeneral = 1;
inline constexpr std::int32_t xlCenterAcrossSelection = 7;
inline constexpr std::int32_t xlTop = -4160;
inline constexpr std::int32_t xlBottom = -4107;

// Border line styles.
inline constexpr std::int32_t xlContinuous = 1;
inline constexpr std::int32_t xlDash = -4115;
inline constexpr std::int32_t xlDot = -4118;
inline constexpr std::int32_t xlDashDot = 4;
inline constexpr std::int32_t xlDashDotDot = 5;
// xlSlantDashDot has the same value, 13, as xlPatternLightDown.
inline constexpr std::int32_t xlSlantDashDot = 13;
inline constexpr std::int32_t xlDouble = -4119;
inline constexpr std::int32_t xlLineStyleNone = -4142;

// Border weights.
inline constexpr std::int32_t xlHairline = 1;
inline constexpr std::int32_t xlThin = 2;
// xlMedium is negative and the other weights are positive, so weights cannot be ordered by their
// values.
inline constexpr std::int32_t xlMedium = -4138;
inline constexpr std::int32_t xlThick = 4;

// Border edges (Borders.Item).
inline constexpr std::int32_t xlDiagonalDown = 5;
// The edge values run from 5 to 10 without a gap, diagonals first.
inline constexpr std::int32_t xlDiagonalUp = 6;
inline constexpr std::int32_t xlEdgeLeft = 7;
inline constexpr std::int32_t xlEdgeTop = 8;
inline constexpr std::int32_t xlEdgeBottom = 9;
inline constexpr std::int32_t xlEdgeRight = 10;

// Colour indexes and underline.
inline constexpr std::int32_t xlColorIndexNone = -4142;
inline constexpr std::int32_t xlColorIndexAutomatic = -4105;
inline constexpr std::int32_t xlUnderlineStyleNone = -4142;

// Interior patterns.
inline constexpr std::int32_t xlPatternSolid = 1;
inline constexpr std::int32_t xlPatternNone = -4142;
inline constexpr std::int32_t xlPatternAutomatic = -4105;
inline constexpr std::int32_t xlPatternVertical = -4166;
inline constexpr std::int32_t xlPatternUp = -4162;
inline constexpr std::int32_t xlPatternHorizontal = -4128;
inline constexpr std::int32_t xlPatternGray75 = -4126;
inline constexpr std::int32_t xlPatternGray50 = -4125;
inline constexpr std::int32_t xlPatternGray25 = -4124;
inline constexpr std::int32_t xlPatternDown = -4121;
// Patterns 9 to 18 are consecutive; of the other patterns, only xlPatternSolid is positive.
inline constexpr std::int32_t xlPatternChecker = 9;
inline constexpr std::int32_t xlPatternSemiGray75 = 10;
inline constexpr std::int32_t xlPatternLightHorizontal = 11;
inline constexpr std::int32_t xlPatternLightVertical = 12;
inline constexpr std::int32_t xlPatternLightDown = 13;
inline constexpr std::int32_t xlPatternLightUp = 14;
inline constexpr std::int32_t xlPatternGrid = 15;
inline constexpr std::int32_t xlPatternCrissCross = 16;
inline constexpr std::int32_t xlPatternGray16 = 17;
inline constexpr std::int32_t xlPatternGray8 = 18;
