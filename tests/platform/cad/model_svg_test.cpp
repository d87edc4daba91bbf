#include "platform/cad/model_svg.h"

#include <gtest/gtest.h>

#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/hatch.h"
#include "platform/cad/text.h"
#include "tests/support/machine_fixture.h"

namespace {

class ModelSvgTest : public gridora::testing::MachineTest {
 protected:
  void TearDown() override {
    plat::cad::RegisterSvgOverlay("test", {});
    plat::cad::SetSvgFontNameProvider(nullptr);
    MachineTest::TearDown();
  }
  static void Add(MSElement element) { mdlElement_add(&element); }
};

TEST_F(ModelSvgTest, DrawsElementsInFlippedDrawingCoordinates) {
  const DPoint3d ends[2] = {{0, 0, 0}, {10, 5, 0}};
  MSElement line;
  mdlLine_create(&line, nullptr, ends);
  line.color = 3;
  Add(line);
  const DPoint3d square[4] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  MSElement shape;
  mdlShape_create(&shape, nullptr, square, 4, FILL_SOLID);
  const UInt32 blue = 1;
  mdlElement_setSymbology(&shape, &blue, nullptr, nullptr);
  Add(shape);
  TextParamWide params;
  params.just = TXTJUST_CC;
  params.exFlags = TEXT_EXFLAG_BOLD;
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1}, 1};
  const DPoint3d at{5, 2.5, 0};
  MSElement text;
  mdlText_createWide(&text, nullptr, u"\uFEFFA<B", &at, nullptr, &size, &params, nullptr);
  Add(text);
  plat::cad::SetSvgFontNameProvider([](UInt32 font) { return "Font" + std::to_string(font); });

  const std::string svg = plat::cad::RenderModelSvg();
  // Range 0..10 x 0..5 at 4 pixels per unit with a margin of 10.
  EXPECT_NE(svg.find("width=\"60.000\" height=\"40.000\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<polyline points=\"10.000,30.000 50.000,10.000\" fill=\"none\" "
                     "stroke=\"#ff0000\" stroke-width=\"1.000\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<polygon points=\"14.000,26.000 18.000,26.000 18.000,22.000 14.000,22.000 "
                     "14.000,26.000\" fill=\"#0000ff\" stroke=\"#0000ff\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<text x=\"30.000\" y=\"20.000\" font-family=\"Font0\" font-size=\"4.000\" "
                     "textLength=\"12.000\" lengthAdjust=\"spacingAndGlyphs\" text-anchor=\"middle\" "
                     "dominant-baseline=\"central\" font-weight=\"bold\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find(">A&lt;B</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg, plat::cad::RenderModelSvg());  // the same model, the same text
}

TEST_F(ModelSvgTest, OverlaysWidenTheRangeAndDrawLast) {
  plat::cad::RegisterSvgOverlay(
      "test", {[](DRange3d& range) { range = {{-1, -1, 0}, {1, 1, 0}}; },
               [](const plat::cad::SvgFrame& f, const plat::cad::SvgOptions&) {
                 return "<rect x=\"" + plat::cad::SvgNumber(f.X(-1)) + "\" y=\"" +
                        plat::cad::SvgNumber(f.Y(1)) + "\"/>\n";
               }});
  const std::string svg = plat::cad::RenderModelSvg();
  EXPECT_NE(svg.find("<rect x=\"10.000\" y=\"10.000\"/>\n</svg>"), std::string::npos) << svg;
  EXPECT_EQ(plat::cad::SvgNumber(-0.0001), "0.000");
}

TEST_F(ModelSvgTest, DeletedElementsAreNotDrawn) {
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
  MSElement line;
  mdlLine_create(&line, nullptr, ends);
  const UInt32 pos = mdlElement_add(&line);
  ASSERT_NE(plat::cad::RenderModelSvg().find("<polyline"), std::string::npos);
  mdlElement_undoableDelete(&line, pos, FALSE);
  EXPECT_EQ(plat::cad::RenderModelSvg().find("<polyline"), std::string::npos);
}

}  // namespace
