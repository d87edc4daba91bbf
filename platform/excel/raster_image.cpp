/*
 * Converts Raster pixels to image files and back: PNG through Cairo's stream callbacks, BMP by
 * writing its headers and rows by hand. A pixel is a 32-bit word with alpha in the top byte, and
 * RgbAt lays it over white for formats that have no alpha. DecodePng checks the size declared in
 * the PNG header before decoding, then paints the decoded surface into a new Raster. PixelsOfBox
 * and ScaleRaster size and resample pictures within kMaxRasterSide.
 */
#include "platform/excel/raster_image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/byte_order.h"
#include "platform/excel/cairo_raster.h"

namespace plat::xl {
namespace {

// BMP layout: the file header, then the info header, then the rows.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// 54 bytes; at 24 bits there is no palette, so the rows follow the headers directly.
constexpr std::size_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kFileSizeAt = 2;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kInfoSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kImageSizeAt = 34;
constexpr std::size_t kXPixelsPerMeterAt = 38;
constexpr std::size_t kYPixelsPerMeterAt = 42;
constexpr std::uint32_t kPixelsPerMeter = 3780;  // 96 per inch
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::size_t kBytesPerPixel = 3;
// Each BMP row is padded to a multiple of four bytes.
constexpr std::size_t kRowAlignment = 4;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
// PNG: the signature, then the first chunk, which must be the header
// (length 13, type "IHDR") holding width and height, big-endian.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// PngSize rejects any file whose first chunk is not this exact header.
constexpr std::uint8_t kPngHeaderChunk[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
// Width at byte 16, height at byte 20.
constexpr std::size_t kPngWidthAt = sizeof kPngSignature + sizeof kPngHeaderChunk;
constexpr std::size_t kPngHeightAt = kPngWidthAt + 4;

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// The write callback for Cairo: appends to the vector passed as closure and never reports an
// error.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct ByteSource {
  std::span<const std::uint8_t> bytes;
  std::size_t next = 0;
};

cairo_status_t TakeBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<ByteSource*>(closure);
  // A short read fails outright rather than returning part; next never passes the size, so the
  // subtraction cannot wrap.
  if (source->bytes.size() - source->next < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->bytes.data() + source->next, length);
  source->next += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// A half-covered red 0x80800000 has alpha 0x80, so 0x7F of white is added: red 0xFF, green and
// blue 0x7F, giving 0xFF7F7F; std::min stops a channel above its alpha from overflowing.
std::uint32_t Raster::RgbAt(int x, int y) const {
  const std::uint32_t pixel = At(x, y);
  const std::uint32_t alpha = Channel(pixel, 24);
  std::uint32_t rgb = 0;
  for (const int shift : {16, 8, 0})  // premultiplied: add white for what is missing
    rgb |= std::min<std::uint32_t>(Channel(pixel, shift) + (0xFFu - alpha), 0xFFu) << shift;
  return rgb & kWhitePixel;
}

// Zoom is a percentage: 200 by 50 points at 150 gives 300 by 75. Each side is at least 1, and an
// oversized picture is shrunk so its longest side is kMaxRasterSide, keeping the ratio; the clamp
// catches rounding.
PixelSize PixelsOfBox(double widthPoints, double heightPoints, double zoom) {
  double width = std::max(widthPoints * zoom / 100.0, 1.0);
  double height = std::max(heightPoints * zoom / 100.0, 1.0);
  const double longest = std::max(width, height);
  if (longest > kMaxRasterSide) {
    width *= kMaxRasterSide / longest;
    height *= kMaxRasterSide / longest;
  }
  return {std::clamp(static_cast<int>(std::lround(width)), 1, kMaxRasterSide),
          std::clamp(static_cast<int>(std::lround(height)), 1, kMaxRasterSide)};
}

// An empty vector means the encoding failed.
std::vector<std::uint8_t> EncodePng(const Raster& raster) {
  std::vector<std::uint8_t> png;
  const CairoRaster canvas(raster);
  if (!canvas.Ok() || Cairo().surfaceWriteToPngStream(canvas.Surface(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
    png.clear();
  return png;
}

std::vector<std::uint8_t> EncodeBmp(const Raster& raster) {
  const std::size_t rowBytes =
      (static_cast<std::size_t>(raster.width) * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const std::size_t imageSize = rowBytes * static_cast<std::size_t>(raster.height);
  std::vector<std::uint8_t> bmp(kPixelOffset + imageSize);
  const le::Bytes out(bmp);
  out[0] = 'B';
  out[1] = 'M';
  le::PutUInt(out, kFileSizeAt, bmp.size(), 4);
  le::PutUInt(out, kPixelOffsetAt, kPixelOffset, 4);
  le::PutUInt(out, kInfoSizeAt, kInfoHeaderSize, 4);
  le::PutInt32(out, kWidthAt, raster.width);
  le::PutInt32(out, kHeightAt, raster.height);  // positive: bottom row first
  le::PutUInt(out, kPlanesAt, 1, 2);
  le::PutUInt(out, kBitCountAt, kBitsPerPixel, 2);
  le::PutUInt(out, kImageSizeAt, imageSize, 4);
  le::PutUInt(out, kXPixelsPerMeterAt, kPixelsPerMeter, 4);
  le::PutUInt(out, kYPixelsPerMeterAt, kPixelsPerMeter, 4);
  for (int y = 0; y < raster.height; ++y) {
    // Row y goes to row height - 1 - y of the file, so the top row is written last.
    std::size_t at = kPixelOffset + rowBytes * static_cast<std::size_t>(raster.height - 1 - y);
    for (int x = 0; x < raster.width; ++x, at += kBytesPerPixel) {
      const std::uint32_t rgb = raster.RgbAt(x, y);
      // BMP stores each pixel as blue, green, red.
      bmp[at] = static_cast<std::uint8_t>(Channel(rgb, 0));
      bmp[at + 1] = static_cast<std::uint8_t>(Channel(rgb, 8));
      bmp[at + 2] = static_cast<std::uint8_t>(Channel(rgb, 16));
    }
  }
  return bmp;
}

std::optional<PngDimensions> PngSize(std::span<const std::uint8_t> bytes) {
  // The 24 bytes up to the end of the height must be present, with the signature and header chunk
  // in place.
  if (bytes.size() < kPngHeightAt + 4 ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()) ||
      !std::equal(std::begin(kPngHeaderChunk), std::end(kPngHeaderChunk), bytes.begin() + sizeof kPngSignature))
    return std::nullopt;
  return PngDimensions{BigEndian32(bytes, kPngWidthAt), BigEndian32(bytes, kPngHeightAt)};
}

bool FitsRaster(const PngDimensions& size) {
  constexpr auto kMaxSide = static_cast<std::uint32_t>(kMaxRasterSide);
  return size.width > 0 && size.height > 0 && size.width <= kMaxSide && size.height <= kMaxSide;
}

std::optional<Raster> DecodePng(std::span<const std::uint8_t> bytes) {
  // The header's size is checked before decoding: the decoder would make
  // the whole declared picture first.
  const std::optional<PngDimensions> declared = PngSize(bytes);
  if (!declared || !FitsRaster(*declared)) return std::nullopt;
  ByteSource source{bytes};
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      Cairo().imageSurfaceCreateFromPngStream(TakeBytes, &source), Cairo().surfaceDestroy);
  if (Cairo().surfaceStatus(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  const int width = Cairo().imageSurfaceGetWidth(surface.get());
  const int height = Cairo().imageSurfaceGetHeight(surface.get());
  // Checked again on the decoded surface before a Raster of that size is made.
  if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) return std::nullopt;
  Raster raster(width, height);
  CairoRaster canvas(raster);
  if (!canvas.Ok()) return std::nullopt;
  Cairo().setSourceSurface(canvas.Context(), surface.get(), 0, 0);
  // SOURCE copies the pixels, alpha included, in place of the new raster's contents instead of
  // blending over them.
  Cairo().setOperator(canvas.Context(), CAIRO_OPERATOR_SOURCE);
  Cairo().paint(canvas.Context());
  return raster;
}

Raster ScaleRaster(const Raster& raster, PixelSize size) {
  Raster scaled(size.width, size.height);
  const CairoRaster source(raster);
  CairoRaster canvas(scaled);
  // On any failure the new raster comes back unpainted, still at the requested size.
  if (!source.Ok() || !canvas.Ok() || raster.width <= 0 || raster.height <= 0) return scaled;
  cairo_t* context = canvas.Context();
  // Maps the source onto the target: 100 pixels to 50 gives a factor of 0.5.
  Cairo().scale(context, static_cast<double>(size.width) / raster.width, static_cast<double>(size.height) / raster.height);
  Cairo().setSourceSurface(context, source.Surface(), 0, 0);
  Cairo().patternSetExtend(Cairo().getSource(context), CAIRO_EXTEND_PAD);  // edges stay covered
  Cairo().paint(context);
  return scaled;
}

}  // namespace plat::xl
