// Worksheet.Shapes of the sample workbook and of a workbook of shapes:
// tables of shape → member path → exact value (and VARIANT type).
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "platform/com/bstr.h"
#include "platform/excel/excel_errors.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
namespace id = excel_dispid;
namespace line = excel_dispid::line_format;
namespace fill = excel_dispid::fill_format;

// These are longs, so the Visible, Connector and flip cases expect VT_I4. Font flags such as Bold
// expect VT_BOOL through the bool alternative.
constexpr LONG msoTrue = -1;
constexpr LONG msoFalse = 0;

// One step of a path: a member, with a name or numbers as arguments.
struct Step {
  // The member is invoked as a method or a property get, so either kind can be a step.
  DISPID member;
  // Each LONG becomes a VT_I4 argument and each string a BSTR, passed in order; most steps take
  // none.
  std::vector<std::variant<LONG, std::string>> args = {};
};

using ShapeValue = std::variant<LONG, float, double, bool, std::string>;

// One check: the shape fetched from Shapes by name, the path walked from it, and the value to find
// at the end.
struct Case {
  const char* shape;  // Shapes.Item(name)
  std::vector<Step> path;
  // The alternative held sets the VARIANT type Expect demands: LONG VT_I4, float VT_R4, double
  // VT_R8, bool VT_BOOL, string VT_BSTR. So 14.0 and 14.0F are different expectations.
  ShapeValue expected;
};

// A sheet of shapes the sample does not have, on default columns (48
// points) and rows (15 points); text and colours use the builder's theme
// (accent2 C0504D, minor font Calibri, major Cambria).
constexpr char kShapes[] = R"(
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="2" name="Line 1"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="line"><a:avLst/></a:prstGeom><a:ln w="12700"><a:solidFill><a:srgbClr val="00FF00"><a:alpha val="75000"/></a:srgbClr></a:solidFill><a:prstDash val="sysDot"/><a:headEnd type="stealth" w="sm" len="lg"/><a:tailEnd type="arrow"/></a:ln></xdr:spPr>
  </xdr:sp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>6</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="3" name="Hexagon 2"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:xfrm rot="18000000" flipV="1"/><a:prstGeom prst="hexagon"><a:avLst/></a:prstGeom></xdr:spPr>
  </xdr:sp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="4" name="Arc 3"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="arc"><a:avLst><a:gd name="adj1" fmla="val 5400000"/></a:avLst></a:prstGeom></xdr:spPr>
  </xdr:sp>
</xdr:absoluteAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="5" name="Arc 4"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="arc"><a:avLst><a:gd name="adj2" fmla="val 20000000"/></a:avLst></a:prstGeom></xdr:spPr>
  </xdr:sp>
</xdr:absoluteAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="6" name="Down Arrow 5"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="downArrow"><a:avLst><a:gd name="adj2" fmla="val 70000"/></a:avLst></a:prstGeom></xdr:spPr>
  </xdr:sp>
</xdr:absoluteAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:pic>
    <xdr:nvPicPr><xdr:cNvPr id="7" name="Picture 6"/><xdr:cNvPicPr/></xdr:nvPicPr>
    <xdr:blipFill><a:blip/></xdr:blipFill>
    <xdr:spPr><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></xdr:spPr>
  </xdr:pic>
</xdr:absoluteAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="8" name="Styled 7"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr>
    <xdr:style><a:lnRef idx="3"><a:schemeClr val="accent2"/></a:lnRef><a:fillRef idx="2"><a:schemeClr val="accent2"><a:alpha val="40000"/></a:schemeClr></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent2"/></a:effectRef><a:fontRef idx="major"><a:schemeClr val="lt1"/></a:fontRef></xdr:style>
    <xdr:txBody><a:bodyPr anchor="b"/><a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="Courier New"/></a:defRPr></a:lvl1pPr></a:lstStyle>
      <a:p><a:pPr algn="r"><a:defRPr sz="1800" b="1"/></a:pPr><a:r><a:rPr i="1"/><a:t>Ab</a:t></a:r></a:p>
      <a:p><a:r><a:t>cd</a:t></a:r></a:p></xdr:txBody>
  </xdr:sp>
</xdr:absoluteAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="0" y="0"/><xdr:ext cx="127000" cy="127000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="9" name="Major 8"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr>
    <xdr:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="major"><a:schemeClr val="accent2"/></a:fontRef></xdr:style>
    <xdr:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></xdr:txBody>
  </xdr:sp>
</xdr:absoluteAnchor>
<xdr:oneCellAnchor>
  <xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:ext cx="1270000" cy="1270000"/>
  <xdr:grpSp>
    <xdr:nvGrpSpPr><xdr:cNvPr id="10" name="Group 9"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
    <xdr:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="1270000"/><a:chOff x="0" y="0"/><a:chExt cx="1000" cy="1000"/></a:xfrm></xdr:grpSpPr>
    <xdr:grpSp>
      <xdr:nvGrpSpPr><xdr:cNvPr id="11" name="Inner 10"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
      <xdr:grpSpPr><a:xfrm><a:off x="500" y="0"/><a:ext cx="500" cy="500"/><a:chOff x="10000" y="10000"/><a:chExt cx="100" cy="100"/></a:xfrm></xdr:grpSpPr>
      <xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="12" name="Dot 11"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="10050" y="10050"/><a:ext cx="50" cy="50"/></a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>
    </xdr:grpSp>
  </xdr:grpSp>
  <xdr:clientData/>
</xdr:oneCellAnchor>
)";

// Builds one sheet named Shapes, puts the kShapes anchors on sheet 1, and returns the workbook's
// bytes.
std::vector<std::uint8_t> ShapesWorkbook() {
  gridora::testing::XlsxFixture fixture;
  fixture.AddSheet("Shapes");
  fixture.AddAnchors(1, kShapes);
  return fixture.Build();
}

// Adds path walking to the workbook fixture: Check reads each case through Read and compares the
// result with Expect.
class ExcelShapesTest : public gridora::testing::WorkbookViewsTest {
 protected:
  // Worksheet.Shapes of the given sheet, as an object to call Item on.
  COleDispatchDriver ShapesOf(COleDispatchDriver sheet) { return Child(sheet, id::kShapes); }

  // Each call writes the built workbook and opens it again, then returns its first worksheet.
  COleDispatchDriver ShapesSheet() {
    WriteFile("shapes.xlsx", ShapesWorkbook());
    COleDispatchDriver book = Open("C:\\shapes.xlsx");
    COleDispatchDriver sheets = Child(book, id::kWorksheets);
    return Item(sheets, plat::MakeVariantI4(1));
  }

  // Makes fresh VARIANTs, one per argument; the caller must clear them.
  static std::vector<VARIANT> Arguments(const Step& step) {
    std::vector<VARIANT> args;
    for (const auto& arg : step.args)
      args.push_back(std::holds_alternative<LONG>(arg) ? plat::MakeVariantI4(std::get<LONG>(arg))
                                                       : plat::MakeVariantBstr(std::get<std::string>(arg)));
    return args;
  }

  // The last member of `path`, reached through the others, as returned.
  static VARIANT Read(COleDispatchDriver& shapes, const char* shape, const std::vector<Step>& path) {
    // The walk starts from Shapes.Item with the case's shape name.
    COleDispatchDriver object = Item(shapes, TextArg(shape));
    for (std::size_t i = 0; i < path.size(); ++i) {
      std::vector<VARIANT> args = Arguments(path[i]);
      VARIANT value;
      VariantInit(&value);
      // Combining DISPATCH_METHOD with DISPATCH_PROPERTYGET lets Characters(7, 1) and
      // Adjustments.Item(1) go through the same call as plain properties.
      object.InvokeHelper(path[i].member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_VARIANT, &value, args);
      // The arguments are cleared after every call, which frees the BSTRs made for names.
      for (VARIANT& arg : args) VariantClear(&arg);
      // The last value is handed back uncleared; Expect clears it after comparing.
      if (i + 1 == path.size()) return value;
      // Every step before the last must yield an object to walk into.
      EXPECT_EQ(value.vt, VT_DISPATCH);
      object = COleDispatchDriver(value.pdispVal);
    }
    // Reached only for an empty path: it gives an empty VARIANT, which fails any type check in
    // Expect.
    return {};
  }

  // A wrong VARIANT type stops this check through ASSERT before any value is compared.
  static void Expect(VARIANT value, const ShapeValue& expected, const std::string& where) {
    if (const auto* number = std::get_if<LONG>(&expected)) {
      ASSERT_EQ(value.vt, VT_I4) << where;
      EXPECT_EQ(value.lVal, *number) << where;
    } else if (const auto* single = std::get_if<float>(&expected)) {
      ASSERT_EQ(value.vt, VT_R4) << where;
      // Floats compare within four ULPs, so -26.666666F can match an angle worked out as a third
      // of a degree.
      EXPECT_FLOAT_EQ(value.fltVal, *single) << where;
    } else if (const auto* real = std::get_if<double>(&expected)) {
      ASSERT_EQ(value.vt, VT_R8) << where;
      EXPECT_DOUBLE_EQ(value.dblVal, *real) << where;
    } else if (const auto* flag = std::get_if<bool>(&expected)) {
      ASSERT_EQ(value.vt, VT_BOOL) << where;
      // Any VARIANT_BOOL other than VARIANT_FALSE counts as true.
      EXPECT_EQ(value.boolVal != VARIANT_FALSE, *flag) << where;
    } else {
      ASSERT_EQ(value.vt, VT_BSTR) << where;
      // The BSTR is compared as UTF-8, so expected text such as Grüße is written in UTF-8.
      EXPECT_EQ(plat::BstrToUtf8(value.bstrVal), std::get<std::string>(expected)) << where;
    }
    VariantClear(&value);
  }

  static void Check(COleDispatchDriver shapes, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string where = c.shape;
      // The failure label is the shape name followed by each step's DISPID, separated by dots.
      for (const Step& step : c.path) where += "." + std::to_string(step.member);
      Expect(Read(shapes, c.shape, c.path), c.expected, where);
    }
  }
};

// Shapes.Item at positions 1 to 12 must give the sample's shapes in this order and with these
// kinds; comments and a hidden freeform count as shapes.
TEST_F(ExcelShapesTest, SampleShapesInOrderWithTheirKinds) {
  COleDispatchDriver shapes = ShapesOf(SampleSheet());
  struct Kind {
    const char* name;
    LONG autoShapeType, type, connector, visible;
  };
  const Kind kinds[] = {
      {"Picture 1", -2, 13, msoFalse, msoTrue},
      {"Chart 2", -2, 3, msoFalse, msoTrue},
      {"Rounded Rectangle 1", 5, 1, msoFalse, msoTrue},
      {"TextBox 2", 1, 17, msoFalse, msoTrue},
      {"Straight Arrow Connector 3", -2, 9, msoTrue, msoTrue},
      {"Elbow Connector 4", -2, 1, msoTrue, msoTrue},
      {"Curved Connector 5", -2, 1, msoTrue, msoTrue},
      {"Group 6", -2, 6, msoFalse, msoTrue},
      {"Diagram 11", -2, 24, msoFalse, msoTrue},
      {"Freeform 10", -2, 5, msoFalse, msoFalse},
      {"Comment 1", 1, 4, msoFalse, msoTrue},
      {"Comment 2", 1, 4, msoFalse, msoFalse},
  };
  // The count must equal the table's size, so no shape is missed or extra.
  ASSERT_EQ(Long(shapes, id::kCount), static_cast<LONG>(std::size(kinds)));
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    // Item takes a 1-based position here and a name elsewhere.
    COleDispatchDriver shape = Item(shapes, plat::MakeVariantI4(static_cast<LONG>(i + 1)));
    const Kind& k = kinds[i];
    EXPECT_EQ(Text(shape, id::kName), k.name);
    EXPECT_EQ(Long(shape, id::kAutoShapeType), k.autoShapeType) << k.name;
    EXPECT_EQ(Long(shape, id::kType), k.type) << k.name;
    EXPECT_EQ(Long(shape, id::kConnector), k.connector) << k.name;
    EXPECT_EQ(Long(shape, id::kVisible), k.visible) << k.name;
  }
}

// Columns: B 111.75 points, D and E hidden, others 48; rows: 3 is 30
// points, 4 hidden, others 15.
TEST_F(ExcelShapesTest, SampleBoxesAnglesAndFlips) {
  // Rounded Rectangle 1 traced: F starts at 48 + 111.75 + 48 = 207.75 because D and E are hidden,
  // so its left is 208.75. Its top is 15 + 2 = 17. H starts at 303.75, so the width is 95. Row 5
  // starts at 15 + 15 + 30 = 60, so the height is 43. Turned 90 degrees about the centre (256.25,
  // 38.5), width and height swap: left 256.25 - 21.5 = 234.75 and top 38.5 - 47.5 = -9.
  Check(ShapesOf(SampleSheet()),
        {
            // Anchored F2 + (1, 2) to H5, turned by 90 degrees: the box is turned back.
            {"Rounded Rectangle 1", {{id::kLeft}}, 234.75F},
            {"Rounded Rectangle 1", {{id::kTop}}, -9.0F},
            {"Rounded Rectangle 1", {{id::kWidth}}, 43.0F},
            {"Rounded Rectangle 1", {{id::kHeight}}, 95.0F},
            {"Rounded Rectangle 1", {{id::kRotation}}, 90.0F},
            {"Rounded Rectangle 1", {{id::kHorizontalFlip}}, msoTrue},
            {"Rounded Rectangle 1", {{id::kVerticalFlip}}, msoFalse},
            {"Rounded Rectangle 1", {{id::kId}}, LONG{10}},
            {"TextBox 2", {{id::kLeft}}, 351.75F},
            {"TextBox 2", {{id::kTop}}, 15.0F},
            {"TextBox 2", {{id::kWidth}}, 96.0F},
            {"TextBox 2", {{id::kHeight}}, 45.0F},
            {"Straight Arrow Connector 3", {{id::kWidth}}, 159.75F},
            {"Straight Arrow Connector 3", {{id::kVerticalFlip}}, msoTrue},
            {"Group 6", {{id::kLeft}}, 208.25F},
            {"Group 6", {{id::kTop}}, 300.0F},
            {"Group 6", {{id::kWidth}}, 200.0F},
            {"Freeform 10", {{id::kLeft}}, 300.0F},
            {"Freeform 10", {{id::kHeight}}, 50.0F},
        });
}

TEST_F(ExcelShapesTest, SampleLinesFillsAdjustmentsAndConnectors) {
  // ColorFormat.RGB gives longs in 0xBBGGRR order, so accent1 4F81BD reads BD814F.
  const DISPID rgb = excel_dispid::color_format::kRGB;
  const DISPID connectorType = excel_dispid::connector_format::kType;
  // Adjustments.Item takes the 1-based adjustment number as its only argument.
  const DISPID adjustment = excel_dispid::adjustments::kItem;
  // Rounded Rectangle 1 has its own line and fill. Elbow Connector 4 has no line of its own, so
  // its weight and colour come from the style's references; Curved Connector 5 shows no line.
  Check(ShapesOf(SampleSheet()),
        {
            {"Rounded Rectangle 1", {{id::kLine}, {line::kVisible}}, msoTrue},
            {"Rounded Rectangle 1", {{id::kLine}, {line::kWeight}}, 2.25F},
            {"Rounded Rectangle 1", {{id::kLine}, {line::kDashStyle}}, LONG{4}},
            // accent1 of the builder's theme (4F81BD) at 75% luminance.
            {"Rounded Rectangle 1", {{id::kLine}, {line::kForeColor}, {rgb}}, LONG{0x926036}},
            {"Rounded Rectangle 1", {{id::kFill}, {fill::kVisible}}, msoTrue},
            {"Rounded Rectangle 1", {{id::kFill}, {fill::kForeColor}, {rgb}}, LONG{0x00C0FF}},
            {"Rounded Rectangle 1", {{id::kFill}, {fill::kTransparency}}, 0.0F},
            {"Rounded Rectangle 1", {{id::kAdjustments}, {adjustment, {1}}}, 0.25F},
            {"TextBox 2", {{id::kLine}, {line::kVisible}}, msoFalse},
            {"TextBox 2", {{id::kFill}, {fill::kVisible}}, msoFalse},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kForeColor}, {rgb}}, LONG{0x0000FF}},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kWeight}}, 1.5F},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kBeginArrowheadStyle}}, LONG{6}},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kBeginArrowheadLength}}, LONG{2}},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kEndArrowheadStyle}}, LONG{2}},
            {"Straight Arrow Connector 3", {{id::kLine}, {line::kEndArrowheadWidth}}, LONG{3}},
            {"Straight Arrow Connector 3", {{id::kConnectorFormat}, {connectorType}}, LONG{1}},
            {"Straight Arrow Connector 3",
             {{id::kConnectorFormat}, {excel_dispid::connector_format::kBeginConnected}},
             msoTrue},
            // No line of its own: the style's lnRef 1 in accent1.
            {"Elbow Connector 4", {{id::kLine}, {line::kVisible}}, msoTrue},
            {"Elbow Connector 4", {{id::kLine}, {line::kWeight}}, 0.75F},
            {"Elbow Connector 4", {{id::kLine}, {line::kForeColor}, {rgb}}, LONG{0xBD814F}},
            {"Elbow Connector 4", {{id::kFill}, {fill::kVisible}}, msoFalse},
            {"Elbow Connector 4", {{id::kConnectorFormat}, {connectorType}}, LONG{2}},
            {"Elbow Connector 4", {{id::kAdjustments}, {adjustment, {1}}}, 0.3F},
            {"Curved Connector 5", {{id::kConnectorFormat}, {connectorType}}, LONG{3}},
            {"Curved Connector 5", {{id::kConnectorFormat}, {excel_dispid::connector_format::kEndConnected}},
             msoFalse},
            {"Curved Connector 5", {{id::kAdjustments}, {adjustment, {1}}}, 0.5F},
            {"Curved Connector 5", {{id::kLine}, {line::kVisible}}, msoFalse},
        });
}

TEST_F(ExcelShapesTest, SampleTextFramesAndNotes) {
  // Characters counts characters, not bytes. G, r, ü, ß, e, the \v line break, z, w, e and i make
  // 10, so Characters(7, 1) is the "z" of the second run.
  const DISPID characters = id::kCharacters;
  // Each Characters(start, length) step is followed by Font or Text, so one case reads one
  // property of one character range.
  Check(ShapesOf(SampleSheet()),
        {
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters}, {id::kText}}, std::string("Grüße\vzwei")},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters}, {id::kCount}}, LONG{10}},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kName}},
             std::string("Arial")},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kSize}}, 14.0},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kBold}}, true},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kColor}},
             LONG{0xFF0000}},
            // The second run gives only italic: the rest comes from the style's fontRef (minor, lt1).
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {7, 1}}, {id::kText}}, std::string("z")},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {7, 1}}, {id::kFont}, {id::kItalic}}, true},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {7, 1}}, {id::kFont}, {id::kBold}}, false},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {7, 1}}, {id::kFont}, {id::kName}},
             std::string("Calibri")},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {characters, {7, 1}}, {id::kFont}, {id::kColor}},
             LONG{0xFFFFFF}},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {id::kHorizontalAlignment}}, LONG{-4108}},
            {"Rounded Rectangle 1", {{id::kTextFrame}, {id::kVerticalAlignment}}, LONG{-4108}},
            {"TextBox 2", {{id::kTextFrame}, {characters}, {id::kText}}, std::string("Text box")},
            {"TextBox 2", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kSize}}, 11.0},
            {"TextBox 2", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kColor}}, LONG{0}},
            {"TextBox 2", {{id::kTextFrame}, {id::kHorizontalAlignment}}, LONG{-4131}},
            {"TextBox 2", {{id::kTextFrame}, {id::kVerticalAlignment}}, LONG{-4160}},
            {"Comment 1", {{id::kTextFrame}, {characters}, {id::kText}},
             std::string(gridora::testing::kSampleComment)},
        });
}

// GroupItems lists only a group's direct members, found by position or by name. Their boxes are
// mapped out of the group's child space into sheet points.
TEST_F(ExcelShapesTest, GroupItemsAreTheDirectMembersMappedIntoTheGroup) {
  COleDispatchDriver shapes = ShapesOf(SampleSheet());
  COleDispatchDriver group = Item(shapes, TextArg("Group 6"));
  COleDispatchDriver items = Child(group, id::kGroupItems);
  ASSERT_EQ(Long(items, excel_dispid::group_shapes::kCount), 2);
  // Items inside a group are reached through GroupItems' own Item DISPID, not Shapes'.
  COleDispatchDriver oval = Item(items, plat::MakeVariantI4(1), excel_dispid::group_shapes::kItem);
  EXPECT_EQ(Text(oval, id::kName), "Oval 7");
  EXPECT_EQ(Long(oval, id::kAutoShapeType), 9);
  EXPECT_EQ(Long(oval, id::kId), 16);
  EXPECT_DOUBLE_EQ(Double(oval, id::kWidth), 100);
  // The name matches regardless of case, so "group 8" finds the inner group.
  COleDispatchDriver inner = Item(items, TextArg("group 8"), excel_dispid::group_shapes::kItem);
  EXPECT_EQ(Long(inner, id::kType), 6);
  EXPECT_DOUBLE_EQ(Double(inner, id::kLeft), 308.25);

  // Group 9 sits at column A, row 9: left 0 and top 8 × 15 = 120. Its 100 points (1270000 EMU)
  // cover 1000 child units, so a unit is 0.1 point. The inner group is 500 units, 50 points, at x
  // 500, so its left is 50. Its own 100 units fill those 500, so an inner unit is 0.5 point. Dot
  // 11 at 10050 is 50 inner units past 10000: left 50 + 25 = 75, top 120 + 25 = 145, width 25.
  Check(ShapesOf(ShapesSheet()),
        {
            // The inner group sits at (50, 120) 50 wide; its member maps through
            // the inner group's own child space.
            {"Group 9", {{id::kGroupItems}, {excel_dispid::group_shapes::kItem, {1}}, {id::kLeft}}, 50.0F},
            {"Group 9",
             {{id::kGroupItems}, {excel_dispid::group_shapes::kItem, {1}}, {id::kGroupItems},
              {excel_dispid::group_shapes::kItem, {"Dot 11"}}, {id::kLeft}},
             75.0F},
            {"Group 9",
             {{id::kGroupItems}, {excel_dispid::group_shapes::kItem, {1}}, {id::kGroupItems},
              {excel_dispid::group_shapes::kItem, {"Dot 11"}}, {id::kTop}},
             145.0F},
            {"Group 9",
             {{id::kGroupItems}, {excel_dispid::group_shapes::kItem, {1}}, {id::kGroupItems},
              {excel_dispid::group_shapes::kItem, {"Dot 11"}}, {id::kWidth}},
             25.0F},
        });
}

TEST_F(ExcelShapesTest, LinesArcsArrowsPicturesAndThemeStyles) {
  // Hexagon 2's rot 18000000 in 60000ths of a degree is 300 degrees. Its box (48, 60, 96, 30)
  // turns back about the centre (96, 75) with width and height swapped: left 96 - 15 = 81 and top
  // 75 - 48 = 27.
  const DISPID rgb = excel_dispid::color_format::kRGB;
  // Arc 3's adj1 5400000 / 60000 is 90, and its unstored adj2 is the preset's 0. Arc 4's adj2
  // 20000000 / 60000 is 333.33, brought into (-180, 180] as -26.67. Down Arrow 5's adj2 70000 in
  // 100000ths is 0.7, and its unstored adj1 is the preset's 0.5.
  const DISPID adjustment = excel_dispid::adjustments::kItem;
  // Picture 6 has ellipse geometry, so its AutoShapeType is 9 like Oval 7's, while its Type
  // matches Picture 1's.
  const DISPID count = excel_dispid::adjustments::kCount;
  // Styled 7 takes fill, line and font from its style. The fillRef alpha 40000 leaves Transparency
  // 0.6, and lnRef 3 gives a 3-point line; both are in accent2, read as 4D50C0. The paragraphs
  // join as "Ab\ncd", so Characters(4, 1) is the c of the second paragraph. It lacks the first
  // paragraph's 18 points and bold but keeps the list's Courier New.
  const DISPID characters = id::kCharacters;
  // Major 8's fontRef major gives Cambria in accent2. Its lnRef and fillRef of index 0 leave
  // neither line nor fill visible.
  Check(ShapesOf(ShapesSheet()),
        {
            {"Line 1", {{id::kAutoShapeType}}, LONG{-2}},
            {"Line 1", {{id::kType}}, LONG{9}},
            {"Line 1", {{id::kConnector}}, msoFalse},
            {"Line 1", {{id::kLine}, {line::kDashStyle}}, LONG{3}},
            {"Line 1", {{id::kLine}, {line::kTransparency}}, 0.25F},
            {"Line 1", {{id::kLine}, {line::kForeColor}, {rgb}}, LONG{0x00FF00}},
            {"Line 1", {{id::kLine}, {line::kBeginArrowheadStyle}}, LONG{4}},
            {"Line 1", {{id::kLine}, {line::kBeginArrowheadWidth}}, LONG{1}},
            {"Line 1", {{id::kLine}, {line::kBeginArrowheadLength}}, LONG{3}},
            {"Line 1", {{id::kLine}, {line::kEndArrowheadStyle}}, LONG{3}},
            // Turned by 300 degrees: the anchored B5:C6 box (48, 60, 96, 30) is turned back.
            {"Hexagon 2", {{id::kLeft}}, 81.0F},
            {"Hexagon 2", {{id::kTop}}, 27.0F},
            {"Hexagon 2", {{id::kWidth}}, 30.0F},
            {"Hexagon 2", {{id::kHeight}}, 96.0F},
            {"Hexagon 2", {{id::kRotation}}, 300.0F},
            {"Hexagon 2", {{id::kAdjustments}, {count}}, LONG{1}},
            {"Hexagon 2", {{id::kAdjustments}, {adjustment, {1}}}, 0.25F},
            // Arc angles in degrees in (-180, 180]; an angle not stored is the preset's.
            {"Arc 3", {{id::kAutoShapeType}}, LONG{25}},
            {"Arc 3", {{id::kAdjustments}, {adjustment, {1}}}, 90.0F},
            {"Arc 3", {{id::kAdjustments}, {adjustment, {2}}}, 0.0F},
            {"Arc 4", {{id::kAdjustments}, {adjustment, {1}}}, -90.0F},
            {"Arc 4", {{id::kAdjustments}, {adjustment, {2}}}, -26.666666F},
            {"Down Arrow 5", {{id::kAutoShapeType}}, LONG{36}},
            {"Down Arrow 5", {{id::kAdjustments}, {adjustment, {1}}}, 0.5F},
            {"Down Arrow 5", {{id::kAdjustments}, {adjustment, {2}}}, 0.7F},
            {"Picture 6", {{id::kAutoShapeType}}, LONG{9}},
            {"Picture 6", {{id::kType}}, LONG{13}},
            {"Picture 6", {{id::kLine}, {line::kVisible}}, msoFalse},
            // No fill or line of its own: the style's references in accent2 (C0504D).
            {"Styled 7", {{id::kFill}, {fill::kVisible}}, msoTrue},
            {"Styled 7", {{id::kFill}, {fill::kForeColor}, {rgb}}, LONG{0x4D50C0}},
            {"Styled 7", {{id::kFill}, {fill::kTransparency}}, 0.6F},
            {"Styled 7", {{id::kLine}, {line::kWeight}}, 3.0F},
            {"Styled 7", {{id::kLine}, {line::kForeColor}, {rgb}}, LONG{0x4D50C0}},
            // Run (italic) over paragraph (18 points, bold) over list (Courier New) over style.
            {"Styled 7", {{id::kTextFrame}, {characters}, {id::kText}}, std::string("Ab\ncd")},
            {"Styled 7", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kName}},
             std::string("Courier New")},
            {"Styled 7", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kSize}}, 18.0},
            {"Styled 7", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kBold}}, true},
            {"Styled 7", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kItalic}}, true},
            {"Styled 7", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kColor}}, LONG{0xFFFFFF}},
            {"Styled 7", {{id::kTextFrame}, {characters, {4, 1}}, {id::kFont}, {id::kSize}}, 11.0},
            {"Styled 7", {{id::kTextFrame}, {characters, {4, 1}}, {id::kFont}, {id::kBold}}, false},
            {"Styled 7", {{id::kTextFrame}, {characters, {4, 1}}, {id::kFont}, {id::kName}},
             std::string("Courier New")},
            {"Styled 7", {{id::kTextFrame}, {id::kHorizontalAlignment}}, LONG{-4152}},
            {"Styled 7", {{id::kTextFrame}, {id::kVerticalAlignment}}, LONG{-4107}},
            {"Major 8", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kName}}, std::string("Cambria")},
            {"Major 8", {{id::kTextFrame}, {characters, {1, 1}}, {id::kFont}, {id::kColor}}, LONG{0x4D50C0}},
            {"Major 8", {{id::kLine}, {line::kVisible}}, msoFalse},
            {"Major 8", {{id::kFill}, {fill::kVisible}}, msoFalse},
        });
}

// Positions out of range and names found only inside groups fail with DISP_E_BADINDEX. A member a
// shape kind lacks, and Select on a hidden shape, fail with XL_E_METHOD_FAILED and the exact text
// in the table.
TEST_F(ExcelShapesTest, MembersAKindHasNotFail) {
  COleDispatchDriver shapes = ShapesOf(SampleSheet());
  // The sample has 12 shapes, so 13 is past the end, and positions start at 1, so 0 fails too.
  EXPECT_EQ(Failure([&] { Item(shapes, plat::MakeVariantI4(13)); }).first, DISP_E_BADINDEX);
  EXPECT_EQ(Failure([&] { Item(shapes, plat::MakeVariantI4(0)); }).first, DISP_E_BADINDEX);
  EXPECT_EQ(Failure([&] { Item(shapes, TextArg("Oval 7")); }).first, DISP_E_BADINDEX);  // only in a group
  // The name matches regardless of case, and Name gives back the stored spelling.
  COleDispatchDriver byName = Item(shapes, TextArg("rounded RECTANGLE 1"));
  EXPECT_EQ(Text(byName, id::kName), "Rounded Rectangle 1");

  COleDispatchDriver connector = Item(shapes, TextArg("Elbow Connector 4"));
  COleDispatchDriver rectangle = Item(shapes, TextArg("Rounded Rectangle 1"));
  // Freeform 10 is the shape whose Visible is msoFalse in the kinds table.
  COleDispatchDriver hidden = Item(shapes, TextArg("Freeform 10"));
  struct Refusal {
    const char* what;
    std::function<void()> call;
    SCODE code;
    std::string text;
  };
  const Refusal cases[] = {
      {"TextFrame of a connector", [&] { Child(connector, id::kTextFrame); }, XL_E_METHOD_FAILED,
       "Unable to get the TextFrame property of the Shape class"},
      {"GroupItems of a rectangle", [&] { Child(rectangle, id::kGroupItems); }, XL_E_METHOD_FAILED,
       "Unable to get the GroupItems property of the Shape class"},
      {"ConnectorFormat of a rectangle", [&] { Child(rectangle, id::kConnectorFormat); }, XL_E_METHOD_FAILED,
       "Unable to get the ConnectorFormat property of the Shape class"},
      {"Chart of a rectangle", [&] { Child(rectangle, id::kChart); }, XL_E_METHOD_FAILED,
       "Unable to get the Chart property of the Shape class"},
      {"Select of a hidden shape",
       [&] { hidden.InvokeHelper(id::kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr); }, XL_E_METHOD_FAILED,
       "Select method of Shape class failed"},
  };
  // Failure runs the call and returns its error code and message text as a pair.
  for (const Refusal& c : cases) {
    const auto [code, text] = Failure(c.call);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  // The same Select on a visible shape must succeed without error.
  rectangle.InvokeHelper(id::kSelect, DISPATCH_METHOD, VT_EMPTY, nullptr);
}

}  // namespace
