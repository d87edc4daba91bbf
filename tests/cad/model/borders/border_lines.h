#pragma once
// Border segments as comparable values: tests compare the segments of a
// table as sorted sets, since their order is of no consequence to a drawing.
#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "cad/model/table/grd_line.h"

namespace gridora::testing {

struct Segment {
  double x0, y0, x1, y1;
  std::string style;
  int color;

  auto Key() const { return std::tie(x0, y0, x1, y1, style, color); }
  bool operator==(const Segment& other) const { return Key() == other.Key(); }
  bool operator<(const Segment& other) const { return Key() < other.Key(); }
};

inline std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ") '" << s.style
             << "' #" << s.color;
}

inline std::vector<Segment> SortedSegments(const CGrdLineArray& lines) {
  std::vector<Segment> segments;
  for (const CGrdLine& line : lines)
    segments.push_back({line.start.x, line.start.y, line.end.x, line.end.y, std::string(line.dgnStyleName), line.color});
  std::sort(segments.begin(), segments.end());
  return segments;
}

inline std::vector<Segment> Sorted(std::vector<Segment> segments) {
  std::sort(segments.begin(), segments.end());
  return segments;
}

}  // namespace gridora::testing
