#pragma once
// Colours of the test workbooks: RGB as a workbook is written, and the same
// colours as the spreadsheet's Color properties give them (BGR).
#include <cstdint>

namespace gridora::testing {

inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kYellow = 0xFFFF00;
inline constexpr std::int32_t kRedBgr = 0x0000FF;
inline constexpr std::int32_t kBlueBgr = 0xFF0000;
inline constexpr std::int32_t kYellowBgr = 0x00FFFF;

}  // namespace gridora::testing
