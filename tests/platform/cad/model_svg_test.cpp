#include "platform/cad/model_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/hatch.h"
#include "platform/cad/rotmatrix.h"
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
  // Centred on (30, 20): its left end 6 pixels left of the origin, its
  // baseline half its height below.
  EXPECT_NE(svg.find("<text xml:space=\"preserve\" x=\"-6.000\" y=\"2.000\" font-family=\"Font0, sans-serif\" "
                     "font-size=\"4.000\" textLength=\"12.000\" lengthAdjust=\"spacingAndGlyphs\" "
                     "font-weight=\"bold\" transform=\"translate(30.000 20.000) rotate(0.000)\""),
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

// A viewer may drop a text's outer blanks or keep them: they are left out,
// a leading blank moving the text right by its measured width (a blank is
// half a character by the fixed metric), and inner blanks are kept.
TEST_F(ModelSvgTest, OuterBlanksMoveTheTextInsteadOfBeingDrawn) {
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1}, 1};
  TextParamWide params;
  params.just = TXTJUST_LB;
  DPoint3d at{0, 0, 0};
  for (const char16_t* shown : {u"Concrete ", u" C30/37", u"a  b   c", u"   "}) {
    MSElement text;
    ASSERT_EQ(mdlText_createWide(&text, nullptr, shown, &at, nullptr, &size, &params, nullptr), SUCCESS);
    Add(text);
    at.y += 2;
  }
  const std::string svg = plat::cad::RenderModelSvg();
  for (const char* shown : {"x=\"0.000\" y=\"0.000\"", "font-size=\"4.000\" textLength=\"30.000\"",
                            ">Concrete</text>", "x=\"2.000\" y=\"0.000\"", ">C30/37</text>", ">a  b   c</text>"})
    EXPECT_NE(svg.find(shown), std::string::npos) << shown << "\n" << svg;
  std::size_t texts = 0;
  for (std::size_t i = svg.find("<text xml:space=\"preserve\" "); i != std::string::npos; i = svg.find("<text ", i + 1))
    ++texts;
  EXPECT_EQ(texts, 3u);  // a text of blanks alone draws nothing
}

// Each justification puts the left end and the baseline (the box's bottom
// edge) where the drawing has them, in the text's rotation; a text wider than
// high is drawn at its width's size, its measured width.
TEST_F(ModelSvgTest, TextsArePlacedByTheirBoxNotByTheViewer) {
  struct Case {
    Int32 just;
    double width, angle;
    const char* placed;     // the text's x and y
    const char* transform;  // its font size, length and transform
  };
  // "AB" is two characters: 8 pixels at a width of 1, 16 at 2; 4 pixels high.
  const Case cases[] = {
      {TXTJUST_LT, 1, 0, "x=\"0.000\" y=\"4.000\"", "transform=\"translate(10.000 10.000) rotate(0.000)\""},
      {TXTJUST_CC, 1, 0, "x=\"-4.000\" y=\"2.000\"", "transform=\"translate(14.000 12.000) rotate(0.000)\""},
      {TXTJUST_RB, 1, 0, "x=\"-8.000\" y=\"0.000\"", "transform=\"translate(18.000 14.000) rotate(0.000)\""},
      {TXTJUST_RC, 2, 0, "x=\"-16.000\" y=\"2.000\"",
       "font-size=\"8.000\" textLength=\"16.000\" lengthAdjust=\"spacingAndGlyphs\" "
       "transform=\"translate(26.000 12.000) rotate(0.000)\""},
      {TXTJUST_LT, 1, M_PI / 2, "x=\"0.000\" y=\"4.000\"",
       "font-size=\"4.000\" textLength=\"8.000\" lengthAdjust=\"spacingAndGlyphs\" "
       "transform=\"translate(10.000 18.000) rotate(-90.000)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.just);
    const TextSizeParam size{TXT_BY_TILE_SIZE, {c.width, 1}, 1};
    TextParamWide params;
    params.just = c.just;
    RotMatrix rotation;
    mdlRMatrix_fromAngle(&rotation, c.angle);
    const DPoint3d at{0, 0, 0};
    MSElement text;
    ASSERT_EQ(mdlText_createWide(&text, nullptr, u"AB", &at, &rotation, &size, &params, nullptr), SUCCESS);
    const UInt32 position = mdlElement_add(&text);
    const std::string svg = plat::cad::RenderModelSvg();
    EXPECT_NE(svg.find("<text xml:space=\"preserve\" " + std::string(c.placed)), std::string::npos) << svg;
    EXPECT_NE(svg.find(c.transform), std::string::npos) << svg;
    mdlElement_undoableDelete(&text, position, FALSE);
  }
}

// The picture is drawn as the drawing plots on paper: white paper, the
// colour that shows white on the screen black, black white, others as they are.
TEST_F(ModelSvgTest, ColoursAreDrawnAsOnPaper) {
  struct Case {
    UInt32 color;
    const char* drawn;
  };
  const Case cases[] = {{0, "#000000"}, {255, "#ffffff"}, {3, "#ff0000"}, {9, "#c0c0c0"}};
  for (const Case& c : cases) {
    const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
    MSElement line;
    mdlLine_create(&line, nullptr, ends);
    line.color = c.color;
    const UInt32 position = mdlElement_add(&line);
    const std::string svg = plat::cad::RenderModelSvg();
    EXPECT_NE(svg.find("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke=\"" + std::string(c.drawn) + "\""), std::string::npos) << c.color << "\n" << svg;
    mdlElement_undoableDelete(&line, position, FALSE);
  }
}

// The picture reaches its sink in pieces as it is drawn, never held whole; a
// sink that refuses a piece stops the picture.
TEST_F(ModelSvgTest, StreamsThePictureToItsSinkInPieces) {
  class Pieces final : public plat::cad::SvgSink {
   public:
    explicit Pieces(int accepted) : accepted_(accepted) {}
    bool Write(std::string_view text) override {
      pieces.emplace_back(text);
      return static_cast<int>(pieces.size()) <= accepted_;
    }
    std::vector<std::string> pieces;

   private:
    int accepted_;
  };
  for (int i = 0; i < 4000; ++i) {
    const DPoint3d ends[2] = {{0, double(i), 0}, {100, double(i), 0}};
    MSElement line;
    mdlLine_create(&line, nullptr, ends);
    Add(line);
  }
  Pieces all(1 << 20);
  ASSERT_TRUE(plat::cad::RenderModelSvg(all));
  const std::string whole = plat::cad::RenderModelSvg();
  ASSERT_GT(all.pieces.size(), 2u);
  std::string joined;
  for (const std::string& piece : all.pieces) {
    EXPECT_LT(piece.size(), whole.size() / 2);
    joined += piece;
  }
  EXPECT_EQ(joined, whole);

  Pieces refusing(0);
  EXPECT_FALSE(plat::cad::RenderModelSvg(refusing));
  EXPECT_EQ(refusing.pieces.size(), 1u);
}

}  // namespace
