// The shape walk of an import: which shapes are sent and what their records
// carry, read back from the recording receiver. Shapes sit at absolute
// positions in points; each has a left of its own, by which its record is found.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "common/registry.h"
#include "platform/excel/excel_errors.h"
#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::AddinExcelTest;
using gridora::testing::XlsxFixture;

constexpr long kEmuPerPoint = 12700;
constexpr std::int32_t xlCenter = -4108;
constexpr std::int32_t xlUnderlineStyleNone = -4142;
constexpr std::int32_t msoTrue = -1;

// A shape anchored at an absolute box in points.
std::string Absolute(double left, double top, double width, double height, const std::string& shape) {
  char anchor[256];
  std::snprintf(anchor, sizeof anchor, R"(<xdr:absoluteAnchor><xdr:pos x="%ld" y="%ld"/><xdr:ext cx="%ld" cy="%ld"/>)",
                static_cast<long>(left * kEmuPerPoint), static_cast<long>(top * kEmuPerPoint),
                static_cast<long>(width * kEmuPerPoint), static_cast<long>(height * kEmuPerPoint));
  return anchor + shape + "<xdr:clientData/></xdr:absoluteAnchor>";
}

struct Sp {
  int id;
  std::string name;
  std::string preset;
  std::string properties = {};  // after the geometry in spPr (a:ln, fills)
  std::string body = {};        // a txBody
  std::string xfrm = {};        // attributes of a:xfrm
  bool hidden = false;
};

std::string Shape(const Sp& sp) {
  const std::string hidden = sp.hidden ? R"( hidden="1")" : "";
  const std::string xfrm = sp.xfrm.empty() ? "" : "<a:xfrm " + sp.xfrm + "/>";
  return R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(sp.id) + R"(" name=")" +
         sp.name + "\"" + hidden + R"(/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)" + xfrm + R"(<a:prstGeom prst=")" +
         sp.preset + R"("><a:avLst/></a:prstGeom>)" + sp.properties + "</xdr:spPr>" + sp.body + "</xdr:sp>";
}

constexpr char kBoldRedText[] =
    R"(<xdr:txBody><a:bodyPr anchor="ctr"/><a:p><a:pPr algn="ctr"/><a:r><a:rPr sz="1400" b="1">)"
    R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:latin typeface="Arial"/></a:rPr>)"
    R"(<a:t>Total</a:t></a:r></a:p></xdr:txBody>)";
constexpr char kEmptyText[] = R"(<xdr:txBody><a:bodyPr/><a:p><a:endParaRPr sz="1400"/></a:p></xdr:txBody>)";
constexpr char kHeadedLine[] =
    R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill>)"
    R"(<a:headEnd type="triangle" w="sm" len="lg"/><a:tailEnd type="stealth"/></a:ln>)";
constexpr char kElbow[] =
    R"(<xdr:cxnSp macro=""><xdr:nvCxnSpPr><xdr:cNvPr id="20" name="Elbow Connector 20"/><xdr:cNvCxnSpPr/>)"
    R"(</xdr:nvCxnSpPr><xdr:spPr><a:prstGeom prst="bentConnector3"><a:avLst><a:gd name="adj1" fmla="val 30000"/>)"
    R"(</a:avLst></a:prstGeom><a:ln w="9525"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>)"
    R"(</xdr:spPr></xdr:cxnSp>)";

// A group of two rectangles at (left, top), each 20 x 10 points, the second
// turned into a group of its own.
std::string NestedGroup(int firstId, double left, double top, bool hidden) {
  const std::string hide = hidden ? R"( hidden="1")" : "";
  auto rect = [](int id, long x) {
    return R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(id) +
           R"(" name="Leaf )" + std::to_string(id) + R"("/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=")" +
           std::to_string(x) + R"(" y="0"/><a:ext cx="254000" cy="127000"/></a:xfrm><a:prstGeom prst="rect">)"
           R"(<a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>)";
  };
  const std::string frame = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="762000" cy="127000"/><a:chOff x="0" y="0"/>)"
                            R"(<a:chExt cx="762000" cy="127000"/></a:xfrm>)";
  const std::string inner = R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=")" + std::to_string(firstId + 1) +
                            R"(" name="Inner"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>)" + frame +
                            "</xdr:grpSpPr>" + rect(firstId + 3, 508000) + "</xdr:grpSp>";
  return Absolute(left, top, 60, 10,
                  R"(<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=")" + std::to_string(firstId) + R"(" name="Group")" +
                      hide + R"(/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>)" + frame + "</xdr:grpSpPr>" +
                      rect(firstId + 2, 0) + inner + "</xdr:grpSp>");
}

// Values at C3 and E8: a whole-sheet import's area starts at C3, 96 points
// from the left and 30 from the top.
constexpr double kAreaLeft = 96;
constexpr double kAreaTop = 30;

std::vector<std::uint8_t> ShapesBook(const std::string& anchors, const char* selection = nullptr) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_number(sheet, 2, 2, 1, nullptr);
  worksheet_write_number(sheet, 7, 4, 2, nullptr);
  book.AddAnchors(1, anchors);
  if (selection) {
    book.EditPart(XlsxFixture::SheetPart(1), [selection](pugi::xml_document& xml) {
      pugi::xml_node view = xml.child("worksheet").child("sheetViews").child("sheetView");
      view.remove_child("selection");
      pugi::xml_node chosen = view.append_child("selection");
      chosen.append_attribute("activeCell") = "C3";
      chosen.append_attribute("sqref") = selection;
    });
  }
  return book.Build();
}

class ShapeExportTest : public AddinExcelTest {
 protected:
  void SetUp() override {
    AddinExcelTest::SetUp();
    StartExcel("14.0");
    StartReceiver();
    ASSERT_EQ(Connect(), S_OK);
  }
  // A new Excel of another version, with the add-in connected again.
  void RestartExcel(const char* version) {
    Release();
    app_.ReleaseDispatch();
    gridora::testing::QuitRunningExcels();
    StartExcel(version);
    ASSERT_EQ(Connect(), S_OK);
  }
  double Zoom() {
    COleDispatchDriver window = Child(app_, excel_dispid::kActiveWindow);
    double zoom = 0;
    window.GetProperty(excel_dispid::kZoom, VT_R8, &zoom);
    return zoom;
  }
  // Imports the whole sheet (or the selection) of a book of shapes.
  std::vector<ShapeTransferRecord> Import(const std::vector<std::uint8_t>& book, int selected = 0) {
    OpenBook("Shapes.xlsx", book);
    EXPECT_EQ(addin_->ImportRange(selected), 0);
    return receiver_->Shapes();
  }
  // The record of the shape whose Excel left was `left`.
  static std::optional<ShapeTransferRecord> At(const std::vector<ShapeTransferRecord>& records, double left,
                                               double areaLeft = kAreaLeft) {
    for (const ShapeTransferRecord& record : records)
      if (record.left == left - areaLeft) return record;
    return std::nullopt;
  }
};

using IntField = std::int32_t ShapeTransferRecord::*;
using RealField = double ShapeTransferRecord::*;
using ByteField = std::uint8_t ShapeTransferRecord::*;
using TextField = std::string ShapeTransferRecord::*;
using Field = std::variant<IntField, RealField, ByteField, TextField>;
using Value = std::variant<std::int32_t, double, std::string>;

struct FieldCase {
  double left;  // which shape
  const char* what;
  Field field;
  Value expected;
};

void ExpectField(const ShapeTransferRecord& record, const FieldCase& c) {
  if (const auto* i = std::get_if<IntField>(&c.field)) {
    EXPECT_EQ(record.*(*i), std::get<std::int32_t>(c.expected)) << c.what;
  } else if (const auto* r = std::get_if<RealField>(&c.field)) {
    EXPECT_DOUBLE_EQ(record.*(*r), std::get<double>(c.expected)) << c.what;
  } else if (const auto* b = std::get_if<ByteField>(&c.field)) {
    EXPECT_EQ(record.*(*b), std::get<std::int32_t>(c.expected)) << c.what;
  } else {
    EXPECT_EQ(record.*std::get<TextField>(c.field), std::get<std::string>(c.expected)) << c.what;
  }
}

TEST_F(ShapeExportTest, EachKindCarriesItsValues) {
  const std::string anchors =
      Absolute(100, 40, 100, 50, Shape({2, "Rectangle 2", "rect", "", kBoldRedText})) +
      Absolute(110, 40, 100, 50, Shape({3, "Rectangle 3", "rect", "", kEmptyText})) +
      Absolute(120, 40, 80, 20, Shape({4, "Line 4", "line", kHeadedLine})) + Absolute(130, 40, 80, 20, kElbow) +
      Absolute(140, 40, 40, 40, Shape({5, "Arc 5", "arc", kHeadedLine})) +
      Absolute(150, 40, 40, 20, Shape({6, "Right Arrow 6", "rightArrow"})) +
      Absolute(160, 40, 40, 20, Shape({7, "Turned 7", "rect", "", "", R"(rot="1800000")"})) +
      Absolute(170, 40, 40, 40, Shape({8, "Star 8", "star5", kHeadedLine})) +
      Absolute(180, 40, 40, 20, Shape({9, "Round 9", "roundRect"})) +
      Absolute(190, 40, 40, 20, Shape({10, "Flipped 10", "octagon", "", "", R"(flipH="1")"}));
  const auto records = Import(ShapesBook(anchors));
  const FieldCase cases[] = {
      {100, "rectangle kind", &ShapeTransferRecord::autoShapeType, 1},
      {100, "rectangle type", &ShapeTransferRecord::type, 1},
      {100, "rectangle top", &ShapeTransferRecord::top, 10.0},
      {100, "rectangle width", &ShapeTransferRecord::width, 100.0},
      {100, "rectangle height", &ShapeTransferRecord::height, 50.0},
      {100, "text size", &ShapeTransferRecord::fontSize, 14.0},
      {100, "text horizontal", &ShapeTransferRecord::textHorizontalAlignment, xlCenter},
      {100, "text vertical", &ShapeTransferRecord::textVerticalAlignment, xlCenter},
      {100, "text underline", &ShapeTransferRecord::fontUnderline, xlUnderlineStyleNone},
      {100, "text colour", &ShapeTransferRecord::fontColor, 0x0000FF},
      {100, "text bold", &ShapeTransferRecord::bold, 1},
      {100, "text italic", &ShapeTransferRecord::italic, 0},
      {100, "text font", &ShapeTransferRecord::fontName, std::string("Arial")},
      {110, "empty text size", &ShapeTransferRecord::fontSize, 0.0},
      {110, "empty text horizontal", &ShapeTransferRecord::textHorizontalAlignment, 0},
      {110, "empty text vertical", &ShapeTransferRecord::textVerticalAlignment, 0},
      {110, "empty text underline", &ShapeTransferRecord::fontUnderline, 0},
      {110, "empty text colour", &ShapeTransferRecord::fontColor, 0},
      {110, "empty text bold", &ShapeTransferRecord::bold, 0},
      {110, "empty text font", &ShapeTransferRecord::fontName, std::string()},
      {120, "line kind", &ShapeTransferRecord::type, 9},
      {120, "line weight", &ShapeTransferRecord::lineWeight, 1.0},
      {120, "line colour", &ShapeTransferRecord::lineColor, 0xFF0000},
      {120, "line visible", &ShapeTransferRecord::lineVisible, msoTrue},
      {120, "begin head", &ShapeTransferRecord::beginArrowheadStyle, 2},
      {120, "begin length", &ShapeTransferRecord::beginArrowheadLength, 3},
      {120, "begin width", &ShapeTransferRecord::beginArrowheadWidth, 1},
      {120, "end head", &ShapeTransferRecord::endArrowheadStyle, 4},
      {120, "end length", &ShapeTransferRecord::endArrowheadLength, 2},
      {120, "end width", &ShapeTransferRecord::endArrowheadWidth, 2},
      {130, "elbow connector", &ShapeTransferRecord::connector, msoTrue},
      {130, "elbow type", &ShapeTransferRecord::connectorType, 2},
      {130, "elbow adjustment", &ShapeTransferRecord::adjustment1, static_cast<double>(0.3F)},
      {140, "arc start", &ShapeTransferRecord::adjustment1, -90.0},
      {140, "arc end", &ShapeTransferRecord::adjustment2, 0.0},
      {140, "arc has no heads", &ShapeTransferRecord::beginArrowheadStyle, 0},
      {150, "arrow shaft", &ShapeTransferRecord::adjustment1, 0.5},
      {150, "arrow head", &ShapeTransferRecord::adjustment2, 0.5},
      {160, "rotation negated", &ShapeTransferRecord::negatedRotation, -30.0},
      {170, "star kind", &ShapeTransferRecord::autoShapeType, 92},
      {170, "star has no line", &ShapeTransferRecord::lineWeight, 0.0},
      {170, "star has no line colour", &ShapeTransferRecord::lineColor, 0},
      {180, "rounded corner", &ShapeTransferRecord::adjustment1, static_cast<double>(0.16667F)},
      {190, "octagon corner", &ShapeTransferRecord::adjustment1, static_cast<double>(0.29289F)},
      {190, "horizontal flip", &ShapeTransferRecord::horizontalFlip, msoTrue},
      {190, "vertical flip", &ShapeTransferRecord::verticalFlip, 0},
  };
  for (const FieldCase& c : cases) {
    const auto record = At(records, c.left);
    ASSERT_TRUE(record) << c.what;
    ExpectField(*record, c);
  }
  EXPECT_EQ(At(records, 100)->text, u"Total");
  EXPECT_TRUE(At(records, 110)->text.empty());
  EXPECT_EQ(At(records, 170)->width, 40.0);
}

TEST_F(ShapeExportTest, SkippedShapesGroupsAndTwins) {
  const std::string anchors =
      Absolute(100, 40, 40, 20, Shape({2, "Hidden 2", "rect", "", "", "", true})) +
      Absolute(110, 40, 0, 0, Shape({3, "Zero 3", "rect"})) + NestedGroup(10, 120, 40, true) +
      NestedGroup(20, 200, 40, false) + Absolute(300, 40, 40, 40, Shape({4, "Square 4", "rect"})) +
      Absolute(300, 40, 40, 40, Shape({5, "Oval 5", "ellipse"})) +
      Absolute(10, 5, 20, 10, Shape({6, "Outside 6", "rect"}));
  const auto records = Import(ShapesBook(anchors));
  std::vector<std::pair<double, std::int32_t>> sent;  // relative left, AutoShapeType
  for (const ShapeTransferRecord& record : records) sent.emplace_back(record.left, record.autoShapeType);
  // Hidden, zero-sized and hidden-group shapes are skipped; a group sends its
  // leaves, nested ones too; the oval inscribed in the square of the same box
  // is its own shape; with no clipping a shape left of the area has a
  // negative left.
  const std::vector<std::pair<double, std::int32_t>> expected = {
      {200 - kAreaLeft, 1}, {240 - kAreaLeft, 1}, {300 - kAreaLeft, 1}, {300 - kAreaLeft, 9}, {10 - kAreaLeft, 1}};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(records.back().top, 5 - kAreaTop);
}

TEST_F(ShapeExportTest, ClippedAreaSendsOnlyShapesWhollyInside) {
  // C3:E8 spans 144 x 90 points from (96, 30).
  const std::string anchors = Absolute(100, 40, 20, 10, Shape({2, "Inside 2", "rect"})) +
                              Absolute(220, 110, 20, 10, Shape({3, "Corner 3", "rect"})) +
                              Absolute(230, 40, 20, 10, Shape({4, "Across 4", "rect"})) +
                              Absolute(100, 115, 20, 10, Shape({5, "Below 5", "rect"})) +
                              Absolute(10, 40, 20, 10, Shape({6, "Left 6", "rect"}));
  const auto records = Import(ShapesBook(anchors, "C3:E8"), 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].left, 100 - kAreaLeft);
  EXPECT_EQ(records[1].left, 220 - kAreaLeft);
  EXPECT_EQ(records[1].top + records[1].height, 90.0);
}

TEST_F(ShapeExportTest, AnErrorDropsOnlyTheShapeItHit) {
  const std::string anchors = Absolute(100, 40, 40, 20, Shape({2, "Text 2", "rect", "", kBoldRedText})) +
                              Absolute(110, 40, 40, 20, Shape({3, "Line 3", "line", kHeadedLine})) +
                              Absolute(120, 40, 40, 20, Shape({4, "Arrow 4", "rightArrow"})) +
                              NestedGroup(10, 200, 40, false);
  struct Case {
    const char* member;
    std::vector<double> sent;  // lefts, in order
  };
  const Case cases[] = {
      {"TextFrame.Characters", {110, 120}},  // the leaves are rectangles too
      {"Adjustments.Item", {100, 110, 200, 240}},
      {"GroupShapes.Count", {100, 110, 120}},
      {"LineFormat.BeginArrowheadStyle", {100, 120, 200, 240}},
      // Not even the kind can be read: every shape is dropped, the import completes.
      {"Shape.Connector", {}},
  };
  OpenBook("Shapes.xlsx", ShapesBook(anchors));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    receiver_->Clear();
    plat::SetExcelMemberFailure(c.member, XL_E_METHOD_FAILED);
    EXPECT_EQ(addin_->ImportRange(0), 0);
    std::vector<double> sent;
    for (const ShapeTransferRecord& record : receiver_->Shapes()) sent.push_back(record.left + kAreaLeft);
    EXPECT_EQ(sent, c.sent);
    EXPECT_TRUE(TakeBoxes().empty());
    plat::SetExcelMemberFailure(c.member, S_OK);
  }
}

TEST_F(ShapeExportTest, ZoomIsSetTo100ForASheetWithShapesFromExcel12) {
  struct Case {
    const char* version;
    bool shapes;
    double zoom;
  };
  const Case cases[] = {{"14.0", true, 100}, {"12.0", true, 100}, {"11.0", true, 75}, {"14.0", false, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.shapes ? " with shapes" : " without shapes"));
    RestartExcel(c.version);
    COleDispatchDriver window = Child(app_, excel_dispid::kActiveWindow);
    window.SetProperty(excel_dispid::kZoom, plat::MakeVariantR8(75));
    Import(ShapesBook(c.shapes ? Absolute(100, 40, 40, 20, Shape({2, "Box 2", "rect"})) : ""));
    EXPECT_EQ(Zoom(), c.zoom);
  }
}

}  // namespace
