/*
 * Turns a stored DrawingColor into an RGB value with alpha. ResolveDrawingColor first picks a base
 * by kind: the literal rgb, a system colour's stored last colour or its default, a preset by name,
 * or a theme slot by scheme name. For "phClr" it resolves the placeholder instead. ApplyModifiers
 * then applies shade, tint and alpha in stored order. It gathers lumMod and lumOff and applies
 * them once, after the loop, through ModulateLuminance.
 */
#include "platform/excel/drawing_color.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/excel/excel_colors.h"

namespace plat::xl {
namespace {

// A stored modifier of 50000 becomes 0.5.
constexpr double kPercent = 100000.0;  // modifiers are in 1/1000 percent
constexpr int kChannelMax = 255;
constexpr std::uint32_t kDrawingBlack = 0x000000;
constexpr std::uint32_t kDrawingWhite = 0xFFFFFF;

// Scheme names and their slot in the theme's order (dk1, lt1, dk2, lt2, ...).
constexpr std::pair<std::string_view, std::size_t> kSchemeSlots[] = {
    {"dk1", 0},     {"tx1", 0},     {"lt1", 1},     {"bg1", 1},     {"dk2", 2},      {"tx2", 2},
    {"lt2", 3},     {"bg2", 3},     {"accent1", 4}, {"accent2", 5}, {"accent3", 6},  {"accent4", 7},
    {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};

// The preset colours shapes of the spreadsheet use; others are black.
constexpr std::pair<std::string_view, std::uint32_t> kPresetColors[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"gray", 0x808080}, {"orange", 0xFFA500}};

// An unknown name gives nothing, and the whole colour is then unresolved.
std::optional<std::uint32_t> SchemeColor(std::string_view name, const Theme& theme) {
  for (const auto& [slot, index] : kSchemeSlots)
    if (slot == name) return theme.colors[index];
  return std::nullopt;
}

// A nonzero rgb is taken as the stored last colour. For "windowText" it is returned even when it
// is zero, which is black. Otherwise "window" gives white and any other name gives black.
std::uint32_t SystemColor(const DrawingColor& color) {
  if (color.rgb != 0 || color.name == "windowText") return color.rgb;  // lastClr
  return color.name == "window" ? kDrawingWhite : kDrawingBlack;
}

std::uint32_t PresetColor(std::string_view name) {
  for (const auto& [preset, rgb] : kPresetColors)
    if (preset == name) return rgb;
  return kDrawingBlack;
}

// Each channel moved by `channel(value)`.
template <class Channel>
std::uint32_t EachChannel(std::uint32_t rgb, Channel channel) {
  // Each result is rounded and clamped to 0..255. A tint of 0.5 on 64 gives 64*0.5 + 255*0.5 =
  // 159.5, which rounds to 160.
  std::uint32_t out = 0;
  for (const int shift : {16, 8, 0}) {
    const int value = static_cast<int>((rgb >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::lround(channel(value))), 0, kChannelMax))
           << shift;
  }
  return out;
}

// A later lumMod or lumOff replaces an earlier one. Because luminance is applied after the loop,
// it acts after any shade or tint, whatever the stored order.
ResolvedColor ApplyModifiers(ResolvedColor color, const std::vector<ColorModifier>& modifiers) {
  double lumMod = 1.0, lumOff = 0.0;
  bool luminance = false;
  for (const ColorModifier& modifier : modifiers) {
    const double value = modifier.value / kPercent;
    if (modifier.name == "lumMod") lumMod = value, luminance = true;
    else if (modifier.name == "lumOff") lumOff = value, luminance = true;
    else if (modifier.name == "shade") color.rgb = EachChannel(color.rgb, [&](int c) { return c * value; });
    else if (modifier.name == "tint")
      color.rgb = EachChannel(color.rgb, [&](int c) { return c * value + kChannelMax * (1 - value); });
    else if (modifier.name == "alpha") color.alpha = std::clamp(value, 0.0, 1.0);
  }
  // This runs only when lumMod or lumOff appeared. The one not given keeps its identity value, 1
  // or 0.
  if (luminance) color.rgb = ModulateLuminance(color.rgb, lumMod, lumOff);
  return color;
}

}  // namespace

// The placeholder is resolved without a placeholder of its own, so a "phClr" inside it gives
// nothing. The placeholder's own modifiers, alpha included, come first, and this colour's
// modifiers are applied on top.
std::optional<ResolvedColor> ResolveDrawingColor(const DrawingColor& color, const Theme& theme,
                                                 const DrawingColor* placeholder) {
  std::optional<ResolvedColor> base;
  switch (color.kind) {
    case DrawingColor::Kind::None: return std::nullopt;
    case DrawingColor::Kind::Rgb: base = ResolvedColor{color.rgb}; break;
    case DrawingColor::Kind::System: base = ResolvedColor{SystemColor(color)}; break;
    case DrawingColor::Kind::Preset: base = ResolvedColor{PresetColor(color.name)}; break;
    case DrawingColor::Kind::Scheme:
      if (color.name == "phClr") {
        if (placeholder) base = ResolveDrawingColor(*placeholder, theme);
      } else if (const auto rgb = SchemeColor(color.name, theme)) {
        base = ResolvedColor{*rgb};
      }
      break;
  }
  // This is reached for an unknown scheme name, or for "phClr" without a placeholder or with an
  // unresolvable one.
  if (!base) return std::nullopt;
  return ApplyModifiers(*base, color.modifiers);
}

}  // namespace plat::xl
