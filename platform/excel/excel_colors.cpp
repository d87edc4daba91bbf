/*
 * Converts between the colour forms of a workbook and of the object model. ARGB values become
 * 0x00BBGGRR by swapping red and blue. Palette indexes go through a 64-entry IndexedPalette. Theme
 * references go through a slot map and then a tint. Tints work in integer hue, luminance and
 * saturation on a 0-255 scale (HlsOfRgb and RgbOfHls), while ModulateLuminance works in floating
 * point. ColorIndexOf searches the palette by squared distance and keeps its answers for the
 * default palette in a table of atomic words, the only changing state here.
 */
#include "platform/excel/excel_colors.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace plat::xl {
namespace {

constexpr ExcelColor kPaletteBlack = 0x000000;
constexpr ExcelColor kPaletteWhite = 0xFFFFFF;
// Palette entry 8 is ColorIndex 1, so PaletteColors and NearestIndex add this offset; entries 0-7
// are never searched.
constexpr int kFirstPaletteIndexed = 8;  // ColorIndex 1

// The default palette as 0xRRGGBB, indexed 0-63.
constexpr std::array<std::uint32_t, kIndexedColors> kDefaultRgb = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 0-7
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8-15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16-23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24-31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32-39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40-47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48-55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56-63
};

// Stored as 0xRRGGBB in the scheme's order; ColorOfTheme maps an index to a slot here and converts
// only after tinting.
constexpr ThemeColors kOfficeTheme = {0x000000, 0xFFFFFF, 0x44546A, 0xE7E6E6, 0x4472C4, 0xED7D31,
                                      0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Theme colour references count lt1, dk1, lt2, dk2 where the scheme lists
// dk1, lt1, dk2, lt2.
constexpr std::array<int, kThemeColors> kSchemeSlotOfThemeIndex = {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};

int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
// Red goes in the highest byte; ColorFromArgb passes blue first to get 0x00BBGGRR instead.
std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

// Hue, luminance and saturation on integer scales, as the Windows colour
// dialog computes them (HLSMAX and RGBMAX 255 here).
constexpr int kHlsMax = 255;
constexpr int kRgbMax = 255;
// Greys get hue 170 and saturation 0; RgbOfHls ignores the hue whenever saturation is 0.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;
constexpr double kCutSlack = 1e-6;  // a channel of 78.9999999 is 79, not 78

struct Hls {
  int hue, luminance, saturation;
};

// Needs high != low, which HlsOfRgb ensures by returning early for greys. Each delta is the
// channel's distance below the highest channel, scaled to a sixth of the hue circle and rounded by
// adding half the range. Pure red gives delta(b) = delta(g) = 42, so its hue is 0.
int HueOfDeltas(int r, int g, int b, int high, int low) {
  const int range = high - low;
  auto delta = [&](int channel) { return ((high - channel) * (kHlsMax / 6) + range / 2) / range; };
  int hue = 0;
  if (r == high) hue = delta(b) - delta(g);
  else if (g == high) hue = kHlsMax / 3 + delta(r) - delta(b);
  else hue = 2 * kHlsMax / 3 + delta(g) - delta(r);
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  return hue;
}

Hls HlsOfRgb(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  // Rounded to nearest: 0x808080 gives (256 * 255 + 255) / 510 = 128.
  const int luminance = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (high == low) return {kUndefinedHue, luminance, 0};
  const int sum = high + low;
  // Neither denominator can be zero, because greys have already returned and both sum = 0 and sum
  // = 510 would make a grey.
  const int saturation = luminance <= kHlsMax / 2 ? ((high - low) * kHlsMax + sum / 2) / sum
                                                  : ((high - low) * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  return {HueOfDeltas(r, g, b, high, low), luminance, saturation};
}

// Wraps the hue only once; RgbOfHls passes at most one third of the scale beyond either end, so
// one wrap suffices.
int ChannelOfHue(int low, int high, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return high;
  if (hue < kHlsMax * 2 / 3) return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return low;
}

std::uint32_t RgbOfHls(const Hls& hls) {
  if (hls.saturation == 0) {
    const int grey = hls.luminance * kRgbMax / kHlsMax;
    return Rgb(grey, grey, grey);
  }
  const int l = hls.luminance, s = hls.saturation;
  // The usual two HLS helper values: high is the top of the channel ramp and low is its mirror
  // around the luminance.
  const int high = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int low = 2 * l - high;
  auto channel = [&](int hue) {
    return std::clamp((ChannelOfHue(low, high, hue) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
  };
  return Rgb(channel(hls.hue + kHlsMax / 3), channel(hls.hue), channel(hls.hue - kHlsMax / 3));
}

// At most 3 * 255 * 255 = 195075, so an int holds it.
int SquaredDistance(ExcelColor a, ExcelColor b) {
  int sum = 0;
  for (const int shift : {0, 8, 16}) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += difference * difference;
  }
  return sum;
}

}  // namespace

// For example, 0xFF4472C4 becomes 0xC47244.
ExcelColor ColorFromArgb(std::uint32_t argb) { return Rgb(Blue(argb), Green(argb), Red(argb)); }

const IndexedPalette& DefaultIndexedPalette() {
  static const IndexedPalette palette = [] {
    IndexedPalette colors{};
    // Built on first call; the language makes this static's initialisation happen once, even
    // across threads.
    std::transform(kDefaultRgb.begin(), kDefaultRgb.end(), colors.begin(), ColorFromArgb);
    return colors;
  }();
  return palette;
}

// File entries replace the defaults from index 0 on; entries past the 64th are ignored.
IndexedPalette WorkbookPalette(std::span<const std::uint32_t> fileIndexedArgb) {
  IndexedPalette palette = DefaultIndexedPalette();
  const std::size_t count = std::min(fileIndexedArgb.size(), palette.size());
  std::transform(fileIndexedArgb.begin(), fileIndexedArgb.begin() + static_cast<std::ptrdiff_t>(count), palette.begin(),
                 ColorFromArgb);
  return palette;
}

// 64 and 65 are black and white whatever the palette says.
std::optional<ExcelColor> ColorOfIndexed(int indexed, const IndexedPalette& palette) {
  if (indexed == kSystemForegroundIndexed) return kPaletteBlack;
  if (indexed == kSystemBackgroundIndexed) return kPaletteWhite;
  if (indexed < 0 || indexed >= kIndexedColors) return std::nullopt;
  return palette[static_cast<std::size_t>(indexed)];
}

std::array<ExcelColor, kPaletteColors> PaletteColors(const IndexedPalette& palette) {
  std::array<ExcelColor, kPaletteColors> colors{};
  std::copy_n(palette.begin() + kFirstPaletteIndexed, kPaletteColors, colors.begin());
  return colors;
}

namespace {

// A reader asks the colour index of each cell's font, fill and borders, and a
// workbook has few colours: answers for the default palette are kept, one
// word a slot (colour, index, a bit for "set"), so threads see whole words.
constexpr std::size_t kKeptAnswers = 256;
// A multiplicative hash: the 32-bit product wraps, and its bits 24-31 choose one of the 256 slots.
constexpr std::uint32_t kSlotHash = 0x9E3779B1u;
// Each word holds the colour in its high 32 bits, the index shifted left by one, and bit 0 set
// once filled. A zero word therefore reads as empty.
std::array<std::atomic<std::uint64_t>, kKeptAnswers> keptAnswers{};

// Starts at ColorIndex 1 and replaces the best only on a strictly smaller distance, so ties keep
// the lower index. It stops at the first exact match.
int NearestIndex(ExcelColor color, const IndexedPalette& palette) {
  int best = 1;
  int bestDistance = SquaredDistance(color, palette[kFirstPaletteIndexed]);
  for (int index = 2; index <= kPaletteColors && bestDistance > 0; ++index) {
    const int distance = SquaredDistance(color, palette[static_cast<std::size_t>(index - 1 + kFirstPaletteIndexed)]);
    if (distance < bestDistance) best = index, bestDistance = distance;
  }
  return best;
}

}  // namespace

int ColorIndexOf(ExcelColor color, const IndexedPalette& palette) {
  // The table is used only when the default palette object itself is passed, matched by address;
  // an equal copy is still searched.
  if (&palette != &DefaultIndexedPalette()) return NearestIndex(color, palette);
  std::atomic<std::uint64_t>& slot = keptAnswers[(color * kSlotHash) >> 24 & (kKeptAnswers - 1)];
  const std::uint64_t kept = slot.load(std::memory_order_relaxed);
  // One word carries both key and answer, so relaxed loads never see a mixed answer. Two colours
  // sharing a slot just overwrite each other and cost a new search.
  if ((kept & 1) != 0 && kept >> 32 == color) return static_cast<int>((kept & 0xFFFFFFFFu) >> 1);
  const int index = NearestIndex(color, palette);
  slot.store(std::uint64_t{color} << 32 | static_cast<std::uint64_t>(index) << 1 | 1, std::memory_order_relaxed);
  return index;
}

const ThemeColors& OfficeThemeColors() { return kOfficeTheme; }

std::uint32_t ApplyTint(std::uint32_t rgb, double tint) {
  rgb &= kPaletteWhite;
  // Both 0 and NaN fail `tint != 0`, so the colour comes back with only its alpha cut.
  if (!(tint != 0)) return rgb;  // also NaN: no change
  tint = std::clamp(tint, -1.0, 1.0);
  Hls hls = HlsOfRgb(rgb);
  // White darkened by -0.5: luminance 255 * 0.5 = 127.5 rounds to 128, and as a grey that gives
  // 0x808080.
  const double luminance = tint < 0 ? hls.luminance * (1 + tint) : hls.luminance * (1 - tint) + kHlsMax * tint;
  hls.luminance = std::clamp(static_cast<int>(std::lround(luminance)), 0, kHlsMax);
  return RgbOfHls(hls);
}

std::uint32_t ModulateLuminance(std::uint32_t rgb, double mod, double off) {
  const double r = Red(rgb) / 255.0, g = Green(rgb) / 255.0, b = Blue(rgb) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double luminance = std::clamp((high + low) / 2 * mod + off, 0.0, 1.0);
  if (high == low) {
    // Channels are truncated, not rounded; the slack stops 78.9999999 from dropping to 78.
    const int grey = static_cast<int>(luminance * kRgbMax + kCutSlack);
    return Rgb(grey, grey, grey);
  }
  // The same hue and saturation around the new luminance: each channel keeps
  // its place between the lowest and highest.
  const double saturation = (high - low) / (1 - std::abs(high + low - 1));
  const double chroma = (1 - std::abs(2 * luminance - 1)) * saturation;
  const double newLow = luminance - chroma / 2;
  auto channel = [&](double c) {
    // Each channel keeps its relative position between the old lowest and highest channels, spread
    // over the new chroma.
    return static_cast<int>((newLow + (c - low) / (high - low) * chroma) * kRgbMax + kCutSlack);
  };
  return Rgb(channel(r), channel(g), channel(b));
}

// Index 0 reads slot 1 (lt1, white in the Office theme) and index 1 reads slot 0 (dk1). The tint
// is applied in 0xRRGGBB before the swap to 0x00BBGGRR.
std::optional<ExcelColor> ColorOfTheme(int themeIndex, double tint, const ThemeColors& theme) {
  if (themeIndex < 0 || themeIndex >= kThemeColors) return std::nullopt;
  const std::uint32_t rgb = theme[static_cast<std::size_t>(kSchemeSlotOfThemeIndex[static_cast<std::size_t>(themeIndex)])];
  return ColorFromArgb(ApplyTint(rgb, tint));
}

}  // namespace plat::xl
