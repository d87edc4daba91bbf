/*
 * Exercises element descriptors: building cells from elements and nested descriptors, writing them
 * to the design file and reading them back, freeing trees or single components, and applying
 * symbology, level and transforms to every component. The fixture hands out a fresh top-level cell
 * descriptor and a unit line whose start x tells components apart. Each test owns what it creates
 * and frees it with mdlElmdscr_freeAll or an MSElementDescrPtr. Elements made without a template
 * take the active level and colour.
 */
#include "platform/cad/element_descr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/levels.h"
#include "platform/cad/text.h"
#include "tests/support/machine_fixture.h"

namespace {

class ElementDescrTest : public gridora::testing::MachineTest {
 protected:
  // Wraps a new cell header, with no origin, in a descriptor that has no parent; the caller owns
  // it. EXPECT is used because ASSERT cannot appear in a helper that returns a value.
  MSElementDescr* NewCell() {
    MSElement cell;
    EXPECT_EQ(mdlCell_create(&cell, u"Cell_Gridora", nullptr, FALSE), SUCCESS);
    MSElementDescr* descr = nullptr;
    EXPECT_EQ(mdlElmdscr_new(&descr, nullptr, &cell), SUCCESS);
    return descr;
  }
  // The line runs from (x,0,0) to (x+1,0,0) and has no template, so it takes the active symbology;
  // its first x identifies it after a round trip.
  static MSElement Line(double x) {
    const DPoint3d ends[2] = {{x, 0, 0}, {x + 1, 0, 0}};
    MSElement line;
    mdlLine_create(&line, nullptr, ends);
    return line;
  }
};

TEST_F(ElementDescrTest, ComponentsStayInAppendOrderAndDescriptorsAreTakenOver) {
  MSElementDescr* cell = NewCell();
  MSElement one = Line(1);
  ASSERT_EQ(mdlElmdscr_appendElement(cell, &one), SUCCESS);
  MSElementDescr* inner = NewCell();
  MSElement two = Line(2);
  ASSERT_EQ(mdlElmdscr_appendElement(inner, &two), SUCCESS);
  ASSERT_EQ(mdlElmdscr_appendDscr(cell, inner), SUCCESS);  // cell owns it now
  MSElement three = Line(3);
  ASSERT_EQ(mdlElmdscr_appendElement(cell, &three), SUCCESS);

  // The file position is all that is needed to rebuild the tree once the in-memory one is freed.
  const UInt32 pos = mdlElmdscr_add(cell);
  // freeAll releases the whole tree, including the inner cell it took over, and nulls the caller's
  // pointer.
  mdlElmdscr_freeAll(&cell);
  EXPECT_EQ(cell, nullptr);
  MSElementDescr* read = nullptr;
  // Reading from pos rebuilds the descriptor tree; the checks below show that append order and
  // nesting survive the file.
  ASSERT_NE(mdlElmdscr_read(&read, pos, nullptr, FALSE, nullptr), 0u);
  ASSERT_EQ(read->components.size(), 3u);
  EXPECT_EQ(read->components[0]->el.points[0].x, 1);
  EXPECT_EQ(read->components[1]->el.type, CELL_HEADER_ELM);
  EXPECT_EQ(read->components[1]->components[0]->el.points[0].x, 2);
  EXPECT_EQ(read->components[2]->el.points[0].x, 3);
  // Read-back components link to their header, which is how a later append can find its ancestors.
  EXPECT_EQ(read->components[1]->parent, read);
  // Appending the root under its own child is refused; get() only lends the child's raw pointer,
  // and the header keeps ownership.
  EXPECT_EQ(mdlElmdscr_appendDscr(read->components[1].get(), read), ERROR);  // no cycles
  mdlElmdscr_freeAll(&read);
}

// The owner frees as mdlElmdscr_freeAll does: a whole tree, or a component
// out of its header (which holds it in turn).
TEST_F(ElementDescrTest, OwnerFreesTreesAndComponents) {
  MSElementDescrPtr cell(NewCell());
  MSElement line = Line(0);
  ASSERT_EQ(mdlElmdscr_appendElement(cell.get(), &line), SUCCESS);
  MSElementDescr* made = nullptr;
  // Giving the cell as parent makes the new descriptor a component at once, so the cell holds two
  // components while made is also owned by its own pointer.
  ASSERT_EQ(mdlElmdscr_new(&made, cell.get(), &line), SUCCESS);
  MSElementDescrPtr component(made);
  ASSERT_EQ(cell->components.size(), 2u);
  // Freeing a component through its pointer also takes it out of its header, leaving only the
  // first line.
  component.reset();
  ASSERT_EQ(cell->components.size(), 1u);
  EXPECT_EQ(cell->components[0]->el.points[0].x, 0);
}

TEST_F(ElementDescrTest, OnlyComplexHeadersTakeComponents) {
  MSElement line = Line(0);
  MSElementDescr* descr = nullptr;
  ASSERT_EQ(mdlElmdscr_new(&descr, nullptr, &line), SUCCESS);
  // A line descriptor is not a complex header, so it takes no components.
  EXPECT_EQ(mdlElmdscr_appendElement(descr, &line), ERROR);
  mdlElmdscr_freeAll(&descr);

  const MSWChar* lines[] = {u"a"};
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1}, 1};
  const DPoint3d origin{};
  // Builds a one-string text node at the origin; its first component is the text element for "a".
  ASSERT_EQ(mdlTextNode_createWithStringsWide(&descr, nullptr, lines, 1, &origin, nullptr, &size,
                                              nullptr, nullptr),
            SUCCESS);
  EXPECT_EQ(mdlElmdscr_appendElement(descr, &line), ERROR);  // a node holds texts only
  // A copy of the node's own text element is a text, so the node accepts it.
  EXPECT_EQ(mdlElmdscr_appendElement(descr, &descr->components[0]->el), SUCCESS);
  mdlElmdscr_freeAll(&descr);
}

TEST_F(ElementDescrTest, SymbologyAndLevelReachEveryComponent) {
  MSElementDescr* cell = NewCell();
  const DPoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  MSElement shape;
  ASSERT_EQ(mdlShape_create(&shape, nullptr, square, 4, FILL_SOLID), SUCCESS);
  mdlElmdscr_appendElement(cell, &shape);
  const UInt32 color = 3, weight = 2;
  const LevelID level = 70;
  // A null style pointer leaves the style unchanged, which is why it still reads 0 below.
  ASSERT_EQ(mdlElmdscr_setSymbology(cell, &color, &weight, nullptr), SUCCESS);
  // The level is set on the header and on each component.
  ASSERT_EQ(mdlElmdscr_setProperties(cell, &level), SUCCESS);
  const MSElement& s = cell->components[0]->el;
  EXPECT_EQ(s.color, 3u);
  EXPECT_EQ(s.fillColor, 3u);  // solid fill follows the element colour
  EXPECT_EQ(s.weight, 2u);
  EXPECT_EQ(s.style, 0);
  EXPECT_EQ(s.level, 70u);
  const UInt32 badColor = 256;
  // A colour of 256 is refused, and the colour 3 set before stays on the component, so a failed
  // call changes nothing.
  EXPECT_EQ(mdlElmdscr_setSymbology(cell, &badColor, nullptr, nullptr), ERROR);
  EXPECT_EQ(cell->components[0]->el.color, 3u);
  mdlElmdscr_freeAll(&cell);
}

TEST_F(ElementDescrTest, TransformPlacesACellWithRotationAndScale) {
  MSElementDescr* cell = NewCell();
  MSElement line = Line(1);  // (1,0) to (2,0)
  mdlElmdscr_appendElement(cell, &line);
  MSElement text;
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 2}, 1};
  const DPoint3d at{0, 0, 0};
  ASSERT_EQ(mdlText_createWide(&text, nullptr, u"A", &at, nullptr, &size, nullptr, nullptr), SUCCESS);
  mdlElmdscr_appendElement(cell, &text);
  // Rotate 90 degrees, scale by 2, move to (100, 50).
  Transform t;
  // With this matrix x' = -2y + 100 and y' = 2x + 50, so the line's ends (1,0) and (2,0) go to
  // (100,52) and (100,54), and the 1-by-2 text becomes 2 by 4.
  t.form3d[0][0] = 0; t.form3d[0][1] = -2; t.form3d[0][3] = 100;
  t.form3d[1][0] = 2; t.form3d[1][1] = 0;  t.form3d[1][3] = 50;
  t.form3d[2][2] = 1;
  ASSERT_EQ(mdlElmdscr_transform(cell, &t), SUCCESS);

  DPoint3d origin, scale;
  RotMatrix rotation;
  // The header records the placement: origin from the translation column, scale 2 in x and y, and
  // the rotation matrix.
  ASSERT_EQ(mdlCell_extract(&origin, nullptr, &rotation, &scale, nullptr, 0, &cell->el), SUCCESS);
  EXPECT_EQ(origin, (DPoint3d{100, 50, 0}));
  EXPECT_EQ(scale, (DPoint3d{2, 2, 1}));
  // atan2 of the rotation's first column gives the turn angle, pi/2 for the 90 degrees applied.
  EXPECT_NEAR(std::atan2(rotation.form3d[1][0], rotation.form3d[0][0]), M_PI / 2, 1e-12);
  const auto& moved = cell->components[0]->el.points;
  EXPECT_EQ(moved[0], (DPoint3d{100, 52, 0}));
  EXPECT_EQ(moved[1], (DPoint3d{100, 54, 0}));
  const MSElement& t2 = cell->components[1]->el;
  EXPECT_DOUBLE_EQ(t2.textWidth, 2);
  EXPECT_DOUBLE_EQ(t2.textHeight, 4);
  mdlElmdscr_freeAll(&cell);
}

TEST_F(ElementDescrTest, NewElementsTakeTheActiveSymbologyOrTheTemplate) {
  LevelID level = 0;
  ASSERT_EQ(mdlLevel_create(&level, nullptr, u"Borders", LEVEL_NULL_ID), SUCCESS);
  const UInt32 color = 5;
  // With this level and colour 5 active, Line(0), which is built without a template, takes both.
  ASSERT_EQ(mdlParams_setActive(&level, ACTIVEPARAM_LEVEL), SUCCESS);
  ASSERT_EQ(mdlParams_setActive(&color, ACTIVEPARAM_COLOR), SUCCESS);
  MSElement line = Line(0);
  EXPECT_EQ(line.level, level);
  EXPECT_EQ(line.color, 5u);
  // Copying the line keeps the active level while colour and style change, so a line made from
  // this template takes 9 and 1 instead of the active colour 5.
  MSElement templ = line;
  templ.color = 9;
  templ.style = 1;
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 1, 0}};
  MSElement fromTemplate;
  ASSERT_EQ(mdlLine_create(&fromTemplate, &templ, ends), SUCCESS);
  EXPECT_EQ(fromTemplate.color, 9u);
  EXPECT_EQ(fromTemplate.style, 1);
}

}  // namespace
