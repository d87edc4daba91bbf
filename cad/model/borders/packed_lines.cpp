/*
 * Looks are numbered once per pass in LookTable, and PackedLine keeps a line's points, row, column
 * and segment position with only that number, rebuilding the full line through Unpack. A number is
 * valid only for the table that gave it, so Of, Unpack and Absorb must all be passed that same
 * table.
 */
#include "cad/model/borders/packed_lines.h"

#include <functional>

namespace gridora::borders {

std::size_t LookTable::Hash::operator()(const CGrdBorder& look) const {
  std::size_t hash = std::hash<std::int32_t>()(look.color);
  const auto mix = [&](std::size_t value) { hash = hash * 0x9E3779B97F4A7C15ULL + value; };
  mix(static_cast<std::uint32_t>(look.dgnWeight));
  mix(static_cast<std::uint32_t>(look.lineStyle));
  mix(static_cast<std::uint32_t>(look.weight));
  mix(look.dgnStyleName.Id());
  mix(static_cast<std::uint8_t>(look.dgnStyleNumber));
  return hash;
}

// The same name number, not merely the same text: the line given back must
// be the one taken.
bool LookTable::Same::operator()(const CGrdBorder& a, const CGrdBorder& b) const {
  return a.color == b.color && a.dgnWeight == b.dgnWeight && a.lineStyle == b.lineStyle &&
         a.weight == b.weight && a.dgnStyleName.SameStorage(b.dgnStyleName) &&
         a.dgnStyleNumber == b.dgnStyleNumber;
}

std::uint32_t LookTable::NumberOf(const CGrdBorder& look) {
  // last_ starts at UINT32_MAX, so the first call always goes to the map; after that, a run of
  // segments with one look skips the hash.
  if (last_ < looks_.size() && Same()(looks_[last_], look)) return last_;
  CGrdBorder key = look;
  // Priority is cleared so the stored look, and every line unpacked from it, carries priority 0.
  key.priority = 0;
  const auto [at, added] = numbers_.try_emplace(key, static_cast<std::uint32_t>(looks_.size()));
  if (added) looks_.push_back(key);
  last_ = at->second;
  return last_;
}

PackedLine PackedLine::Of(const CGrdLine& line, LookTable& looks, std::size_t position) {
  PackedLine packed;
  packed.start = line.start;
  packed.end = line.end;
  packed.look = looks.NumberOf(line);
  packed.row = line.row;
  packed.column = line.column;
  packed.position = static_cast<std::uint32_t>(position);
  return packed;
}

CGrdLine PackedLine::Unpack(const LookTable& looks) const {
  CGrdLine line(looks[look]);
  line.start = start;
  line.end = end;
  line.row = row;
  line.column = column;
  return line;
}

bool PackedLine::Absorb(const CGrdLine& segment, const LookTable& looks) {
  CGrdLine line = Unpack(looks);
  // When they do not join, the packed line keeps its points.
  if (!line.CanJoin(segment)) return false;
  start = line.start;
  end = line.end;
  return true;
}

}  // namespace gridora::borders
