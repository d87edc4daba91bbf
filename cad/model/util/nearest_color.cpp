#include "cad/model/util/nearest_color.h"

#include <cstdint>

#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"

namespace {

constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr int kWhiteIndex = 255;

struct Rgb {
  int red, green, blue;
};

Rgb Split(DWORD rgb) {
  return {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
          static_cast<int>((rgb >> 16) & 0xFF)};
}

bool IsGrey(const Rgb& c) { return c.red == c.green && c.green == c.blue; }

std::uint32_t SquaredDistance(const Rgb& a, const Rgb& b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
}

}  // namespace

namespace gridora {

int NearestColorIndex(DWORD rgb, const ColorTable& table) {
  rgb &= kWhite;
  if (rgb == kBlack) return 0;
  if (rgb == kWhite) return kWhiteIndex;
  const Rgb wanted = Split(rgb);
  const bool grey = IsGrey(wanted);
  int best = 0;
  bool found = false;
  std::uint32_t bestDistance = 0;
  for (int index = 0; index < kColorTableSize; ++index) {
    const Rgb entry = Split(table[index]);
    if (IsGrey(entry) != grey) continue;
    const std::uint32_t distance = SquaredDistance(wanted, entry);
    if (!found || distance < bestDistance) {
      best = index;
      bestDistance = distance;
      found = true;
    }
  }
  return best;
}

}  // namespace gridora

namespace {

// Not thread-local: the host is single-threaded, and the sanitizer build's
// leak check fails reading the dynamic thread-local storage of a library
// loaded by path, as this one is.
NearestColorCache* activeCache = nullptr;

// The model's whole colour table in one call.
gridora::ColorTable ActiveColorTable() {
  gridora::ColorTable table{};
  RGBColorDef colors[gridora::kColorTableSize];
  if (mdlColor_getColorTable(colors, mdlModelRef_getActive()) == SUCCESS)
    for (int index = 0; index < gridora::kColorTableSize; ++index) {
      const RGBColorDef& entry = colors[index];
      table[index] = static_cast<DWORD>(entry.red | (entry.green << 8) | (entry.blue << 16));
    }
  return table;
}

}  // namespace

// Black and white do not depend on the table, so the common black text skips
// reading it.
int NearestColorIndex(DWORD rgb) {
  if ((rgb & kWhite) == kBlack) return 0;
  if ((rgb & kWhite) == kWhite) return kWhiteIndex;
  if (activeCache) return activeCache->IndexOf(rgb);
  return gridora::NearestColorIndex(rgb, ActiveColorTable());
}

NearestColorCache::NearestColorCache() : outer_(activeCache) { activeCache = this; }

NearestColorCache::~NearestColorCache() { activeCache = outer_; }

int NearestColorCache::IndexOf(DWORD rgb) {
  rgb &= kWhite;
  Entry& entry = entries_[(rgb * 0x9E3779B1u) >> 22 & (kEntries - 1)];
  if (entry.index >= 0 && entry.rgb == rgb) return entry.index;
  if (!tableRead_) {
    table_ = ActiveColorTable();
    tableRead_ = true;
  }
  entry = {rgb, gridora::NearestColorIndex(rgb, table_)};
  return entry.index;
}
