/*
 * Loads a picture from a stream as a minimal picture object. The stream is read whole, or up to
 * `size` bytes, and checked as a bitmap file, and only the bitmap's pixel size is kept. The
 * resulting Picture answers IPicture and IPictureDisp itself, as a dispatch object. Its properties
 * report a fresh handle value, no palette, the bitmap type, and the size in HIMETRIC. A stream
 * that is not a well-formed bitmap gives CTL_E_INVALIDPICTURE.
 */
#include "platform/com/picture.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/core/byte_order.h"
#include "platform/win/handles.h"

namespace {

// The bitmap file header and the info header that follows it.
constexpr std::size_t kFileHeaderSize = 14;
// Offsets count from the start of the file. The info header begins at 14, so the width at 18 lies
// 4 bytes into it.
constexpr std::size_t kOffBitsOffset = 10;
constexpr std::size_t kInfoSizeOffset = 14;
constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;
constexpr std::size_t kPlanesOffset = 26;
constexpr std::size_t kBitCountOffset = 28;
constexpr std::uint32_t kMinInfoSize = 40;
constexpr std::size_t kMinBitmapSize = kFileHeaderSize + kMinInfoSize;
constexpr std::uint16_t kBitmapMagic = 0x4D42;  // "BM"

struct BitmapSize {
  LONG width;
  LONG height;
};

bool KnownBitCount(std::uint64_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The pixel size of a well-formed bitmap file.
std::optional<BitmapSize> ReadBitmap(const std::vector<BYTE>& file) {
  namespace le = plat::le;
  // The file must hold at least both headers and begin with the "BM" magic, read little-endian.
  if (file.size() < kMinBitmapSize || le::GetUInt(file, 0, 2) != kBitmapMagic) return std::nullopt;
  const std::uint64_t offBits = le::GetUInt(file, kOffBitsOffset, 4);
  const std::int32_t width = le::GetInt32(file, kWidthOffset);
  const std::int32_t height = le::GetInt32(file, kHeightOffset);
  const std::uint64_t bits = le::GetUInt(file, kBitCountOffset, 2);
  // A negative height marks a top-down bitmap. INT32_MIN is refused because its absolute value
  // does not fit in 32 bits.
  if (le::GetUInt(file, kInfoSizeOffset, 4) < kMinInfoSize || le::GetUInt(file, kPlanesOffset, 2) != 1 ||
      !KnownBitCount(bits) || width <= 0 || height == 0 || height == INT32_MIN)
    return std::nullopt;
  // Rows are padded to 4 bytes. For example, width 10 at 24 bits is 240 bits, rounded up to 256,
  // giving 32 bytes per row.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(std::abs(height));
  // The pixels must start after both headers and fit within the file. Comparing against size -
  // offBits, once offBits is known not to exceed size, avoids overflowing a sum.
  if (offBits < kMinBitmapSize || offBits > file.size() || pixelBytes > file.size() - offBits) return std::nullopt;
  return BitmapSize{width, std::abs(height)};
}

// Converts pixels to HIMETRIC as kHimetricPerInch over kScreenPixelsPerInch, adding half the
// divisor to round to nearest. The 64-bit product keeps large sizes from overflowing.
LONG Himetric(LONG pixels) {
  return static_cast<LONG>((static_cast<std::int64_t>(pixels) * kHimetricPerInch + kScreenPixelsPerInch / 2) /
                           kScreenPixelsPerInch);
}

class Picture final : public plat::DispatchObject {
 public:
  // The handle is a fresh value from NewHandleValue, kept as a LONG for the Handle property.
  explicit Picture(BitmapSize size)
      : DispatchObject(Table()),
        handle_(static_cast<LONG>(reinterpret_cast<std::intptr_t>(plat::NewHandleValue()))),
        size_(size) {}

 private:
  // Built once on first use and shared by every Picture; the lambda fills the table and returns
  // it.
  static const plat::DispatchTable& Table() {
    static const plat::DispatchTable table = [] {
      plat::DispatchTable t("Picture");
      t.Add(DISPID_PICT_HANDLE, "Handle", DISPATCH_PROPERTYGET, plat::Method(&Picture::Handle));
      t.Add(DISPID_PICT_HPAL, "hPal", DISPATCH_PROPERTYGET, plat::Method(&Picture::Palette));
      t.Add(DISPID_PICT_TYPE, "Type", DISPATCH_PROPERTYGET, plat::Method(&Picture::Type));
      t.Add(DISPID_PICT_WIDTH, "Width", DISPATCH_PROPERTYGET, plat::Method(&Picture::Width));
      t.Add(DISPID_PICT_HEIGHT, "Height", DISPATCH_PROPERTYGET, plat::Method(&Picture::Height));
      // Both picture interfaces are answered by the object itself, with no tear-off.
      t.Answer(IID_IPicture).Answer(IID_IPictureDisp);
      return t;
    }();
    return table;
  }

  HRESULT Handle(plat::DispatchCall& call) { return Give(call, handle_); }
  HRESULT Palette(plat::DispatchCall& call) { return Give(call, 0); }
  HRESULT Type(plat::DispatchCall& call) { return Give(call, PICTYPE_BITMAP); }
  HRESULT Width(plat::DispatchCall& call) { return Give(call, Himetric(size_.width)); }
  HRESULT Height(plat::DispatchCall& call) { return Give(call, Himetric(size_.height)); }
  static HRESULT Give(plat::DispatchCall& call, LONG value) {
    call.Return(plat::MakeVariantI4(value));
    return S_OK;
  }

  LONG handle_;
  BitmapSize size_;
};

// Reads in 4096-byte chunks until a read fails or returns nothing. With a positive `size` it stops
// after at most that many bytes; otherwise it reads to the end of the stream.
std::vector<BYTE> ReadStream(IStream* stream, LONG size) {
  std::vector<BYTE> bytes;
  BYTE chunk[4096];
  for (ULONG read = 0;;) {
    ULONG want = sizeof chunk;
    // want drops to 0 once `size` bytes are in, which ends the loop.
    if (size > 0) want = std::min<ULONG>(want, static_cast<ULONG>(size) - static_cast<ULONG>(bytes.size()));
    if (want == 0 || FAILED(stream->Read(chunk, want, &read)) || read == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  return bytes;
}

}  // namespace

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID iid, void** picture) {
  if (!picture) return E_POINTER;
  *picture = nullptr;
  // *picture is nulled before the stream check, so each early failure leaves it null.
  if (!stream) return E_POINTER;
  const std::optional<BitmapSize> bitmap = ReadBitmap(ReadStream(stream, size));
  if (!bitmap) return CTL_E_INVALIDPICTURE;
  // The new Picture goes to QueryNewObject with `iid`, and the result of that call is returned.
  return plat::QueryNewObject(new Picture(*bitmap), iid, picture);
}
