/*
 * Makes the images of picture and chart shapes and puts them on the Windows clipboard.
 * ClipboardImageOf picks a format from the stored file's leading bytes. JPEG and GIF files go out
 * as stored, a PNG is decoded and scaled to the shape's box at the zoom, and a chart is drawn
 * through ChartPicture and encoded as PNG. CopyShapeToClipboard builds that image first, then
 * opens and empties the clipboard. It offers an OBJECTDESCRIPTOR naming the shape kind, the image,
 * and a delayed-rendering metafile slot, each copied into movable global memory by BlockOf.
 */
#include "platform/excel/shape_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/core/byte_order.h"
#include "platform/core/textconv.h"
#include "platform/excel/chart_part.h"
#include "platform/excel/chart_render.h"
#include "platform/win/clipboard.h"
#include "platform/win/global_memory.h"

namespace plat {
namespace {

// Names given to RegisterClipboardFormat, which returns the same format id to every caller that
// asks for the same name.
constexpr char kPngFormat[] = "PNG";
constexpr char kJpegFormat[] = "JFIF";
constexpr char kGifFormat[] = "GIF";
constexpr char kObjectDescriptorFormat[] = "Object Descriptor";

// Leading bytes that StartsWith compares against a media file to choose its format.
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr std::uint8_t kGifSignature[] = {'G', 'I', 'F', '8'};

// OBJECTDESCRIPTOR: the fixed part, then the type name (UTF-16, ended by a
// zero unit) that dwFullUserTypeName points at.
constexpr std::size_t kDescriptorSize = 52;
// Byte offsets into OBJECTDESCRIPTOR: dwDrawAspect, sizel, and dwFullUserTypeName, which holds the
// type name's offset from the structure's start.
constexpr std::size_t kAspectAt = 20;
constexpr std::size_t kExtentAt = 24;  // SIZEL in HIMETRIC
constexpr std::size_t kTypeNameOffsetAt = 44;
constexpr std::uint32_t kContentAspect = 1;
// 2540 HIMETRIC units per inch over 72 points per inch, so a box 72 points wide is written as
// 2540.
constexpr double kHimetricPerPoint = 2540.0 / 72.0;

template <std::size_t N>
bool StartsWith(const std::vector<std::uint8_t>& bytes, const std::uint8_t (&signature)[N]) {
  // The size check comes first so std::equal never reads past a short buffer; an empty file
  // matches no signature.
  return bytes.size() >= N && std::equal(signature, signature + N, bytes.begin());
}

std::vector<std::uint8_t> ScaledPng(const std::vector<std::uint8_t>& stored, xl::PixelSize size) {
  const auto picture = xl::DecodePng(stored);
  // Empty when the stored bytes do not decode; the caller treats that as no image.
  return picture ? xl::EncodePng(xl::ScaleRaster(*picture, size)) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ObjectDescriptor(const xl::ShapeBox& box, std::string_view typeName) {
  const std::u16string name = Utf8ToUtf16(typeName);
  // The fixed part plus the name and its zero unit: "Chart" gives 52 + 6 × 2 = 64 bytes; the
  // fields not written stay zero.
  std::vector<std::uint8_t> bytes(kDescriptorSize + (name.size() + 1) * le::kUtf16UnitBytes);
  const le::Bytes out(bytes);
  // The first field is the whole block's byte count, name included.
  le::PutUInt(out, 0, bytes.size(), 4);
  le::PutUInt(out, kAspectAt, kContentAspect, 4);
  // The cast truncates toward zero, so 10.5 points (about 370.4 units) gives 370.
  le::PutInt32(out, kExtentAt, static_cast<std::int32_t>(box.width * kHimetricPerPoint));
  le::PutInt32(out, kExtentAt + 4, static_cast<std::int32_t>(box.height * kHimetricPerPoint));
  le::PutUInt(out, kTypeNameOffsetAt, kDescriptorSize, 4);
  le::PutText16(out, kDescriptorSize, name.size() + 1, name);
  return bytes;
}

HANDLE BlockOf(const std::vector<std::uint8_t>& bytes) {
  // The clipboard takes movable global memory; once SetClipboardData accepts the handle, the
  // system owns it.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return reinterpret_cast<HANDLE>(block);
}

}  // namespace

xl::Raster ChartPicture(const xl::Workbook& book, const xl::Shape& shape, xl::PixelSize size, double pixelsPerPoint) {
  const auto part = book.charts.find(shape.chartPart);
  // A chart whose part is missing is still drawn, from an empty default model, at the requested
  // size.
  const xl::ChartModel chart = part == book.charts.end() ? xl::ChartModel{} : xl::ReadChartPart(part->second, &book);
  return xl::RenderChart(chart, book.theme, size, pixelsPerPoint);
}

std::optional<ShapeImage> ClipboardImageOf(const xl::Workbook& book, const xl::Shape& shape, const xl::ShapeBox& box,
                                           double zoom) {
  // The pixel size of the box at the zoom; the chart gets zoom / 100 pixels per point, so 100
  // gives one pixel per point.
  const xl::PixelSize size = xl::PixelsOfBox(box.width, box.height, zoom);
  if (shape.kind == xl::ShapeKind::Chart)
    return ShapeImage{kPngFormat, xl::EncodePng(ChartPicture(book, shape, size, zoom / 100.0))};
  const auto media = book.media.find(shape.mediaPart);
  // Charts are handled above because they have no mediaPart.
  if (shape.kind != xl::ShapeKind::Picture || media == book.media.end()) return std::nullopt;
  const std::vector<std::uint8_t>& stored = media->second;
  // JPEG and GIF keep their stored size; the box and zoom apply only to PNG.
  if (StartsWith(stored, kJpegSignature)) return ShapeImage{kJpegFormat, stored};
  if (StartsWith(stored, kGifSignature)) return ShapeImage{kGifFormat, stored};
  if (!StartsWith(stored, kPngSignature)) return std::nullopt;
  std::vector<std::uint8_t> png = ScaledPng(stored, size);
  if (png.empty()) return std::nullopt;
  return ShapeImage{kPngFormat, std::move(png)};
}

std::optional<xl::PngDimensions> RefusedPictureSize(const xl::Workbook& book, const xl::Shape& shape) {
  const auto media = book.media.find(shape.mediaPart);
  if (shape.kind != xl::ShapeKind::Picture || media == book.media.end()) return std::nullopt;
  const std::optional<xl::PngDimensions> size = xl::PngSize(media->second);
  // Nothing both when the PNG header cannot be read and when the picture fits.
  if (!size || xl::FitsRaster(*size)) return std::nullopt;
  return size;
}

bool CopyShapeToClipboard(const xl::Workbook& book, const xl::Shape& shape, const xl::ShapeBox& box, double zoom,
                          HWND owner) {
  // The image is made before the clipboard is opened, so a chart is not drawn while the clipboard
  // is held.
  const std::optional<ShapeImage> image = ClipboardImageOf(book, shape, box, zoom);
  if (!OpenClipboard(owner)) return false;
  // Frees what the clipboard held and makes `owner` its owner, which later receives the
  // delayed-rendering requests.
  EmptyClipboard();
  SetClipboardData(RegisterClipboardFormat(kObjectDescriptorFormat),
                   BlockOf(ObjectDescriptor(box, shape.kind == xl::ShapeKind::Chart ? "Chart" : "Picture")));
  if (image) SetClipboardData(RegisterClipboardFormat(image->format.c_str()), BlockOf(image->bytes));
  // A null handle offers the format without data, to be rendered only when a program asks for it.
  SetClipboardData(CF_ENHMETAFILE, nullptr);
  CloseClipboard();
  // True whenever the clipboard opened, even without an image or if a SetClipboardData call
  // failed.
  return true;
}

}  // namespace plat
