// The model keeps an added tree's components in the saved form until
// something needs them as descriptors. Whatever it is asked afterwards (a read,
// a change of the root, its undo, a save) must answer as if it held the tree
// itself, and a save must give the bytes a save of the decoded tree gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/linkages.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/text.h"
#include "platform/cad/xattributes.h"
#include "tests/platform/cad/new_descr.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kKeptDrawing = "C:\\Drawings\\kept.dgn";

using gridora::testing::NewDescr;

void Append(MSElementDescr* descr, MSElement el) { EXPECT_EQ(mdlElmdscr_appendElement(descr, &el), SUCCESS); }

MSElement Line(double x) {
  MSElement line;
  const DPoint3d ends[2] = {{x, 0, 0}, {x, 2.5, -0.0}};
  EXPECT_EQ(mdlLine_create(&line, nullptr, ends), SUCCESS);
  return line;
}

MSElement NamedCell(const char16_t* name) {
  MSElement cell;
  EXPECT_EQ(mdlCell_create(&cell, name, nullptr, FALSE), SUCCESS);
  return cell;
}

// A text with the fields few elements use: reserved parameter bytes, a
// linkage, an XAttribute.
MSElement RareText() {
  MSElement text;
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1.5}};
  const DPoint3d origin{2, 3, 0};
  TextParamWide params;
  EXPECT_EQ(mdlText_createWide(&text, nullptr, u"Ab", &origin, nullptr, &size, &params, nullptr), SUCCESS);
  params = text.textParams;
  params.reserved88[7] = 0x5A;
  params.reserved56 = -0.0;
  text.textParams = params;
  EXPECT_EQ(mdlLinkage_appendStringLinkage(&text, 3, u"link"), SUCCESS);
  text.xattributes.push_back({XAttributeHandlerId(22, 1), 4, {1, 0, 0, 2}});
  return text;
}

// A cell of every kind of part: lines, a filled shape, an arc, a nested cell
// with a name and scale, a text node with texts, and a text with rare fields.
MSElementDescrPtr EveryKindOfPart() {
  MSElementDescrPtr cell = NewDescr(NamedCell(u"Outer"));
  Append(cell.get(), Line(1));
  const DPoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  MSElement shape;
  EXPECT_EQ(mdlShape_create(&shape, nullptr, square, 4, FILL_SOLID), SUCCESS);
  mdlElmdscr_appendElement(cell.get(), &shape);
  const DPoint3d centre{3, 4, 0};
  MSElement arc;
  EXPECT_EQ(mdlArc_create(&arc, nullptr, &centre, 2, 1, nullptr, 0.25, 1.5), SUCCESS);
  mdlElmdscr_appendElement(cell.get(), &arc);
  MSElement innerHeader = NamedCell(u"Inner");
  innerHeader.scale = DPoint3d{2, 2, 1};
  MSElementDescrPtr inner = NewDescr(innerHeader);
  Append(inner.get(), Line(7));
  EXPECT_EQ(mdlElmdscr_appendDscr(cell.get(), inner.release()), SUCCESS);
  MSElementDescr* node = nullptr;
  const MSWChar* lines[2] = {u"first", u"second"};
  const TextSizeParam size{TXT_BY_TILE_SIZE, {1, 1}};
  const TextParamWide params;
  EXPECT_EQ(mdlTextNode_createWithStringsWide(&node, nullptr, lines, 2, &centre, nullptr, &size, &params, nullptr),
            SUCCESS);
  EXPECT_EQ(mdlElmdscr_appendDscr(cell.get(), node), SUCCESS);
  Append(cell.get(), RareText());
  return cell;
}

MSElementDescrPtr Duplicate(const MSElementDescr& tree) {
  MSElementDescr* copy = nullptr;
  EXPECT_EQ(mdlElmdscr_duplicate(&copy, &tree), SUCCESS);
  return MSElementDescrPtr(copy);
}

MSElementDescrPtr Read(UInt32 filePos) {
  MSElementDescr* read = nullptr;
  EXPECT_NE(mdlElmdscr_read(&read, filePos, nullptr, FALSE, nullptr), 0u);
  return MSElementDescrPtr(read);
}

// The same elements in the same shape, each linked to its parent.
void ExpectSameLinkedTree(const MSElementDescr& actual, const MSElementDescr& expected, const std::string& where) {
  EXPECT_EQ(actual.el, expected.el) << where;
  ASSERT_EQ(actual.components.size(), expected.components.size()) << where;
  for (std::size_t i = 0; i < actual.components.size(); ++i) {
    EXPECT_EQ(actual.components[i]->parent, &actual) << where << "/" << i;
    ExpectSameLinkedTree(*actual.components[i], *expected.components[i], where + "/" + std::to_string(i));
  }
}

std::vector<ElementID> Ids(const MSElementDescr& tree) {
  std::vector<ElementID> ids{tree.el.elementId};
  for (const auto& component : tree.components) {
    const auto below = Ids(*component);
    ids.insert(ids.end(), below.begin(), below.end());
  }
  return ids;
}

// Every cell decoded, as its range (locate, mdlCell_extract) decodes it.
void DecodeEverything() {
  for (UInt32 position : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
    MSElement cell;
    DPoint3d shape[5];
    if (mdlElement_read(&cell, nullptr, position) == SUCCESS)
      mdlCell_extract(nullptr, shape, nullptr, nullptr, nullptr, 0, &cell);
  }
}

class KeptComponentsTest : public gridora::testing::MachineTest {};

TEST_F(KeptComponentsTest, AnAddedTreeReadsBackAsGivenAndItsCallerHasTheIds) {
  struct Case {
    const char* what;
    std::function<void(MSElementDescr&)> shape;  // what the tree has besides every kind of part
  };
  const std::vector<Case> cases = {
      {"parts the file holds", [](MSElementDescr&) {}},
      {"a part of a type the file does not know", [](MSElementDescr& tree) { tree.components[0]->el.type = 99; }},
      {"a part with a file position", [](MSElementDescr& tree) { tree.components[1]->filePos = 12; }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plat::cad::NewDesignFile(kKeptDrawing), SUCCESS);
    MSElement first = Line(0);
    mdlElement_add(&first);  // IDs and positions do not start at the first
    MSElementDescrPtr given = EveryKindOfPart();
    c.shape(*given);
    const UInt32 filePos = mdlElmdscr_add(given.get());
    ASSERT_NE(filePos, 0u) << c.what;
    EXPECT_EQ(given->filePos, filePos) << c.what;
    const std::vector<ElementID> ids = Ids(*given);
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[0] + i) << c.what << " " << i;
    const MSElementDescrPtr expected = Duplicate(*given);
    given.reset();

    ExpectSameLinkedTree(*Read(filePos), *expected, c.what);
    ExpectSameLinkedTree(*Read(filePos), *expected, std::string(c.what) + ", read again");
    MSElement root;
    ASSERT_EQ(mdlElement_read(&root, nullptr, filePos), SUCCESS);
    EXPECT_EQ(root, expected->el) << c.what;
    EXPECT_EQ(elementRef_getFilePos(dgnCache_findElemByID(mdlModelRef_getCache(nullptr), ids[0])), filePos)
        << c.what;
    DecodeEverything();
    ExpectSameLinkedTree(*Read(filePos), *expected, std::string(c.what) + ", decoded");
  }
}

// The model opened from `image` holds every tree decoded; saved, it gives
// `image` back.
void ExpectSavedAsDecoded(const Bytes& image, const std::string& what) {
  ASSERT_EQ(plat::cad::LoadDesignFileImage(image, kKeptDrawing), SUCCESS) << what;
  EXPECT_EQ(plat::cad::SaveDesignFileImage(), image) << what;
}

// A change of an added tree that was never read, and its undo: the tree is
// the changed one, then the one added again, and a save of either gives the
// bytes a save of the decoded trees gives.
TEST_F(KeptComponentsTest, ChangesOfAnUnreadTreeAndTheirUndo) {
  struct Case {
    const char* what;
    std::function<bool(UInt32 filePos, MSElementDescr& expected)> change;  // applies it to both
  };
  const std::vector<Case> cases = {
      {"the root rewritten",
       [](UInt32 filePos, MSElementDescr& expected) {
         MSElement root = expected.el;
         root.color = 5;
         expected.el.color = 5;
         return mdlElement_rewrite(&root, nullptr, filePos) == filePos;
       }},
      {"an XAttribute written on the root",
       [](UInt32 filePos, MSElementDescr& expected) {
         const ElementRef ref = dgnCache_findElemByID(mdlModelRef_getCache(nullptr), expected.el.elementId);
         EditElemHandle edit(ref, nullptr);
         const std::uint8_t data[3] = {9, 0, 9};
         expected.el.xattributes.push_back({XAttributeHandlerId(40, 2), 1, {9, 0, 9}});
         return edit.ScheduleWriteXAttribute(XAttributeHandlerId(40, 2), 1, 3, data) == SUCCESS &&
                edit.ReplaceInModel(ref) == SUCCESS && elementRef_getFilePos(ref) == filePos;
       }},
      {"the tree rewritten with other parts",
       [](UInt32 filePos, MSElementDescr& expected) {
         expected.components.pop_back();
         expected.components.front()->el.elementId = 0;  // a part that gets a new ID
         MSElementDescrPtr replacement = Duplicate(expected);
         const bool ok = mdlElmdscr_rewrite(replacement.get(), nullptr, filePos) == filePos;
         expected.components.front()->el.elementId = Read(filePos)->components.front()->el.elementId;
         return ok && expected.components.front()->el.elementId != 0;
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plat::cad::NewDesignFile(kKeptDrawing), SUCCESS);
    MSElementDescrPtr given = EveryKindOfPart();
    const UInt32 filePos = mdlElmdscr_add(given.get());
    const MSElementDescrPtr added = Duplicate(*given);
    const MSElementDescrPtr expected = Duplicate(*given);
    given.reset();

    ASSERT_TRUE(c.change(filePos, *expected)) << c.what;
    EXPECT_EQ(plat::cad::UndoLog().back().action, plat::cad::UndoAction::Modify) << c.what;
    ExpectSameLinkedTree(*Read(filePos), *expected, std::string(c.what) + ", changed");
    const Bytes changed = plat::cad::SaveDesignFileImage();
    ASSERT_EQ(plat::cad::UndoLastChange(), SUCCESS) << c.what;
    ExpectSameLinkedTree(*Read(filePos), *added, std::string(c.what) + ", undone");
    const Bytes undone = plat::cad::SaveDesignFileImage();
    ExpectSavedAsDecoded(changed, std::string(c.what) + ", changed");
    ExpectSavedAsDecoded(undone, std::string(c.what) + ", undone");
  }
}

// Many cells, one of a thousand parts across several of the save's blocks,
// deleted ones, single elements, file positions whose low byte is zero:
// packed, decoded and mixed, the saved bytes are those of the decoded model.
TEST_F(KeptComponentsTest, SavedBytesAreThoseOfTheDecodedModel) {
  ASSERT_EQ(plat::cad::NewDesignFile(kKeptDrawing), SUCCESS);
  std::vector<UInt32> positions;
  for (int i = 0; i < 300; ++i) {
    MSElementDescrPtr cell = NewDescr(NamedCell(u"Small"));
    for (int part = 0; part <= i % 3; ++part) Append(cell.get(), Line(i + part));
    positions.push_back(mdlElmdscr_add(cell.get()));
    MSElement single = Line(-i);
    if (i % 50 == 7) mdlElement_add(&single);
  }
  MSElementDescrPtr table = NewDescr(NamedCell(u"Table"));
  for (int part = 0; part < 1000; ++part) Append(table.get(), Line(part * 0.5));
  const UInt32 tablePos = mdlElmdscr_add(table.get());
  ASSERT_EQ(mdlElmdscr_undoableDelete(nullptr, positions[20], FALSE), SUCCESS);

  const Bytes packed = plat::cad::SaveDesignFileImage();
  DecodeEverything();
  EXPECT_EQ(plat::cad::SaveDesignFileImage(), packed) << "decoded";
  ExpectSavedAsDecoded(packed, "opened");

  // Opened elements are decoded; the ones added to them are packed.
  mdlElmdscr_add(table.get());
  MSElementDescrPtr cell = NewDescr(NamedCell(u"Late"));
  Append(cell.get(), RareText());
  mdlElmdscr_add(cell.get());
  const Bytes mixed = plat::cad::SaveDesignFileImage();
  DecodeEverything();
  EXPECT_EQ(plat::cad::SaveDesignFileImage(), mixed) << "mixed";
  EXPECT_EQ(Read(tablePos)->components.size(), 1000u);
}

// The save packs its fields a block at a time, a block ending after the
// record that fills it. Only where the next bytes begin with zeros does the
// end show in the file: after a top-level element, before the next one's
// position when its low byte is zero (256). For some count of parts the
// block ends with the last part of the element at 255, as it would have
// ended had the element been decoded.
TEST_F(KeptComponentsTest, ABlockEndingWithATreeEndsWhereItWouldForTheDecodedTree) {
  constexpr UInt32 kLowByteZero = 256;
  for (int parts = 1; parts < 260; ++parts) {
    ASSERT_EQ(plat::cad::NewDesignFile(kKeptDrawing), SUCCESS);
    MSElement single = Line(0);
    while (mdlElement_getFilePos(FILEPOS_EOF, nullptr) < kLowByteZero - 1) mdlElement_add(&single);
    MSElementDescrPtr cell = NewDescr(NamedCell(u"Last"));
    for (int part = 0; part < parts; ++part) Append(cell.get(), Line(part));
    ASSERT_EQ(mdlElmdscr_add(cell.get()), kLowByteZero - 1);
    ASSERT_EQ(mdlElement_add(&single), kLowByteZero);
    ExpectSavedAsDecoded(plat::cad::SaveDesignFileImage(), std::to_string(parts) + " parts");
  }
}

// The picture walks a kept tree a component at a time without decoding it
// into the model: it draws what the decoded tree draws.
TEST_F(KeptComponentsTest, ThePictureOfAKeptTreeIsThatOfTheDecodedTree) {
  ASSERT_EQ(plat::cad::NewDesignFile(kKeptDrawing), SUCCESS);
  MSElementDescrPtr cell = EveryKindOfPart();
  mdlElmdscr_add(cell.get());
  MSElement single = Line(-3);
  mdlElement_add(&single);
  const std::string kept = plat::cad::RenderModelSvg();
  EXPECT_NE(kept.find(">second</text>"), std::string::npos) << kept;
  DecodeEverything();
  EXPECT_EQ(plat::cad::RenderModelSvg(), kept);
}

}  // namespace
