/*
 * Tests how text elements and text nodes are created, measured and bounded. Widths come from a
 * fixed per-character metric for the resource fonts and from glyph advances for TrueType faces.
 * The range shape is placed by the justification and rotation. Nodes stack lines by height plus
 * spacing, and they hold their lines compactly until the component list is read. Every test shares
 * the fixture's size_ so that a full character is 2 wide and 3 tall, which makes the expected
 * boxes easy to work out by hand.
 */
#include "platform/cad/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/levels.h"
#include "tests/support/machine_fixture.h"

namespace {

// Absolute tolerance for every coordinate and width comparison in this file.
constexpr double kTextEps = 1e-12;

struct Box {
  double x0, y0, x1, y1;
};

// Checks the closed five-point outline that starts at (x0, y0), runs along x, then along y, and
// returns to the start. z is not compared.
void ExpectShape(const DPoint3d shape[5], const Box& b) {
  const DPoint3d expected[5] = {{b.x0, b.y0, 0}, {b.x1, b.y0, 0}, {b.x1, b.y1, 0},
                                {b.x0, b.y1, 0}, {b.x0, b.y0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(shape[i].x, expected[i].x, kTextEps) << "point " << i;
    EXPECT_NEAR(shape[i].y, expected[i].y, kTextEps) << "point " << i;
  }
}

class TextTest : public gridora::testing::MachineTest {
 protected:
  // A full-width character here measures 2 and a narrow one 1. All boxes below are built from
  // these numbers.
  TextSizeParam size_{TXT_BY_TILE_SIZE, {2, 3}, 1};  // width 2, height 3
};

// Full characters take the whole width and narrow ones half of it. For "hello world": seven full
// characters give 14, three l give 3 and the blank gives 1, for a total of 18.
TEST_F(TextTest, WidthFollowsTheDocumentedMetric) {
  struct Case {
    std::u16string text;
    double width;
  };
  const Case cases[] = {
      {u"AB", 4},
      {u"il", 2},                 // narrow characters: half the width
      {u"\uFEFFA B", 5},          // the mark takes no room, the blank half
      {u"hello world", 18},       // h e o w o r d full; l l blank l half
      {u"\U0001F600", 2},         // one character of two units
      {u"", 0},
  };
  // The second argument is the width of a full character, the same 2 as size_.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(plat::cad::MeasureTextWidth(c.text, 2), c.width);
}

// A TrueType font measures by its glyph advances times the text width (the
// em size times the width factor), in the face of the text's style; the
// resource fonts keep the fixed metric.
TEST_F(TextTest, TrueTypeTextsMeasureByTheirFacesAdvances) {
  struct Case {
    Int32 font;
    bool bold;
    double width;
  };
  // Each TrueType expectation is 2 times a five-term sum over a per-font divisor, one term per
  // character of "Total". The resource font case counts T, o and a at 2 and t and l at 1, giving
  // 8.
  const Case cases[] = {
      {103, false, 2 * (998 + 1080 + 686 + 981 + 470) / 2048.0},   // Calibri: Carlito
      {103, true, 2 * (1014 + 1101 + 710 + 1011 + 503) / 2048.0},  // Carlito Bold
      {109, false, 2 * (557 + 480 + 325 + 470 + 271) / 1000.0},    // Cambria: Caladea
      {3, false, 5 * 2 - 2 * 1},                                   // "l" and "t" narrow
  };
  const DPoint3d origin{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    TextParamWide params;
    params.font = c.font;
    params.just = TXTJUST_LB;
    // Bold selects the bold face, whose advances differ, so the width changes.
    if (c.bold) params.exFlags |= TEXT_EXFLAG_BOLD;
    MSElement text;
    ASSERT_EQ(mdlText_createWide(&text, nullptr, u"Total", &origin, nullptr, &size_, &params, nullptr),
              SUCCESS);
    DPoint3d shape[5];
    ASSERT_EQ(mdlText_extractShape(shape, nullptr, &text, FALSE, 0), SUCCESS);
    // Only the width is checked: the x distance between the first two shape points.
    EXPECT_NEAR(shape[1].x - shape[0].x, c.width, kTextEps);
    const MSWChar* lines[] = {u"Total", u"To"};
    MSElementDescr* node = nullptr;
    // The node holds "Total" and "To", so its box takes the width of "Total".
    ASSERT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines, 2, &origin, nullptr, &size_,
                                                &params, nullptr),
              SUCCESS);
    ASSERT_EQ(mdlTextNode_extractShape(shape, nullptr, node, 0), SUCCESS);
    EXPECT_NEAR(shape[1].x - shape[0].x, c.width, kTextEps);  // as wide as its widest line
    mdlElmdscr_freeAll(&node);
  }
}

// The first letter of the justification places the box in x, the second in y. Centre-centre puts
// the 4 x 3 box from 10 - 2 = 8 to 12 and from 20 - 1.5 = 18.5 to 21.5.
TEST_F(TextTest, RangeShapeFollowsJustificationAndRotation) {
  struct Case {
    Int32 just;
    Box box;
  };
  // "AB" is 4 wide and 3 tall; its justification point is (10, 20).
  const Case cases[] = {
      {TXTJUST_LT, {10, 17, 14, 20}}, {TXTJUST_LC, {10, 18.5, 14, 21.5}},
      {TXTJUST_LB, {10, 20, 14, 23}}, {TXTJUST_CT, {8, 17, 12, 20}},
      {TXTJUST_CC, {8, 18.5, 12, 21.5}}, {TXTJUST_CB, {8, 20, 12, 23}},
      {TXTJUST_RT, {6, 17, 10, 20}}, {TXTJUST_RC, {6, 18.5, 10, 21.5}},
      {TXTJUST_RB, {6, 20, 10, 23}},
  };
  const DPoint3d origin{10, 20, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.just);
    TextParamWide params;
    params.just = c.just;
    // Font 3 follows the fixed metric, so "AB" is 4 wide.
    params.font = 3;
    MSElement text;
    ASSERT_EQ(mdlText_createWide(&text, nullptr, u"AB", &origin, nullptr, &size_, &params, nullptr),
              SUCCESS);
    EXPECT_EQ(text.font, 3u);
    DPoint3d shape[5], user;
    ASSERT_EQ(mdlText_extractShape(shape, &user, &text, FALSE, 0), SUCCESS);
    ExpectShape(shape, c.box);
    // The second output of extractShape returns the justification point, here the origin.
    EXPECT_EQ(user, origin);
  }
  // Rotated a quarter turn, the baseline runs up: the second point lies above the first.
  RotMatrix up;
  // Only the top-left 2 x 2 entries are set, to turn the x direction into y.
  up.form3d[0][0] = 0; up.form3d[0][1] = -1; up.form3d[1][0] = 1; up.form3d[1][1] = 0;
  TextParamWide params;
  MSElement text;
  ASSERT_EQ(mdlText_createWide(&text, nullptr, u"AB", &origin, &up, &size_, &params, nullptr), SUCCESS);
  DPoint3d shape[5];
  mdlText_extractShape(shape, nullptr, &text, FALSE, 0);
  // 13 is the origin's x of 10 plus the text height of 3.
  EXPECT_NEAR(shape[0].x, 13, kTextEps);  // left-top: the box lies to the right of the baseline
  EXPECT_NEAR(shape[1].y - shape[0].y, 4, kTextEps);
  EXPECT_NEAR(shape[1].x - shape[0].x, 0, kTextEps);
}

TEST_F(TextTest, NodeStacksLinesByHeightAndSpacing) {
  struct Case {
    Int32 just;
    Box block;
    DPoint3d secondOrigin;
  };
  // Lines "AB" (4 wide) and "A" (2 wide), height 3, spacing 1: block 4 x 7.
  const Case cases[] = {
      {TXTJUST_LT, {0, -7, 4, 0}, {0, -4, 0}},
      {TXTJUST_CC, {-2, -3.5, 2, 3.5}, {0, -2, 0}},
      {TXTJUST_RB, {-4, 0, 0, 7}, {0, 0, 0}},
  };
  const MSWChar* lines[] = {u"AB", u"A"};
  const DPoint3d origin{0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.just);
    TextParamWide params;
    params.just = c.just;
    params.lineSpacing = 1;
    MSElementDescr* node = nullptr;
    ASSERT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines, 2, &origin, nullptr, &size_,
                                                &params, nullptr),
              SUCCESS);
    // A node has one component per line.
    ASSERT_EQ(node->el.type, TEXT_NODE_ELM);
    ASSERT_EQ(node->components.size(), 2u);
    EXPECT_EQ(node->components[1]->el.text, u"A");
    EXPECT_NEAR(node->components[1]->el.origin.x, c.secondOrigin.x, kTextEps);
    EXPECT_NEAR(node->components[1]->el.origin.y, c.secondOrigin.y, kTextEps);
    DPoint3d shape[5];
    ASSERT_EQ(mdlTextNode_extractShape(shape, nullptr, node, 0), SUCCESS);
    ExpectShape(shape, c.block);
    mdlElmdscr_freeAll(&node);
  }
}

// A node's lines are held compactly until read; whoever reads the list sees
// the text elements it always saw, whose parent is the node, and a change
// made through a component pointer stays (a line too long to keep compactly
// is a node from the start). A node put into a cell still takes more runs.
TEST_F(TextTest, NodeComponentsReadAsTextElementsOfTheNode) {
  struct Case {
    std::vector<std::u16string> lines;
    std::size_t kept;
    double widthAfter;  // of the node once its first line reads "ABCDEF"
  };
  // kept counts the lines held compactly. In the last case only "AB" is kept, because the
  // 40000-character line is a node from the start. widthAfter is the widest line: "ABCDEF" gives 6
  // x 2 = 12 and the long line gives 40000 x 2 = 80000.
  const Case cases[] = {
      {{u"AB"}, 1, 12},
      {{u"AB", u"A", u"\u00e9\U0001F600"}, 3, 12},
      {{u"AB", std::u16string(40000, u'x')}, 1, 80000},
  };
  TextParamWide params;
  params.just = TXTJUST_LT;
  params.lineSpacing = 1;
  const DPoint3d origin{5, 7, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    std::vector<const MSWChar*> lines;
    for (const std::u16string& line : c.lines) lines.push_back(line.c_str());
    MSElementDescr* node = nullptr;
    ASSERT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines.data(), int(lines.size()), &origin,
                                                nullptr, &size_, &params, nullptr),
              SUCCESS);
    MSElement header;
    ASSERT_EQ(mdlCell_create(&header, u"Cell", nullptr, FALSE), SUCCESS);
    MSElementDescr* cell = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&cell, nullptr, &header), SUCCESS);
    // The node is never freed on its own. Freeing the cell at the end is its only release.
    ASSERT_EQ(mdlElmdscr_appendDscr(cell, node), SUCCESS);
    std::vector<std::u16string> texts = c.lines;
    texts.push_back(u"CD");
    // Lines are 4 apart (height 3 plus spacing 1), so the run sits where the next line would
    // start. With one line, that is y = 7 - 4 = 3.
    const DPoint3d below{origin.x, origin.y - 4.0 * double(c.lines.size()), 0};
    MSElement run;
    ASSERT_EQ(mdlText_createWide(&run, nullptr, u"CD", &below, nullptr, &size_, &params, nullptr), SUCCESS);
    ASSERT_EQ(mdlElmdscr_appendElement(node, &run), SUCCESS);
    // The appended run is also held compactly, hence the + 1.
    EXPECT_EQ(node->components.KeptCount(), c.kept + 1);
    ASSERT_EQ(node->components.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const MSElementDescr& line = *node->components[i];
      EXPECT_EQ(line.el.type, TEXT_ELM);
      EXPECT_EQ(line.el.text, texts[i]);
      EXPECT_EQ(line.parent, node);
      EXPECT_TRUE(line.components.empty());
      EXPECT_NEAR(line.el.origin.x, origin.x, kTextEps);
      EXPECT_NEAR(line.el.origin.y, origin.y - 4.0 * double(i), kTextEps);  // height 3, spacing 1
    }
    // Reading every component through operator[] has turned all kept lines into text elements.
    EXPECT_EQ(node->components.KeptCount(), 0u);
    MSElementDescr* first = node->components.front().get();
    first->el.text = u"ABCDEF";
    DPoint3d shape[5];
    ASSERT_EQ(mdlTextNode_extractShape(shape, nullptr, node, 0), SUCCESS);
    // The pointer read earlier stays valid, and the shape is computed from the edited text.
    EXPECT_EQ(node->components.front().get(), first);
    EXPECT_EQ(first->el.text, u"ABCDEF");
    EXPECT_NEAR(shape[1].x - shape[0].x, c.widthAfter, kTextEps);
    mdlElmdscr_freeAll(&cell);
  }
}

TEST_F(TextTest, NodeShapeCoversAppendedRuns) {
  const MSWChar* lines[] = {u"AB"};
  const DPoint3d origin{0, 0, 0};
  TextParamWide params;
  params.just = TXTJUST_LB;
  MSElementDescr* node = nullptr;
  ASSERT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines, 1, &origin, nullptr, &size_,
                                              &params, nullptr),
            SUCCESS);
  DPoint3d shape[5];
  // With bottom-left justification, shape[1].x is the right edge of "AB", here 4.
  mdlTextNode_extractShape(shape, nullptr, node, 0);
  MSElement run;
  const DPoint3d next{shape[1].x + 0.2, 0, 0};
  ASSERT_EQ(mdlText_createWide(&run, nullptr, u"CD", &next, nullptr, &size_, &params, nullptr), SUCCESS);
  ASSERT_EQ(mdlElmdscr_appendElement(node, &run), SUCCESS);
  mdlTextNode_extractShape(shape, nullptr, node, 0);
  // "CD" starts at 4.2 and is 4 wide, so the box reaches 8.2; it stays 3 tall.
  ExpectShape(shape, {0, 0, 8.2, 3});
  mdlElmdscr_freeAll(&node);
}

TEST_F(TextTest, RefusesEmptyTextAndBadSizes) {
  const DPoint3d origin{};
  MSElement text;
  // The type is set to 99 so that the test can show a failed create does not write into the output
  // element.
  text.type = 99;
  const TextSizeParam zero{TXT_BY_TILE_SIZE, {0, 3}, 1};
  // Any size mode other than TXT_BY_TILE_SIZE is refused.
  const TextSizeParam otherMode{0, {2, 3}, 1};
  EXPECT_EQ(mdlText_createWide(&text, nullptr, u"", &origin, nullptr, &size_, nullptr, nullptr), ERROR);
  EXPECT_EQ(mdlText_createWide(&text, nullptr, u"A", &origin, nullptr, &zero, nullptr, nullptr), ERROR);
  EXPECT_EQ(mdlText_createWide(&text, nullptr, u"A", &origin, nullptr, &otherMode, nullptr, nullptr),
            ERROR);
  EXPECT_EQ(text.type, 99);
  MSElementDescr* node = nullptr;
  EXPECT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, nullptr, 0, &origin, nullptr, &size_,
                                              nullptr, nullptr),
            ERROR);
  // A failed node create leaves the output pointer null.
  EXPECT_EQ(node, nullptr);
}

TEST_F(TextTest, WithoutParametersTheActiveFontIsUsed) {
  const UInt32 font = 42;
  // With no TextParamWide passed, mdlText_createWide takes the font set here.
  ASSERT_EQ(mdlParams_setActive(&font, ACTIVEPARAM_FONT), SUCCESS);
  const DPoint3d origin{};
  MSElement text;
  ASSERT_EQ(mdlText_createWide(&text, nullptr, u"A", &origin, nullptr, &size_, nullptr, nullptr), SUCCESS);
  EXPECT_EQ(text.font, 42u);
  MSWChar buffer[2];
  // The buffer's size is given in characters and holds "A" plus its terminator.
  ASSERT_EQ(mdlText_extractStringWide(buffer, 2, &text), SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"A");
}

}  // namespace
