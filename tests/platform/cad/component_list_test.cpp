// Components appended by element are kept as records until a caller looks at
// the list. Whatever is done to the tree meanwhile, the list must read as the
// same tree made of nodes does.
#include "platform/cad/component_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/geometry.h"
#include "platform/cad/linkages.h"
#include "platform/cad/text.h"
#include "platform/cad/transform.h"
#include "tests/platform/cad/new_descr.h"
#include "tests/support/machine_fixture.h"

namespace {

class ComponentListTest : public gridora::testing::MachineTest {};

using gridora::testing::NewDescr;

// Parts of every kind, with the fields few elements use (-0.0, reserved
// text parameter bytes, a linkage, an XAttribute, an element ID).
std::vector<MSElement> Parts() {
  std::vector<MSElement> parts(5);
  const DPoint3d ends[2] = {{1, 0, 0}, {1, 2.5, -0.0}};
  EXPECT_EQ(mdlLine_create(&parts[0], nullptr, ends), SUCCESS);
  const DPoint3d centre{3, 4, 0};
  EXPECT_EQ(mdlArc_create(&parts[1], nullptr, &centre, 2, 1, nullptr, 0.25, 1.5), SUCCESS);
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1.5}};
  TextParamWide params;
  EXPECT_EQ(mdlText_createWide(&parts[2], nullptr, u"A text past the short form", &centre, nullptr, &size,
                               &params, nullptr),
            SUCCESS);
  params = parts[2].textParams;
  params.reserved88[7] = 0x5A;
  params.reserved56 = -0.0;
  params.lineSpacing = 0.75;  // scaled by a transform, as the width and height are
  params.underlineSpacing = 0.2;
  parts[2].textParams = params;
  EXPECT_EQ(mdlLinkage_appendStringLinkage(&parts[2], 3, u"link"), SUCCESS);
  parts[2].xattributes.push_back({XAttributeHandlerId(22, 1), 4, {1, 0, 0, 2}});
  EXPECT_EQ(mdlCell_create(&parts[3], u"Bare", nullptr, TRUE), SUCCESS);
  parts[4] = parts[0];
  parts[4].elementId = 0x1234;
  return parts;
}

// The same parts in a cell twice: appended by element (kept) and by
// mdlElmdscr_new with the header (nodes), a node taken over in the middle.
struct TwoTrees {
  MSElementDescrPtr kept, nodes;
};

TwoTrees Build() {
  TwoTrees trees;
  MSElement cell;
  EXPECT_EQ(mdlCell_create(&cell, u"Cell", nullptr, FALSE), SUCCESS);
  trees.kept = NewDescr(cell);
  trees.nodes = NewDescr(cell);
  const std::vector<MSElement> parts = Parts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(mdlElmdscr_appendElement(trees.kept.get(), &parts[i]), SUCCESS);
    MSElementDescr* added = nullptr;
    EXPECT_EQ(mdlElmdscr_new(&added, trees.nodes.get(), &parts[i]), SUCCESS);
    if (i != 2) continue;
    EXPECT_EQ(mdlElmdscr_appendDscr(trees.kept.get(), NewDescr(parts[0]).release()), SUCCESS);
    EXPECT_EQ(mdlElmdscr_appendDscr(trees.nodes.get(), NewDescr(parts[0]).release()), SUCCESS);
  }
  return trees;
}

void ExpectSameTree(const MSElementDescr& actual, const MSElementDescr& expected, const std::string& where) {
  EXPECT_EQ(actual.el, expected.el) << where;
  ASSERT_EQ(actual.components.size(), expected.components.size()) << where;
  for (std::size_t i = 0; i < actual.components.size(); ++i) {
    EXPECT_EQ(actual.components[i]->parent, &actual) << where << "/" << i;
    EXPECT_EQ(actual.components[i]->filePos, 0u) << where << "/" << i;
    ExpectSameTree(*actual.components[i], *expected.components[i], where + "/" + std::to_string(i));
  }
}

TEST_F(ComponentListTest, KeptPartsReadBackInOrderAsNodesWould) {
  TwoTrees trees = Build();
  EXPECT_EQ(trees.kept->components.KeptCount(), 5u);
  EXPECT_EQ(trees.kept->components.size(), 6u);  // counted without decoding
  EXPECT_EQ(trees.kept->components.KeptCount(), 5u);
  ExpectSameTree(*trees.kept, *trees.nodes, "cell");
  EXPECT_EQ(trees.kept->components.KeptCount(), 0u);  // decoded once, then nodes
  EXPECT_EQ(trees.kept->components.back()->el.elementId, 0x1234u);
}

// The model's walks change kept parts without decoding them into nodes.
TEST_F(ComponentListTest, WalksOverKeptPartsChangeThemAsTheyChangeNodes) {
  const UInt32 color = 5, weight = 2;
  const Int32 style = 1;
  const LevelID level = 7;
  Transform move;
  mdlTMatrix_getIdentity(&move);
  mdlTMatrix_scale(&move, &move, 2, 3, 1);
  const DPoint3d shift{10, -4, 1};
  mdlTMatrix_setTranslation(&move, &shift);
  const std::function<void(MSElementDescr*)> changes[] = {
      [&](MSElementDescr* d) { EXPECT_EQ(mdlElmdscr_setSymbology(d, &color, &weight, &style), SUCCESS); },
      [&](MSElementDescr* d) { EXPECT_EQ(mdlElmdscr_setProperties(d, &level), SUCCESS); },
      [&](MSElementDescr* d) { EXPECT_EQ(mdlElmdscr_transform(d, &move), SUCCESS); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    TwoTrees trees = Build();
    changes[i](trees.kept.get());
    changes[i](trees.nodes.get());
    EXPECT_EQ(trees.kept->components.KeptCount(), 5u) << i;
    MSElementDescr* copy = nullptr;
    ASSERT_EQ(mdlElmdscr_duplicate(&copy, trees.kept.get()), SUCCESS);
    MSElementDescrPtr owned(copy);
    EXPECT_EQ(owned->components.KeptCount(), 5u) << i;  // a copy stays compact
    ExpectSameTree(*owned, *trees.nodes, "copy " + std::to_string(i));
    ExpectSameTree(*trees.kept, *trees.nodes, "change " + std::to_string(i));
  }
}

TEST_F(ComponentListTest, AnAddGivesKeptPartsTheirIdsAndReadsBackTheTree) {
  TwoTrees trees = Build();
  const UInt32 filePos = mdlElmdscr_add(trees.kept.get());
  ASSERT_NE(filePos, 0u);
  MSElementDescr* read = nullptr;
  ASSERT_NE(mdlElmdscr_read(&read, filePos, nullptr, FALSE, nullptr), 0u);
  MSElementDescrPtr owned(read);
  ASSERT_EQ(owned->components.size(), trees.kept->components.size());
  for (std::size_t i = 0; i < owned->components.size(); ++i) {
    const MSElement& given = trees.kept->components[i]->el;
    EXPECT_NE(given.elementId, 0u) << i;
    EXPECT_EQ(owned->components[i]->el, given) << i;
    MSElement expected = trees.nodes->components[i]->el;
    expected.elementId = given.elementId;
    EXPECT_EQ(given, expected) << i;
  }
}

TEST_F(ComponentListTest, ARunNodeMeasuresItsKeptTextsAndFreesAKeptComponent) {
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1}};
  const TextParamWide params;
  const DPoint3d origin{1, 1, 0}, later{4, 1, 0};
  const MSWChar* lines[1] = {u"first"};
  MSElementDescr* made[2] = {nullptr, nullptr};
  MSElement run;
  ASSERT_EQ(mdlText_createWide(&run, nullptr, u"second run", &later, nullptr, &size, &params, nullptr), SUCCESS);
  for (MSElementDescr*& node : made) {
    ASSERT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines, 1, &origin, nullptr, &size, &params, nullptr),
              SUCCESS);
  }
  MSElementDescrPtr kept(made[0]), nodes(made[1]);
  ASSERT_EQ(mdlElmdscr_appendElement(kept.get(), &run), SUCCESS);
  MSElementDescr* added = nullptr;
  ASSERT_EQ(mdlElmdscr_new(&added, nodes.get(), &run), SUCCESS);
  DPoint3d keptShape[5], nodeShape[5];
  ASSERT_EQ(mdlTextNode_extractShape(keptShape, nullptr, kept.get(), 0), SUCCESS);
  ASSERT_EQ(mdlTextNode_extractShape(nodeShape, nullptr, nodes.get(), 0), SUCCESS);
  EXPECT_EQ(kept->components.KeptCount(), 2u);  // the line and the run
  for (int i = 0; i < 5; ++i) EXPECT_EQ(keptShape[i], nodeShape[i]) << i;
  MSElementDescr* last = kept->components.back().get();
  mdlElmdscr_freeAll(&last);
  EXPECT_EQ(last, nullptr);
  ASSERT_EQ(kept->components.size(), 1u);
  EXPECT_EQ(kept->components[0]->el.text, u"first");
}

// One tree worked on through the API: the one built of kept parts or of nodes.
struct Worked {
  bool kept = false;
  MSElementDescrPtr tree;
  std::vector<MSElementDescrPtr> aside;  // trees the work went on without
  std::vector<UInt32> added;
  std::vector<MSElementDescrPtr> reads;  // of what was added, at the end
};

Transform Move(double sx, double sy, DPoint3d shift) {
  Transform move;
  mdlTMatrix_getIdentity(&move);
  mdlTMatrix_scale(&move, &move, sx, sy, 1);
  mdlTMatrix_setTranslation(&move, &shift);
  return move;
}

void Append(Worked& w, MSElementDescr* to, double x) {
  MSElement line;
  const DPoint3d ends[2] = {{x, 1, 0}, {x, 3, 0}};
  ASSERT_EQ(mdlLine_create(&line, nullptr, ends), SUCCESS);
  if (w.kept) {
    ASSERT_EQ(mdlElmdscr_appendElement(to, &line), SUCCESS);
    return;
  }
  MSElementDescr* added = nullptr;
  ASSERT_EQ(mdlElmdscr_new(&added, to, &line), SUCCESS);
}

// A transform or an ID waits beside kept parts, or is made once for them:
// either way every reader (the descriptor, its copies, the model's reads, the
// saved file) sees what it sees for the same tree made of nodes, and a tree
// the work went on without is untouched by it.
TEST_F(ComponentListTest, WorkOnKeptPartsIsSeenAsOnNodesByEveryReader) {
  using Step = std::function<void(Worked&)>;
  const Transform first = Move(2, 3, {10, -4, 1}), second = Move(0.5, 1, {-1, 2, 0});
  const UInt32 color = 4;
  const Step transform = [&](Worked& w) { ASSERT_EQ(mdlElmdscr_transform(w.tree.get(), &first), SUCCESS); };
  const Step transformAgain = [&](Worked& w) { ASSERT_EQ(mdlElmdscr_transform(w.tree.get(), &second), SUCCESS); };
  const Step append = [](Worked& w) { Append(w, w.tree.get(), 40); };
  const Step appendAside = [](Worked& w) { Append(w, w.aside.back().get(), 50); };
  const Step add = [](Worked& w) { w.added.push_back(mdlElmdscr_add(w.tree.get())); };
  const Step recolour = [&](Worked& w) { mdlElmdscr_setSymbology(w.tree.get(), &color, nullptr, nullptr); };
  const Step copy = [](Worked& w) {
    MSElementDescr* duplicate = nullptr;
    ASSERT_EQ(mdlElmdscr_duplicate(&duplicate, w.tree.get()), SUCCESS);
    w.aside.push_back(std::exchange(w.tree, MSElementDescrPtr(duplicate)));
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a transform, then an add", {transform, add}},
      {"two transforms, then an add", {transform, transformAgain, add}},
      {"parts appended between transforms", {transform, append, transformAgain, add}},
      {"a copy with a transform waiting, transformed on", {transform, copy, transformAgain, append, add}},
      {"a symbology after a transform", {transform, recolour, add}},
      {"the added tree changed and added again", {transform, add, append, transformAgain, recolour, add}},
      {"a copy of the added tree appended to", {add, copy, append, transform, add}},
      {"a copy and its original both appended to", {transform, copy, append, appendAside, add}},
  };
  for (const Case& c : cases) {
    Worked runs[2];
    std::vector<std::uint8_t> images[2];
    for (int kept = 0; kept < 2; ++kept) {
      ASSERT_EQ(plat::cad::NewDesignFile("C:\\Drawings\\work.dgn"), SUCCESS);
      TwoTrees trees = Build();
      runs[kept].kept = kept == 1;
      runs[kept].tree = std::move(kept ? trees.kept : trees.nodes);
      for (const Step& step : c.steps) step(runs[kept]);
      if (kept) {
        EXPECT_GT(runs[kept].tree->components.KeptCount(), 0u) << c.what;  // never decoded
      }
      images[kept] = plat::cad::SaveDesignFileImage();
      for (UInt32 filePos : runs[kept].added) {
        MSElementDescr* read = nullptr;
        ASSERT_NE(mdlElmdscr_read(&read, filePos, nullptr, FALSE, nullptr), 0u) << c.what;
        runs[kept].reads.emplace_back(read);
      }
    }
    ASSERT_EQ(runs[1].added, runs[0].added) << c.what;
    EXPECT_EQ(images[1], images[0]) << c.what;
    ExpectSameTree(*runs[1].tree, *runs[0].tree, std::string(c.what) + ", the tree");
    for (std::size_t i = 0; i < runs[0].aside.size(); ++i)
      ExpectSameTree(*runs[1].aside[i], *runs[0].aside[i], std::string(c.what) + ", aside");
    for (std::size_t i = 0; i < runs[0].reads.size(); ++i)
      ExpectSameTree(*runs[1].reads[i], *runs[0].reads[i], std::string(c.what) + ", read back");
  }
}

// A kept part a walk makes too large for a record becomes a node where it
// stands, whether it began, split or ended a run of kept parts.
TEST_F(ComponentListTest, APartGrownPastARecordBecomesANodeInItsPlace) {
  for (std::size_t grown = 0; grown < 6; ++grown) {  // the node is at 3
    TwoTrees trees = Build();
    for (MSElementDescr* tree : {trees.kept.get(), trees.nodes.get()}) {
      std::size_t at = 0;
      const auto grow = [&](MSElement& el) {
        if (at++ == grown) el.xattributes.push_back({XAttributeHandlerId(22, 2), 9, std::vector<std::uint8_t>(70000, 7)});
      };
      tree->components.ForEachElement([&](MSElementDescr& node) { grow(node.el); }, grow);
    }
    EXPECT_EQ(trees.kept->components.size(), 6u) << grown;  // counted without decoding
    EXPECT_EQ(trees.kept->components.KeptCount(), grown == 3 ? 5u : 4u) << grown;
    ExpectSameTree(*trees.kept, *trees.nodes, "grown " + std::to_string(grown));
  }
}

}  // namespace
