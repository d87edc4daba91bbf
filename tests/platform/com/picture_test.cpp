// Streams over global memory and pictures loaded from them.
#include "platform/com/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/com/dispatch_driver.h"
#include "platform/core/byte_order.h"
#include "tests/support/machine_fixture.h"

namespace {

using PictureTest = gridora::testing::MachineTest;

// A bitmap file of `width` x `height` pixels, `bits` per pixel.
std::vector<BYTE> Bitmap(std::int32_t width, std::int32_t height, std::uint16_t bits) {
  // Each row holds width*bits bits rounded up to a multiple of 32, in bytes: width 3 at 24 bits is
  // 72 bits, (72 + 31) / 32 * 4 = 12 bytes.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // A negative height still counts its rows, so height -2 gives 24 pixel bytes and a 78-byte file.
  const std::size_t pixels = rowBytes * static_cast<std::size_t>(height < 0 ? -height : height);
  std::vector<BYTE> file(54 + pixels, 0);
  namespace le = plat::le;
  // The 54 header bytes hold the signature, the whole file's size, where the pixels start, the
  // info header's size of 40, width, height, one plane and the bits per pixel; every other field
  // stays zero.
  le::PutUInt(file, 0, 0x4D42, 2);
  le::PutUInt(file, 2, file.size(), 4);
  le::PutUInt(file, 10, 54, 4);
  le::PutUInt(file, 14, 40, 4);
  le::PutInt32(file, 18, width);
  le::PutInt32(file, 22, height);
  le::PutUInt(file, 26, 1, 2);
  le::PutUInt(file, 28, bits, 2);
  return file;
}

// The stream is given ownership of the block (TRUE) and frees it on its last Release; an empty
// vector gives an empty block with nothing copied.
IStream* StreamOf(const std::vector<BYTE>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
  return stream;
}

LONG Property(IDispatch* picture, DISPID id) {
  // FALSE keeps the driver from releasing the picture when it goes; -1 is what the caller sees if
  // the get writes nothing.
  COleDispatchDriver driver(picture, FALSE);
  LONG value = -1;
  driver.GetProperty(id, VT_I4, &value);
  return value;
}

TEST_F(PictureTest, StreamReadsWritesAndSeeksOverItsBlock) {
  IStream* stream = StreamOf({1, 2, 3});
  BYTE buffer[4] = {9, 9, 9, 9};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 4, &read), S_FALSE);  // fewer bytes than asked
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(buffer[2], 3);
  ULONGLONG position = 0;
  // One back from the end of three bytes is position 2.
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 2u);
  const BYTE more[] = {7, 8};
  // Writing two bytes at 2 overwrites the last byte and adds one, so the size becomes 4.
  EXPECT_EQ(stream->Write(more, 2, nullptr), S_OK);
  ULONGLONG size = 0;
  EXPECT_EQ(stream->Size(&size), S_OK);
  EXPECT_EQ(size, 4u);
  // Five back from a size of 4 would land before the start, and 7 is no seek origin; both are
  // refused.
  EXPECT_EQ(stream->Seek(-5, STREAM_SEEK_END, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
  stream->Release();

  // A pointer to a local is no global block, so creation fails and sets the out pointer to null;
  // it starts non-null to show that.
  IStream* none = reinterpret_cast<IStream*>(&size);
  EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(&size), FALSE, &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PictureTest, BitmapBecomesAPictureSizedInHimetric) {
  struct Case {
    std::int32_t width, height;
    std::uint16_t bits;
    LONG himetricWidth, himetricHeight;
  };
  const Case cases[] = {
      {32, 32, 32, 847, 847},  // 32 * 2540 / 96 = 846.67
      {3, -2, 24, 79, 53},     // top-down rows; rows padded to 4 bytes
      {1, 1, 1, 26, 26},
  };
  for (const Case& c : cases) {
    IStream* stream = StreamOf(Bitmap(c.width, c.height, c.bits));
    IDispatch* picture = nullptr;
    ASSERT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPictureDisp, reinterpret_cast<void**>(&picture)), S_OK);
    // HIMETRIC is hundredths of a millimetre at 96 pixels per inch, rounded to nearest: 3 px gives
    // 79.375, so 79; 2 rows give 52.92, so 53; 1 px gives 26.46, so 26.
    EXPECT_EQ(Property(picture, DISPID_PICT_WIDTH), c.himetricWidth);
    EXPECT_EQ(Property(picture, DISPID_PICT_HEIGHT), c.himetricHeight);
    EXPECT_EQ(Property(picture, DISPID_PICT_TYPE), PICTYPE_BITMAP);
    EXPECT_NE(Property(picture, DISPID_PICT_HANDLE), 0);
    IUnknown* asPicture = nullptr;
    EXPECT_EQ(picture->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&asPicture)), S_OK);
    asPicture->Release();
    picture->Release();
    stream->Release();
  }
}

TEST_F(PictureTest, OtherBytesAreNoPicture) {
  std::vector<BYTE> truncated = Bitmap(32, 32, 32);
  truncated.pop_back();
  std::vector<BYTE> badBits = Bitmap(4, 4, 32);
  plat::le::PutUInt(badBits, 28, 12, 2);
  std::vector<BYTE> badOffset = Bitmap(4, 4, 32);
  plat::le::PutUInt(badOffset, 10, badOffset.size() + 1, 4);
  const std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Each breaks one rule: the last pixel byte is missing, 12 bits per pixel, pixels said to start
  // past the end, bytes without the bitmap's signature, zero width, and no bytes at all.
  for (const auto& bytes : {truncated, badBits, badOffset, png, Bitmap(0, 4, 32), std::vector<BYTE>{}}) {
    IStream* stream = StreamOf(bytes);
    // Starts non-null so the check shows the failure sets it to null.
    void* picture = reinterpret_cast<void*>(stream);
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPicture, &picture), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(picture, nullptr);
    stream->Release();
  }
  // A size shorter than the file reads only that much.
  IStream* stream = StreamOf(Bitmap(2, 2, 32));
  void* picture = nullptr;
  // A size of 40 reads less than the 54-byte header, so the bitmap is cut short.
  EXPECT_EQ(OleLoadPicture(stream, 40, FALSE, IID_IPicture, &picture), CTL_E_INVALIDPICTURE);
  stream->Release();
  // A null stream is refused before anything is read.
  EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, &picture), E_POINTER);
}

}  // namespace
