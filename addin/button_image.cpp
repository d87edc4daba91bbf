// The button image, carried by the library as the resource "IMAGE" 210: a
// 32 x 32 bitmap file of 32 bits per pixel, a small table drawn in blue on
// white. GetAutoCADImage turns it into a picture.
#include <cstring>
#include <vector>

#include "addin/addin_module.h"
#include "addin/xzq_addin.h"
#include "platform/com/picture.h"
#include "platform/core/byte_order.h"
#include "platform/win/resources.h"

namespace {

constexpr char kImageType[] = "IMAGE";
constexpr WORD kImageId = 210;
constexpr int kSide = 32;
constexpr int kCellSide = 8;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 32;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;  // BGRA
constexpr std::uint32_t kLineBlue = 0xFF2060C0;

// Builds a whole bitmap file in memory: 14 + 40 header bytes, then 32 x 32 pixels of 4 bytes, so
// pixelBytes is 4096, the file 4150 bytes and the pixels start at 54.
std::vector<BYTE> ButtonBitmap() {
  namespace le = plat::le;
  const std::uint32_t pixelBytes = kSide * kSide * 4;
  std::vector<BYTE> file(kFileHeaderSize + kInfoHeaderSize + pixelBytes, 0);
  le::PutUInt(file, 0, 0x4D42, 2);  // "BM"
  le::PutUInt(file, 2, file.size(), 4);
  le::PutUInt(file, 10, kFileHeaderSize + kInfoHeaderSize, 4);
  le::PutUInt(file, 14, kInfoHeaderSize, 4);
  le::PutInt32(file, 18, kSide);
  // A positive height stores the rows bottom-up, so y = 0 is the picture's bottom row.
  le::PutInt32(file, 22, kSide);
  le::PutUInt(file, 26, 1, 2);
  le::PutUInt(file, 28, kBitsPerPixel, 2);
  le::PutUInt(file, 34, pixelBytes, 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Lines fall on every eighth column and row plus the last: x = 0, 8, 16, 24 and 31, giving 5
      // lines each way and 4 by 4 cells.
      const bool line = x % kCellSide == 0 || y % kCellSide == 0 || x == kSide - 1 || y == kSide - 1;
      le::PutUInt(file, kFileHeaderSize + kInfoHeaderSize + (y * kSide + x) * 4, line ? kLineBlue : kWhite, 4);
    }
  return file;
}

void Anchor() {}

// Runs once as the library's statics are initialised, registering the generated bytes under the
// type and id GetAutoCADImage looks up.
const bool kImageRegistered = [] {
  plat::RegisterResource(reinterpret_cast<const void*>(&Anchor), kImageType, kImageId, ButtonBitmap());
  return true;
}();

}  // namespace

HRESULT CXZQAddin::GetAutoCADImage(IDispatch*, IDispatch** image) {
  if (!image) return E_POINTER;
  *image = nullptr;
  const HMODULE module = AddinModule().Instance();
  HRSRC resource = FindResource(module, MAKEINTRESOURCE(kImageId), kImageType);
  if (!resource) return S_FALSE;
  const void* bytes = LockResource(LoadResource(module, resource));
  if (!bytes) return S_OK;
  const DWORD size = SizeofResource(module, resource);
  // OleLoadPicture reads from a stream, so the resource bytes are copied into a moveable global
  // block a stream can wrap.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // With TRUE the stream frees the block on release, so GlobalFree is needed only when no stream
  // was made.
  HRESULT hr = CreateStreamOnHGlobal(block, TRUE, &stream);
  if (FAILED(hr)) {
    GlobalFree(block);
    return hr;
  }
  hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(image));
  stream->Release();
  return hr;
}
