// Pictures and charts in the shape walk: the image files written to the
// pictures folder and named in the records, the waits and boxes on the way,
// and the import flags of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "addin/table_options.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/excel/raster_image.h"
#include "platform/win/files.h"
#include "platform/win/sleep.h"
#include "tests/addin/shape_export_fixture.h"
#include "tests/addin/test_colors.h"

namespace {

using namespace gridora::testing;

constexpr double kChartLeft = 96;  // at C11: the area's left

// Four pictures at lefts 100 to 130 (PNG, JPEG, GIF, BMP), a column chart at
// C11 (360 x 216 points), a rectangle at 140 and a picture cut as an oval at 150.
void PicturesAndChart(XlsxFixture& book, lxw_worksheet* sheet) {
  lxw_chart* chart = workbook_add_chart(book.Book(), LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "=Sheet1!$C$3:$C$4");
  worksheet_insert_chart(sheet, 10, 2, chart);
  book.AddPicture(1, "Picture 1", SolidPng(4, 2, kRed), "png", 100, 40, 40, 20);
  book.AddPicture(1, "Picture 2", TinyJpeg(), "jpeg", 110, 40, 40, 20);
  book.AddPicture(1, "Picture 3", TinyGif(), "gif", 120, 40, 40, 20);
  book.AddPicture(1, "Picture 4", SolidBmp(2, 2, kRed), "bmp", 130, 40, 40, 20);
  book.AddPicture(1, "Oval Picture", TinyGif(), "gif", 150, 40, 40, 20);
  book.EditPart("xl/drawings/drawing1.xml", [](pugi::xml_document& xml) {
    for (const pugi::xpath_node& found : xml.select_nodes("//xdr:pic[.//xdr:cNvPr/@name='Oval Picture']//a:prstGeom"))
      found.node().attribute("prst") = "ellipse";
  });
}

std::string Rectangle() { return Absolute(140, 40, 40, 20, Shape({90, "Rectangle 90", "rect"})); }

class PictureExportTest : public ShapeExportTest {
 protected:
  void SetUp() override {
    ShapeExportTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
    folder_ = CUtiFunc::GetSpecialFolder() + "Gridora Pictures\\";
  }
  std::vector<ShapeTransferRecord> ImportCosts() {
    return Import(ShapesBook(Rectangle(), nullptr, PicturesAndChart), 0, "Costs.xlsx");
  }
  std::string folder_;
};

TEST_F(PictureExportTest, ImagesAreWrittenByKindAndVersion) {
  struct Case {
    const char* version;
    const char* chartFile;
  };
  for (const Case& c : {Case{"14.0", "Costs_Chart 1.png"}, Case{"11.0", "Costs_Chart 1.bmp"}}) {
    SCOPED_TRACE(c.version);
    RestartExcel(c.version);
    receiver_->Clear();
    plat::ClearSleepRequests();
    const auto records = ImportCosts();
    struct Expected {
      double left;
      std::string file;  // in the pictures folder; empty: not sent
    };
    const Expected expected[] = {{100, "Costs_pic 1.png"}, {110, "Costs_pic 2.jpg"}, {120, "Costs_pic 3.gif"},
                                 {130, ""},  {kChartLeft, c.chartFile}, {150, "Costs_Oval pic.gif"}};
    for (const Expected& e : expected) {
      const auto record = At(records, e.left);
      ASSERT_EQ(record.has_value(), !e.file.empty()) << e.left;
      if (!record) continue;
      EXPECT_EQ(record->imagePath, folder_ + e.file);
      EXPECT_TRUE(PathFileExists(record->imagePath.c_str())) << e.file;
    }
    // The BMP picture offers no picture format: three tries, two waits.
    EXPECT_EQ(plat::SleepRequests(), (std::vector<DWORD>{2000, 2000}));
    EXPECT_EQ(plat::LoadFile(At(records, 110)->imagePath.c_str()), TinyJpeg());
    const auto png = plat::xl::DecodePng(plat::LoadFile(At(records, 100)->imagePath.c_str()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 40);
    EXPECT_EQ(png->height, 20);
    EXPECT_EQ(png->RgbAt(39, 19), kRed);
  }
  // Excel 11 exports the chart as a bitmap; later versions copy it as a PNG of its box.
  const auto bitmap = plat::LoadFile((folder_ + "Costs_Chart 1.bmp").c_str());
  ASSERT_GT(bitmap.size(), 2u);
  EXPECT_EQ(std::string(bitmap.begin(), bitmap.begin() + 2), "BM");
  const auto chart = plat::xl::DecodePng(plat::LoadFile((folder_ + "Costs_Chart 1.png").c_str()));
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->width, 360);
  EXPECT_EQ(chart->height, 216);
}

TEST_F(PictureExportTest, EachKindKeepsItsImportFlag) {
  struct Case {
    int importObj;
    std::vector<double> lefts;  // sorted
  };
  const Case cases[] = {
      {0xFF, {kChartLeft, 100, 110, 120, 140, 150}},
      {0xBF, {100, 110, 120, 140, 150}},
      {0x20, {100, 110, 120}},  // pictures alone are walked too
      {0x40, {kChartLeft}},
      {0x10, {140, 150}},  // a picture of another outline counts as a shape
      {0x00, {}},
  };
  OpenBook("Costs.xlsx", ShapesBook(Rectangle(), nullptr, PicturesAndChart));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.importObj);
    receiver_->Clear();
    CRegistry::SetInt("Gridora", "ImportObj", c.importObj);
    EXPECT_EQ(addin_->ImportRange(0), 0);
    std::vector<double> lefts;
    for (const ShapeTransferRecord& record : receiver_->Shapes()) lefts.push_back(record.left + kAreaLeft);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, c.lefts);
  }
}

// A create with a template named reads the kinds to import where the
// template's load put them (AutoOptions), not from the main section.
TEST_F(PictureExportTest, ACreateWithANamedTemplateTakesItsImportFlags) {
  CTableOptions options;
  options.ImportChart = 1;
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  archive << std::string_view(kOptionsFileSignature) << LONG{4};
  options.Serialize(archive);
  archive.Close();
  ASSERT_TRUE(plat::WriteWholeFile("C:\\auto.opt", bytes.data(), bytes.size()));
  CRegistry::SetInt("Gridora", "ImportObj", 0xFF);
  CRegistry::SetInt("Gridora", "AutoLoadOptTemplate", 1);
  CRegistry::SetString("Gridora", "GridoraOptFile", "C:\\auto.opt");
  std::vector<double> lefts;
  for (const ShapeTransferRecord& record : ImportCosts()) lefts.push_back(record.left + kAreaLeft);
  EXPECT_EQ(lefts, std::vector<double>{kChartLeft});
  EXPECT_EQ(CRegistry::GetInt("Gridora\\AutoOptions", "ImportObj", -1), 0x40);
}

TEST_F(PictureExportTest, AFileThatCannotBeWrittenSkipsThePicture) {
  ASSERT_TRUE(CreateDirectory(folder_.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectory((folder_ + "Costs_pic 1.png").c_str(), nullptr));  // a folder in the file's place
  const auto records = ImportCosts();
  EXPECT_FALSE(At(records, 100));
  EXPECT_TRUE(At(records, 110));
  const std::string box = "Failed to save the picture file: " + folder_ + "Costs_pic 1.png. Error Code: 5.";
  EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{box, box, box}));
}

}  // namespace
