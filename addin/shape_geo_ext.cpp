#include "addin/shape_geo_ext.h"

#include "addin/uti_func.h"

namespace {

bool SameBox(const CShapeGeoExt& a, const CShapeGeoExt& b) {
  return CUtiFunc::IsEqual(a.left, b.left) && CUtiFunc::IsEqual(a.top, b.top) &&
         CUtiFunc::IsEqual(a.width, b.width) && CUtiFunc::IsEqual(a.height, b.height);
}

}  // namespace

int CShapeGeoExtArray::Find(const CShapeGeoExt& geometry) const {
  // A flat box (a horizontal or vertical line) is told apart by its box alone.
  const bool flat = CUtiFunc::IsEqual(geometry.width, 0) || CUtiFunc::IsEqual(geometry.height, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const CShapeGeoExt& entry = entries_[i];
    if (!SameBox(entry, geometry)) continue;
    if (flat || (entry.tag1 == geometry.tag1 && entry.tag2 == geometry.tag2)) return static_cast<int>(i);
  }
  return -1;
}
