/*
 * Tests raster attachment against files under a simulated drive C. Names resolve against the
 * active design file's folder, and each file's header supplies the pixel size. The rendering,
 * geo-reference and extended info round-trip through handles, and unknown handles fail. A
 * container iterator keeps visiting every raster while rasters are closed mid-walk. Rasters are
 * saved and reopened with their design file, and they appear in the model SVG as frames, with
 * images embedded only on request. WritePng, Attach and Tag build the fixtures that the other
 * tests use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/rasters.h"
#include "platform/cad/units.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Starting value for handles, so a test can tell whether a failed fileOpen wrote through its
// handle pointer.
constexpr RasterHandle kUntouched = 0x5eed;

class CadRastersTest : public gridora::testing::MachineTest {
 protected:
  // A PNG header of the given size below drive C: (Windows path from C:\).
  void WritePng(const std::string& relative, std::uint32_t width, std::uint32_t height) {
    // Writes the PNG signature, an IHDR length of 13 and the chunk type. Width and height follow,
    // big-endian, most significant byte first, and zeros pad the file to 40 bytes. There is no
    // image data; the header alone gives the size.
    const fs::path path = DriveC() / relative;
    fs::create_directories(path.parent_path());
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                        0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((v >> shift) & 0xFF);
    bytes.resize(40, 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  RasterHandle Attach(const char* name) {
    RasterHandle raster = kUntouched;
    // On failure the name is reported and the handle comes back as kUntouched.
    EXPECT_EQ(mdlRaster_fileOpen(&raster, name, mdlModelRef_getActive(), 1, 1), SUCCESS) << name;
    return raster;
  }

  void Tag(RasterHandle raster, const char* text) {
    // Reads the current extended info first, so setting kind and text leaves any other field as it
    // was.
    RasterExtendedInfo info;
    ASSERT_EQ(mdlRaster_extendedInfoGet(raster, &info), SUCCESS);
    info.kind = 3;
    info.text = text;
    ASSERT_EQ(mdlRaster_extendedInfoSet(raster, &info, 1), SUCCESS);
  }

  // Texts in the order that AttachedRasters lists them, which the tests use to see which rasters
  // are left.
  std::vector<std::string> Tags() {
    std::vector<std::string> tags;
    for (const auto& raster : plat::cad::AttachedRasters()) tags.push_back(raster.extended.text);
    return tags;
  }
};

// The drawing lives in C:\Drawings\plans. A leading ".\" or a bare name resolves inside that
// folder, ".." climbs one level, and a leading "\" starts at the drive's root. An absolute path
// has its ".." collapsed but keeps its letter case. The file name is always stored exactly as
// given.
TEST_F(CadRastersTest, AttachesByPathsRelativeToTheDrawing) {
  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\plans\\site.dgn"), SUCCESS);
  WritePng("Drawings/plans/Gridora Pictures/p1.png", 40, 30);
  WritePng("Drawings/shared.png", 8, 9);
  struct Case {
    const char* name;
    const char* fullPath;
  } cases[] = {
      {".\\Gridora Pictures\\p1.png", "C:\\Drawings\\plans\\Gridora Pictures\\p1.png"},
      {"Gridora Pictures\\p1.png", "C:\\Drawings\\plans\\Gridora Pictures\\p1.png"},
      {"..\\shared.png", "C:\\Drawings\\shared.png"},
      {"\\Drawings\\shared.png", "C:\\Drawings\\shared.png"},
      {"c:\\drawings\\plans\\..\\shared.png", "c:\\drawings\\shared.png"},
  };
  for (const auto& c : cases) {
    const RasterHandle raster = Attach(c.name);
    ASSERT_NE(raster, kUntouched);
    const auto attached = plat::cad::AttachedRasters();
    ASSERT_FALSE(attached.empty());
    EXPECT_EQ(attached.back().handle, raster);
    EXPECT_EQ(attached.back().fileName, c.name);
    EXPECT_EQ(attached.back().fullPath, c.fullPath);
  }
  // The first attach was p1.png, so its 40 x 30 header size is read back.
  EXPECT_EQ(plat::cad::AttachedRasters().front().pixelWidth, 40u);
  EXPECT_EQ(plat::cad::AttachedRasters().front().pixelHeight, 30u);
}

// Each refused call leaves the handle untouched and attaches nothing: a missing file, an unknown
// drive, a folder, an empty or null name, and a null handle pointer.
TEST_F(CadRastersTest, RefusesMissingFilesAndBadArguments) {
  WritePng("Drawings/p.png", 1, 1);
  RasterHandle raster = kUntouched;
  EXPECT_EQ(mdlRaster_fileOpen(&raster, "missing.png", nullptr, 1, 1), ERROR);
  EXPECT_EQ(mdlRaster_fileOpen(&raster, "Q:\\p.png", nullptr, 1, 1), ERROR);
  EXPECT_EQ(mdlRaster_fileOpen(&raster, ".", nullptr, 1, 1), ERROR);  // a folder
  EXPECT_EQ(mdlRaster_fileOpen(&raster, "", nullptr, 1, 1), ERROR);
  EXPECT_EQ(mdlRaster_fileOpen(&raster, nullptr, nullptr, 1, 1), ERROR);
  EXPECT_EQ(raster, kUntouched);
  EXPECT_EQ(mdlRaster_fileOpen(nullptr, "p.png", nullptr, 1, 1), ERROR);
  EXPECT_TRUE(plat::cad::AttachedRasters().empty());
}

TEST_F(CadRastersTest, InformationRoundTripsAndUnknownHandlesFail) {
  WritePng("Drawings/p.png", 1, 1);
  const RasterHandle raster = Attach("p.png");
  RasterRenderingInfo rendering;
  ASSERT_EQ(mdlRaster_renderingInfoGet(raster, &rendering), SUCCESS);
  rendering.viewFlags |= 0xFF;
  rendering.displayed = rendering.printable = 1;
  ASSERT_EQ(mdlRaster_renderingInfoSet(raster, &rendering, 1), SUCCESS);
  RasterGeoReferenceInfo geo;
  geo.origin = {1000, -2000, 0};
  geo.extent = {500, 250};
  geo.rotation = 30;
  ASSERT_EQ(mdlRaster_geoReferenceInfoSet(raster, &geo, 14), SUCCESS);
  Tag(raster, "1A_0");

  RasterRenderingInfo rendered;
  RasterGeoReferenceInfo placed;
  RasterExtendedInfo extended;
  ASSERT_EQ(mdlRaster_renderingInfoGet(raster, &rendered), SUCCESS);
  ASSERT_EQ(mdlRaster_geoReferenceInfoGet(raster, &placed), SUCCESS);
  ASSERT_EQ(mdlRaster_extendedInfoGet(raster, &extended), SUCCESS);
  EXPECT_EQ(rendered.viewFlags, 0xFF);
  EXPECT_EQ(rendered.printable, 1);
  EXPECT_EQ(placed.origin.y, -2000);
  EXPECT_EQ(placed.extent.x, 500);
  EXPECT_EQ(placed.rotation, 30);
  EXPECT_EQ(extended.kind, 3);
  EXPECT_EQ(extended.text, "1A_0");

  RasterExtendedInfo untouched{77, "keep"};
  // Handle 0, the next unused handle and -1 are all unknown. Every get, set and close fails for
  // them, and a failed get does not write its output.
  for (RasterHandle bad : {0, raster + 1, -1}) {
    EXPECT_EQ(mdlRaster_extendedInfoGet(bad, &untouched), ERROR);
    EXPECT_EQ(mdlRaster_extendedInfoSet(bad, &untouched, 1), ERROR);
    EXPECT_EQ(mdlRaster_geoReferenceInfoGet(bad, &placed), ERROR);
    EXPECT_EQ(mdlRaster_renderingInfoSet(bad, &rendering, 1), ERROR);
    EXPECT_EQ(mdlRaster_fileClose(bad, 14), ERROR);
  }
  EXPECT_EQ(untouched.kind, 77);
  EXPECT_EQ(untouched.text, "keep");
  EXPECT_EQ(mdlRaster_extendedInfoGet(raster, nullptr), ERROR);
}

// The removal of a table's pictures closes rasters while walking the container.
TEST_F(CadRastersTest, ContainerIsASnapshotThatSurvivesClosing) {
  WritePng("Drawings/p.png", 1, 1);
  const char* tags[] = {"1A_0", "1A3_0", "1a_3"};
  for (const char* tag : tags) Tag(Attach("p.png"), tag);
  RasterContainerP container = nullptr;
  ASSERT_EQ(mdlRaster_systemRasterContainerGet(&container), SUCCESS);
  RasterIteratorP iterator = mdlRasterIterator_new(container);
  int visited = 0;
  for (RasterHandle r = mdlRasterIterator_getFirst(iterator); r != 0;
       r = mdlRasterIterator_getNext(iterator)) {
    ++visited;
    RasterExtendedInfo info;
    ASSERT_EQ(mdlRaster_extendedInfoGet(r, &info), SUCCESS);
    if (info.text.size() > 2 && info.text[2] == '_') {
      info.kind = 1;
      ASSERT_EQ(mdlRaster_extendedInfoSet(r, &info, 14), SUCCESS);
      ASSERT_EQ(mdlRaster_fileClose(r, 14), SUCCESS);
      ASSERT_EQ(mdlRaster_eventSynchronize(14), SUCCESS);
    }
  }
  EXPECT_EQ(mdlRasterIterator_getNext(iterator), 0);
  mdlRasterIterator_free(iterator);
  mdlRasterContainer_free(container);
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(Tags(), (std::vector<std::string>{"1A3_0"}));
}

// A new design file starts with no rasters, and attaching there gives a different handle.
// Reopening the saved file restores the original handle along with its name, tag, placement and
// pixel width.
TEST_F(CadRastersTest, RastersAreSavedWithTheDesignFileAndBelongToIt) {
  WritePng("Drawings/p.png", 4, 2);
  const RasterHandle raster = Attach("p.png");
  Tag(raster, "2B_1");
  RasterGeoReferenceInfo geo;
  geo.origin = {12.5, 0, 0};
  geo.extent = {40000, 20000};
  geo.rotation = 90;
  ASSERT_EQ(mdlRaster_geoReferenceInfoSet(raster, &geo, 14), SUCCESS);
  ASSERT_EQ(plat::cad::SaveDesignFileAs("C:\\Drawings\\kept.dgn"), SUCCESS);

  ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\other.dgn"), SUCCESS);
  EXPECT_TRUE(plat::cad::AttachedRasters().empty());
  const RasterHandle later = Attach("p.png");  // a handle of another file
  EXPECT_NE(later, raster);

  ASSERT_EQ(plat::cad::OpenDesignFile("C:\\Drawings\\kept.dgn"), SUCCESS);
  const auto rasters = plat::cad::AttachedRasters();
  ASSERT_EQ(rasters.size(), 1u);
  EXPECT_EQ(rasters[0].handle, raster);
  EXPECT_EQ(rasters[0].fileName, "p.png");
  EXPECT_EQ(rasters[0].extended.text, "2B_1");
  EXPECT_EQ(rasters[0].geo.origin.x, 12.5);
  EXPECT_EQ(rasters[0].geo.extent.y, 20000);
  EXPECT_EQ(rasters[0].geo.rotation, 90);
  EXPECT_EQ(rasters[0].pixelWidth, 4u);
  // Handles stay unique on the machine after the open.
  EXPECT_GT(Attach("p.png"), later);
}

// A raster is drawn as an element with class "raster", and it is gone once the raster is closed.
TEST_F(CadRastersTest, FramesAppearInTheModelPicture) {
  WritePng("Drawings/p.png", 4, 2);
  const RasterHandle raster = Attach("p.png");
  const std::string before = plat::cad::RenderModelSvg();
  EXPECT_NE(before.find("class=\"raster\""), std::string::npos);
  ASSERT_EQ(mdlRaster_fileClose(raster, 14), SUCCESS);
  EXPECT_EQ(plat::cad::RenderModelSvg().find("class=\"raster\""), std::string::npos);
}

TEST_F(CadRastersTest, ImagesAreEmbeddedInTheirFramesOnlyWhenAsked) {
  struct Case {
    const char* content;
    const char* uri;
  };
  // The file is always named i.img, so the image type in each data URI is chosen from the file's
  // leading bytes, not from its name.
  const Case cases[] = {
      {"GIF89a", "data:image/gif;base64,R0lGODlh"},
      {"BMx", "data:image/bmp;base64,Qk14"},
      {"\xFF\xD8\xFF\xE0", "data:image/jpeg;base64,/9j/4A=="},
      {"\x89PNG\r", "data:image/png;base64,iVBORw0="},
  };
  plat::cad::SvgOptions embed;
  embed.embedRasters = true;
  for (const Case& c : cases) {
    std::ofstream(DriveC() / "Drawings" / "i.img", std::ios::binary) << c.content;
    const RasterHandle raster = Attach("i.img");
    const std::string svg = plat::cad::RenderModelSvg(embed);
    EXPECT_NE(svg.find(std::string("href=\"") + c.uri + "\""), std::string::npos) << c.uri;
    // Without embedRasters, no <image> is drawn at all.
    EXPECT_EQ(plat::cad::RenderModelSvg().find("<image"), std::string::npos) << c.uri;
    ASSERT_EQ(mdlRaster_fileClose(raster, 14), SUCCESS);
  }
  // A file whose bytes match none of the formats still gets its frame, but no image.
  std::ofstream(DriveC() / "Drawings" / "i.img", std::ios::binary) << "text";  // no picture
  Attach("i.img");
  const std::string svg = plat::cad::RenderModelSvg(embed);
  EXPECT_EQ(svg.find("<image"), std::string::npos);
  EXPECT_NE(svg.find("class=\"raster\""), std::string::npos);
}

TEST_F(CadRastersTest, AnEmbeddedImageIsMappedOntoItsTurnedFrame) {
  WritePng("Drawings/p.png", 4, 2);
  const RasterHandle raster = Attach("p.png");
  RasterGeoReferenceInfo geo;
  geo.origin = {0, 0, 0};
  // The extent is 4 by 2 master units in UORs. At 10 pixels per unit with no margin, that makes a
  // 40 x 20 pixel frame.
  geo.extent = {4 * mdlModelRef_getUorPerMaster(nullptr), 2 * mdlModelRef_getUorPerMaster(nullptr)};
  plat::cad::SvgOptions embed;
  embed.embedRasters = true;
  embed.pixelsPerUnit = 10;
  embed.margin = 0;
  struct Case {
    double rotation;
    const char* matrix;
  };
  // Upright, the image's top left is the frame's top left (0, 0) in the
  // picture, its right edge 40 pixels along and its bottom 20 down. Turned
  // a quarter counter-clockwise about the origin, the image runs up from
  // the origin (the picture's bottom left) and its top lies to the left.
  const Case cases[] = {{0, "matrix(40.000 0.000 0.000 20.000 0.000 0.000)"},
                        {90, "matrix(0.000 -40.000 20.000 0.000 0.000 40.000)"}};
  // matrix(a b c d e f) sends image point (u, v) of the unit square to (a·u + c·v + e, b·u + d·v +
  // f). At 90° the image's top left, (0, 0), lands on (0, 40), its top right, (1, 0), on (0, 0),
  // and its bottom left, (0, 1), on (20, 40).
  for (const Case& c : cases) {
    geo.rotation = c.rotation;
    ASSERT_EQ(mdlRaster_geoReferenceInfoSet(raster, &geo, 14), SUCCESS);
    EXPECT_NE(plat::cad::RenderModelSvg(embed).find(c.matrix), std::string::npos) << c.rotation;
  }
}

}  // namespace

namespace {

class CadRasterSizeTest : public gridora::testing::MachineTest {};

// The low `bytes` bytes of v, least significant first. This is used for the GIF and BMP fields,
// which are little-endian.
std::vector<unsigned char> Le(std::uint32_t v, int bytes) {
  std::vector<unsigned char> out;
  for (int i = 0; i < bytes; ++i) out.push_back((v >> (8 * i)) & 0xFF);
  return out;
}

// A raster's own size comes from its file's header.
TEST_F(CadRasterSizeTest, ReadsThePixelSizeOfEachFormat) {
  using HeaderBytes = std::vector<unsigned char>;
  // Joins the parts and pads with zeros to at least 64 bytes, so every header is long enough for
  // its size fields to be read.
  auto cat = [](std::initializer_list<HeaderBytes> parts) {
    HeaderBytes out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    out.resize(std::max<std::size_t>(out.size(), 64), 0);
    return out;
  };
  // A 14-byte file header left zero, then an info-header size of 40. Width and height follow at
  // offsets 18 and 22.
  const HeaderBytes bmpHeader = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0};
  struct Case {
    const char* name;
    HeaderBytes bytes;
    std::uint32_t width, height;
  } cases[] = {
      {"a.gif", cat({{'G', 'I', 'F', '8', '9', 'a'}, Le(320, 2), Le(200, 2)}), 320, 200},
      {"b.bmp", cat({bmpHeader, Le(640, 4), Le(480, 4)}), 640, 480},
      {"c.bmp", cat({bmpHeader, Le(64, 4), Le(static_cast<std::uint32_t>(-48), 4)}), 64, 48},
      // A JPEG: an APP0 segment, then the frame header with height 120, width 90.
      {"d.jpg", cat({{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 120, 0, 90}}),
       90, 120},
      {"e.jpg", cat({{0xFF, 0xD8, 0x00}}), 0, 0},  // no segment marker
      {"f.txt", cat({{'h', 'e', 'l', 'l', 'o'}}), 0, 0},
  };
  std::filesystem::create_directories(DriveC() / "Drawings");
  for (const auto& c : cases) {
    std::ofstream(DriveC() / "Drawings" / c.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    RasterHandle raster = 0;
    ASSERT_EQ(mdlRaster_fileOpen(&raster, c.name, nullptr, 1, 1), SUCCESS) << c.name;
    // Each attach appends, so the raster just opened is the last one listed.
    const auto attached = plat::cad::AttachedRasters().back();
    EXPECT_EQ(attached.pixelWidth, c.width) << c.name;
    EXPECT_EQ(attached.pixelHeight, c.height) << c.name;
  }
}

}  // namespace
