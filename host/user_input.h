#pragma once
// The user's pointing in the CAD host, in master units and views numbered
// 1 to 8 as the user sees them; the host gets UORs and view indexes.
namespace gridora::host {

inline constexpr int kDefaultView = 1;
inline constexpr int kViewCount = 8;

void DataPoint(double x, double y, int view);
void CursorAt(double x, double y, int view);
// Selects the newest element at the point; false when there is none.
bool SelectAt(double x, double y);

}  // namespace gridora::host
