#pragma once
// The number of the view of the last data point of a table command; -1 when
// none was given. Used for display, picture attachment and view refresh.
#include <cstdint>

inline constexpr std::int32_t kNoDataPointView = -1;

extern std::int32_t DataPointView;
