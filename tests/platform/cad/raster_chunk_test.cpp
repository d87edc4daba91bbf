// The rasters' chunk of the design file: what a save writes, byte for byte;
// written by hand, a valid one loads, a damaged one is refused and leaves the
// open drawing's rasters as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/rasters.h"
#include "tests/support/design_chunk.h"
#include "tests/support/golden_bytes.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the value's low sizeof(T) bytes, least significant first. A signed value is sign-extended
// into 64 bits first, so int32 -3 is written as fd ff ff ff. Floating values go in as their bit
// pattern; bit_cast to uint64 compiles only for 8-byte types, so in practice this means double.
template <typename T>
void Put(Bytes& out, T value) {
  std::uint64_t bits = 0;
  if constexpr (std::is_floating_point_v<T>) bits = std::bit_cast<std::uint64_t>(value);
  else bits = static_cast<std::uint64_t>(value);
  // The vector is grown first, then the bytes are written at the old end.
  out.resize(out.size() + sizeof value);
  plat::le::PutUInt(out, out.size() - sizeof value, bits, sizeof value);
}

// Length-prefixed text: a uint32 byte count, then the bytes with no terminator. For example
// "p.png" becomes 05000000 followed by 5 bytes.
void PutText(Bytes& out, const std::string& text) {
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Only the fields the cases vary are listed. The defaults make one valid raster, and a brace list
// such as {4} sets only the handle.
struct RasterFields {
  std::int32_t handle = 1;
  double originX = 100;
  std::string text = "1A_0";
};

// Fields follow the order of the golden table: handle, name, path, pixel width 4, height 2, 16-bit
// view flags, displayed, printable, six doubles, kind 3 and text. The six doubles are origin x, y,
// z, extent x, y and rotation.
void PutRaster(Bytes& out, const RasterFields& r) {
  Put<std::int32_t>(out, r.handle);
  PutText(out, "p.png");
  PutText(out, "C:\\Drawings\\p.png");
  Put<std::uint32_t>(out, 4);
  Put<std::uint32_t>(out, 2);
  Put<std::uint16_t>(out, 0xFF);
  Put<std::int32_t>(out, 1);
  Put<std::int32_t>(out, 1);
  for (double v : {r.originX, 0.0, 0.0, 10.0, 20.0, 0.0}) Put<double>(out, v);
  Put<std::int32_t>(out, 3);
  PutText(out, r.text);
}

// The count is passed apart from the raster list, so payloads can claim more or fewer rasters than
// they hold.
Bytes Payload(std::uint32_t version, std::int32_t next, const std::vector<RasterFields>& rasters,
              std::uint32_t count) {
  Bytes out;
  Put(out, version);
  Put(out, next);
  Put(out, count);
  for (const auto& r : rasters) PutRaster(out, r);
  return out;
}

// The image with the payload of the chunk "rasters" replaced.
Bytes WithRasterChunk(const Bytes& image, const Bytes& payload) {
  // If the image has no rasters chunk, the test fails and the image is returned unchanged.
  auto out = gridora::testing::WithChunkPayload(image, "rasters", payload.data(), payload.size());
  EXPECT_TRUE(out.has_value()) << "no rasters chunk";
  return out.value_or(image);
}

class CadRasterChunkTest : public gridora::testing::MachineTest {
 protected:
  // The fixture attaches one raster from a file that is not a picture, and this attach still
  // succeeds. The image is saved after the attach, so it has a rasters chunk, and refused loads
  // can be checked against this one raster.
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    std::ofstream(DriveC() / "Drawings" / "open.bmp") << "not a picture";
    RasterHandle raster = 0;
    ASSERT_EQ(mdlRaster_fileOpen(&raster, "open.bmp", nullptr, 1, 1), SUCCESS);
    image_ = plat::cad::SaveDesignFileImage();
  }

  Bytes image_;
};

// Little-endian throughout; doubles as IEEE 754 bit patterns.
const gridora::testing::GoldenField kRasterChunk[] = {
    {"version", "01000000"},
    {"next handle", "03000000"},
    {"count", "01000000"},
    {"handle", "02000000"},
    {"file name r.bmp", "05000000" "722e626d70"},
    {"full path C:\\Drawings\\r.bmp", "11000000" "433a5c44726177696e67735c722e626d70"},
    {"pixel width", "03000000"},
    {"pixel height", "02000000"},
    {"view flags", "0501"},
    {"displayed", "01000000"},
    {"printable", "00000000"},
    {"origin x 1.5", "000000000000f83f"},
    {"origin y -2.25", "00000000000002c0"},
    {"origin z 0.125", "000000000000c03f"},
    {"extent x 10", "0000000000002440"},
    {"extent y 20", "0000000000003440"},
    {"rotation 30", "0000000000003e40"},
    {"kind -3", "fdffffff"},
    {"text 1A_0", "04000000" "31415f30"},
};

// A bitmap header of 3 x 2 pixels, stored top-down (negative height).
void WriteBitmapHeader(const std::filesystem::path& file) {
  // In a bitmap file the width and height are little-endian int32 values at byte offsets 18 and 22
  // of the 54-byte header. No pixel data follows.
  constexpr std::size_t kHeaderBytes = 54, kWidthAt = 18, kHeightAt = 22;
  Bytes header(kHeaderBytes);
  header[0] = 'B';
  header[1] = 'M';
  plat::le::PutInt32(header, kWidthAt, 3);
  plat::le::PutInt32(header, kHeightAt, -2);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header.data()),
                                              static_cast<std::streamsize>(header.size()));
}

TEST_F(CadRasterChunkTest, SaveWritesTheChunkFieldByField) {
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\golden.dgn"), SUCCESS);
  WriteBitmapHeader(DriveC() / "Drawings" / "r.bmp");
  RasterHandle raster = 0;
  ASSERT_EQ(mdlRaster_fileOpen(&raster, "r.bmp", nullptr, 1, 1), SUCCESS);
  // The fixture's raster took handle 1, so this one gets 2 and the next handle saved becomes 3.
  ASSERT_EQ(raster, 2);  // the fixture's raster had 1
  // View flags 0x0105 are written as a 16-bit field, low byte first.
  const RasterRenderingInfo rendering{0x0105, 1, 0};
  ASSERT_EQ(mdlRaster_renderingInfoSet(raster, &rendering, 0), SUCCESS);
  const RasterGeoReferenceInfo geo{{1.5, -2.25, 0.125}, {10, 20}, 30};
  ASSERT_EQ(mdlRaster_geoReferenceInfoSet(raster, &geo, 0), SUCCESS);
  const RasterExtendedInfo extended{-3, "1A_0"};
  ASSERT_EQ(mdlRaster_extendedInfoSet(raster, &extended, 0), SUCCESS);

  const auto chunk = gridora::testing::ChunkPayload(plat::cad::SaveDesignFileImage(), "rasters");
  ASSERT_TRUE(chunk.has_value());
  // The returned offset must equal the chunk size, so the golden fields cover every byte and
  // nothing trails them.
  EXPECT_EQ(gridora::testing::ExpectGoldenFields(*chunk, 0, kRasterChunk), chunk->size());
}

TEST_F(CadRasterChunkTest, AHandWrittenChunkLoads) {
  // The next handle, 9, lies above both handles, 3 and 5. The second raster's text is empty. Pixel
  // height 2 comes from the chunk, not from any file on disk.
  const Bytes payload = Payload(1, 9, {{3, 250.5, "2B_7"}, {5, 0, ""}}, 2);
  ASSERT_EQ(plat::cad::LoadDesignFileImage(WithRasterChunk(image_, payload), "C:\\Drawings\\x.dgn"),
            SUCCESS);
  const auto rasters = plat::cad::AttachedRasters();
  ASSERT_EQ(rasters.size(), 2u);
  EXPECT_EQ(rasters[0].handle, 3);
  EXPECT_EQ(rasters[0].geo.origin.x, 250.5);
  EXPECT_EQ(rasters[0].extended.text, "2B_7");
  EXPECT_EQ(rasters[1].pixelHeight, 2u);
}

TEST_F(CadRasterChunkTest, DamagedChunksAreRefusedAndChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One extra byte after the last raster.
  Bytes trailing = Payload(1, 9, {{}}, 1);
  trailing.push_back(0);
  // Drops the last two bytes, which fall inside the final text.
  Bytes cut = Payload(1, 9, {{}}, 1);
  cut.resize(cut.size() - 2);
  // Count 1, but the single raster stops after its handle. Its file-name length then claims about
  // four billion bytes.
  Bytes hugeText = Payload(1, 9, {}, 1);
  Put<std::int32_t>(hugeText, 1);
  Put<std::uint32_t>(hugeText, 0xFFFFFFF0u);  // a file name longer than the chunk
  struct Case {
    const char* what;
    Bytes payload;
  } cases[] = {
      {"unknown version", Payload(2, 9, {{}}, 1)},
      {"more rasters than the chunk holds", Payload(1, 9, {{}}, 1000000)},
      {"fewer rasters than counted", Payload(1, 9, {{1}, {2}}, 3)},
      {"trailing bytes", trailing},
      {"cut short", cut},
      {"text longer than the chunk", hugeText},
      {"same handle twice", Payload(1, 9, {{4}, {4}}, 2)},
      {"handle not below the next one", Payload(1, 4, {{4}}, 1)},
      {"handle 0", Payload(1, 9, {{0}}, 1)},
      {"origin not a number", Payload(1, 9, {{1, nan}}, 1)},
      {"empty", Bytes{}},
  };
  // After every refused load, the drawing still has exactly the fixture's raster, under its
  // original file name.
  for (const auto& c : cases) {
    EXPECT_NE(plat::cad::LoadDesignFileImage(WithRasterChunk(image_, c.payload), "C:\\x.dgn"),
              SUCCESS)
        << c.what;
    const auto rasters = plat::cad::AttachedRasters();
    ASSERT_EQ(rasters.size(), 1u) << c.what;
    EXPECT_EQ(rasters[0].fileName, "open.bmp") << c.what;
  }
}

}  // namespace
