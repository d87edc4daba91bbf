// A raster's image inside its frame in the model's SVG picture: the file as a
// data URI, mapped onto the frame's corners (so rotation comes along).
#include <array>
#include <string_view>

#include "platform/cad/raster_state.h"
#include "platform/win/files.h"

namespace plat::cad::detail {
namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64Group = 3;

struct Signature {
  std::string_view start;
  const char* mime;
};

constexpr std::array<Signature, 4> kSignatures = {{
    {{"\x89PNG", 4}, "image/png"},
    {{"\xFF\xD8\xFF", 3}, "image/jpeg"},
    {{"GIF8", 4}, "image/gif"},
    {{"BM", 2}, "image/bmp"},
}};

const char* MimeOf(const std::vector<BYTE>& bytes) {
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const Signature& signature : kSignatures)
    if (head.substr(0, signature.start.size()) == signature.start) return signature.mime;
  return nullptr;
}

std::string Base64(const std::vector<BYTE>& bytes) {
  std::string text;
  text.reserve((bytes.size() + kBase64Group - 1) / kBase64Group * 4);
  for (std::size_t i = 0; i < bytes.size(); i += kBase64Group) {
    const std::size_t count = std::min(kBase64Group, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < kBase64Group; ++k) group = group << 8 | (k < count ? bytes[i + k] : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      text += k <= count ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return text;
}

}  // namespace

std::string RasterImageSvg(const RasterState& raster, const std::vector<DPoint3d>& corners, const SvgFrame& frame) {
  std::vector<BYTE> bytes;
  if (corners.size() != 4 || !ReadWholeFile(raster.fullPath.c_str(), bytes)) return {};
  const char* mime = MimeOf(bytes);
  if (!mime) return {};
  // The unit square of the image, top left first, onto the frame: its top
  // left is the frame's fourth corner, its top right the third, its bottom
  // left the origin.
  const double x0 = frame.X(corners[3].x), y0 = frame.Y(corners[3].y);
  const double ax = frame.X(corners[2].x) - x0, ay = frame.Y(corners[2].y) - y0;
  const double cx = frame.X(corners[0].x) - x0, cy = frame.Y(corners[0].y) - y0;
  return "<image class=\"raster-image\" width=\"1\" height=\"1\" preserveAspectRatio=\"none\" transform=\"matrix(" +
         SvgNumber(ax) + " " + SvgNumber(ay) + " " + SvgNumber(cx) + " " + SvgNumber(cy) + " " + SvgNumber(x0) + " " +
         SvgNumber(y0) + ")\" href=\"data:" + mime + ";base64," + Base64(bytes) + "\"/>\n";
}

}  // namespace plat::cad::detail
