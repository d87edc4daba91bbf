#pragma once
// The shapes already sent for one area, by their geometry: a shape the walk
// meets twice (a group's item listed again, the same object reached twice)
// is sent once per area. The two tags tell apart different shapes that share
// a box (an oval inscribed in a square of the same size): the walk gives each
// shape's ID and Type.
#include <vector>

struct CShapeGeoExt {
  double left = 0;  // points, relative to the area
  double top = 0;
  double width = 0;
  double height = 0;
  int tag1 = 0;
  int tag2 = 0;
};

class CShapeGeoExtArray {
 public:
  virtual ~CShapeGeoExtArray() = default;

  void Add(const CShapeGeoExt& geometry) { entries_.push_back(geometry); }
  int GetSize() const { return static_cast<int>(entries_.size()); }
  const CShapeGeoExt& GetAt(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  void RemoveAll() { entries_.clear(); }

  // Index of the first entry with the same box (each side within the shared
  // tolerance) and, unless the box has no width or no height, the same
  // tags; -1 when there is none.
  int Find(const CShapeGeoExt& geometry) const;

 private:
  std::vector<CShapeGeoExt> entries_;
};
