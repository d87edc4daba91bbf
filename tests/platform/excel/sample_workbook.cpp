/*
 * Builds a sample .xlsx in memory once and hands out the same bytes to every caller. XlsxFixture
 * drives libxlsxwriter to write the main sheet: values and formats, then layout, notes and
 * conditional formats, then an image and a chart. A hidden sheet, a sheet named Secret and a
 * chartsheet follow. EditPackage then rewrites generated XML parts with pugixml, so it must run
 * last and relies on the cells, font order and sheet names the earlier steps produced.
 */
#include "tests/platform/excel/sample_workbook.h"

#include <string>

#include "tests/support/xlsx_fixture.h"

namespace gridora::testing {
namespace {

// libxlsxwriter colours are 0xRRGGBB integers.
constexpr lxw_color_t kRedColor = 0xFF0000;
constexpr lxw_color_t kYellowColor = 0xFFFF00;

// Autoshapes, a text box, connectors, a group, a diagram frame, a freeform
// and a hidden shape, as the spreadsheet writes them.
constexpr char kShapes[] = R"(
<xdr:twoCellAnchor editAs="oneCell">
  <xdr:from><xdr:col>5</xdr:col><xdr:colOff>12700</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>25400</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>7</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="10" name="Rounded Rectangle 1" descr="Kästchen"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr>
      <a:xfrm rot="5400000" flipH="1"><a:off x="100" y="200"/><a:ext cx="1270000" cy="635000"/></a:xfrm>
      <a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>
      <a:solidFill><a:srgbClr val="FFC000"/></a:solidFill>
      <a:ln w="28575" cmpd="dbl"><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill><a:prstDash val="dash"/></a:ln>
    </xdr:spPr>
    <xdr:style><a:lnRef idx="2"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></xdr:style>
    <xdr:txBody><a:bodyPr anchor="ctr" rtlCol="0"/><a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="de-DE" sz="1400" b="1"><a:solidFill><a:srgbClr val="0000FF"/></a:solidFill><a:latin typeface="Arial"/></a:rPr><a:t>Grüße</a:t></a:r><a:br/><a:r><a:rPr i="1"/><a:t>zwei</a:t></a:r></a:p></xdr:txBody>
  </xdr:sp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>8</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>10</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="11" name="TextBox 2"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr>
    <xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1219200" cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/><a:ln w="9525"><a:noFill/></a:ln></xdr:spPr>
    <xdr:txBody><a:bodyPr vertOverflow="clip" wrap="square" rtlCol="0" anchor="t"/><a:p><a:r><a:rPr lang="en-US" sz="1100"/><a:t>Text box</a:t></a:r></a:p></xdr:txBody>
  </xdr:sp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>10</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>12</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:cxnSp macro="">
    <xdr:nvCxnSpPr><xdr:cNvPr id="12" name="Straight Arrow Connector 3"/><xdr:cNvCxnSpPr><a:stCxn id="10" idx="3"/><a:endCxn id="11" idx="1"/></xdr:cNvCxnSpPr></xdr:nvCxnSpPr>
    <xdr:spPr><a:xfrm flipV="1"><a:off x="0" y="0"/><a:ext cx="1219200" cy="381000"/></a:xfrm><a:prstGeom prst="straightConnector1"><a:avLst/></a:prstGeom><a:ln w="19050"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:headEnd type="oval"/><a:tailEnd type="triangle" w="lg" len="med"/></a:ln></xdr:spPr>
  </xdr:cxnSp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>13</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:cxnSp macro="">
    <xdr:nvCxnSpPr><xdr:cNvPr id="13" name="Elbow Connector 4"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>
    <xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1219200" cy="381000"/></a:xfrm><a:prstGeom prst="bentConnector3"><a:avLst><a:gd name="adj1" fmla="val 30000"/></a:avLst></a:prstGeom></xdr:spPr>
    <xdr:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="tx1"/></a:fontRef></xdr:style>
  </xdr:cxnSp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>16</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>18</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:cxnSp macro="">
    <xdr:nvCxnSpPr><xdr:cNvPr id="14" name="Curved Connector 5"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>
    <xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1219200" cy="381000"/></a:xfrm><a:prstGeom prst="curvedConnector3"><a:avLst/></a:prstGeom></xdr:spPr>
  </xdr:cxnSp>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:oneCellAnchor>
  <xdr:from><xdr:col>4</xdr:col><xdr:colOff>6350</xdr:colOff><xdr:row>20</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:ext cx="2540000" cy="1270000"/>
  <xdr:grpSp>
    <xdr:nvGrpSpPr><xdr:cNvPr id="15" name="Group 6"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
    <xdr:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="2540000" cy="1270000"/><a:chOff x="100" y="100"/><a:chExt cx="2000" cy="1000"/></a:xfrm></xdr:grpSpPr>
    <xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="16" name="Oval 7"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="1000" cy="1000"/></a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>
    <xdr:grpSp>
      <xdr:nvGrpSpPr><xdr:cNvPr id="17" name="Group 8"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>
      <xdr:grpSpPr><a:xfrm><a:off x="1100" y="100"/><a:ext cx="1000" cy="1000"/><a:chOff x="1100" y="100"/><a:chExt cx="1000" cy="1000"/></a:xfrm></xdr:grpSpPr>
      <xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="18" name="Triangle 9"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="1100" y="100"/><a:ext cx="1000" cy="1000"/></a:xfrm><a:prstGeom prst="triangle"><a:avLst/></a:prstGeom></xdr:spPr></xdr:sp>
    </xdr:grpSp>
  </xdr:grpSp>
  <xdr:clientData/>
</xdr:oneCellAnchor>
<xdr:twoCellAnchor>
  <xdr:from><xdr:col>12</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>
  <xdr:to><xdr:col>14</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>
  <xdr:graphicFrame macro="">
    <xdr:nvGraphicFramePr><xdr:cNvPr id="20" name="Diagram 11"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>
    <xdr:xfrm><a:off x="0" y="0"/><a:ext cx="1219200" cy="381000"/></xdr:xfrm>
    <a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram"/></a:graphic>
  </xdr:graphicFrame>
  <xdr:clientData/>
</xdr:twoCellAnchor>
<xdr:absoluteAnchor>
  <xdr:pos x="3810000" y="1905000"/><xdr:ext cx="635000" cy="635000"/>
  <xdr:sp macro="" textlink="">
    <xdr:nvSpPr><xdr:cNvPr id="19" name="Freeform 10" hidden="1"/><xdr:cNvSpPr/></xdr:nvSpPr>
    <xdr:spPr><a:xfrm><a:off x="3810000" y="1905000"/><a:ext cx="635000" cy="635000"/></a:xfrm><a:custGeom><a:avLst/><a:gdLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst><a:path w="10" h="10"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="10" y="10"/></a:lnTo></a:path></a:pathLst></a:custGeom></xdr:spPr>
  </xdr:sp>
  <xdr:clientData/>
</xdr:absoluteAnchor>
)";

// Fills row 1 of the sheet: a percentage in A1, a formatted text in B1, a boolean in C1, a formula
// in D1 and a placeholder text in E1. A rich string goes in A2 and a second placeholder in A3.
// EditPackage later replaces both placeholders by addressing E1 and A3, so moving these cells
// breaks those edits.
void WriteValues(XlsxFixture& fixture, lxw_worksheet* sheet) {
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  format_set_italic(bold);
  format_set_font_color(bold, kRedColor);
  format_set_pattern(bold, LXW_PATTERN_LIGHT_GRID);
  format_set_fg_color(bold, kYellowColor);
  format_set_bg_color(bold, kRedColor);
  format_set_left(bold, LXW_BORDER_HAIR);
  format_set_bottom(bold, LXW_BORDER_DOUBLE);
  format_set_diag_type(bold, LXW_DIAGONAL_BORDER_UP_DOWN);
  format_set_diag_border(bold, LXW_BORDER_THIN);
  format_set_text_wrap(bold);
  format_set_indent(bold, 2);
  format_set_rotation(bold, 45);
  format_set_align(bold, LXW_ALIGN_CENTER);
  // libxlsxwriter keeps horizontal and vertical alignment apart, so this second call adds top
  // alignment and keeps the centring.
  format_set_align(bold, LXW_ALIGN_VERTICAL_TOP);
  lxw_format* percent = fixture.AddFormat();
  format_set_num_format(percent, "0.00%;[Red]-0.00%");
  worksheet_write_number(sheet, 0, 0, 42.5, percent);
  worksheet_write_string(sheet, 0, 1, "Zürich € 東京", bold);
  worksheet_write_boolean(sheet, 0, 2, 1, nullptr);
  // The cached result 85 is A1 doubled: 42.5 × 2.
  worksheet_write_formula_num(sheet, 0, 3, "=A1*2", nullptr, 85);
  worksheet_write_string(sheet, 0, 4, "error placeholder", nullptr);
  lxw_format* subscript = fixture.AddFormat();
  format_set_font_script(subscript, LXW_FONT_SUBSCRIPT);
  // libxlsxwriter takes char*, hence the casts. The fragment list must end with a null pointer,
  // and only "2" carries the subscript format.
  lxw_rich_string_tuple h{nullptr, const_cast<char*>("H")}, two{subscript, const_cast<char*>("2")},
      o{nullptr, const_cast<char*>("O")};
  lxw_rich_string_tuple* fragments[] = {&h, &two, &o, nullptr};
  worksheet_write_rich_string(sheet, 1, 0, fragments, nullptr);
  worksheet_write_string(sheet, 2, 0, "inline placeholder", nullptr);
  // Rows 4–5 and columns 0–2 are zero-based, giving the merged range A5:C6.
  worksheet_merge_range(sheet, 4, 0, 5, 2, "Merged", nullptr);
}

// Sets the sheet's layout: column B is 20.5 wide, columns D:E are hidden, row 3 is 30 high, row 4
// is hidden, the selection is B3:C4 and the print area is A1:C5. It also adds a visible note on B1
// with an author, a hidden note on D3, a stop-if-true rule for values between 10 and 20 over
// A1:A10, and the workbook name Total.
void WriteLayout(XlsxFixture& fixture, lxw_worksheet* sheet) {
  worksheet_set_column(sheet, 1, 1, 20.5, nullptr);
  // The first field is the hidden flag; the same options serve both the columns and the row below.
  lxw_row_col_options hidden{1, 0, 0};
  worksheet_set_column_opt(sheet, 3, 4, 9.0, nullptr, &hidden);
  worksheet_set_row(sheet, 2, 30.0, nullptr);
  worksheet_set_row_opt(sheet, 3, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
  worksheet_set_selection(sheet, 2, 1, 3, 2);
  worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
  worksheet_print_area(sheet, 0, 0, 4, 2);
  lxw_comment_options note{};
  note.visible = LXW_COMMENT_DISPLAY_VISIBLE;
  note.author = const_cast<char*>(kSampleAuthor);
  worksheet_write_comment_opt(sheet, 0, 1, kSampleComment, &note);
  worksheet_write_comment(sheet, 2, 3, "hidden note");
  lxw_format* red = fixture.AddFormat();
  format_set_bg_color(red, kRedColor);
  format_set_bold(red);
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_CELL;
  rule.criteria = LXW_CONDITIONAL_CRITERIA_BETWEEN;
  rule.min_value = 10;
  rule.max_value = 20;
  rule.stop_if_true = LXW_TRUE;
  rule.format = red;
  worksheet_conditional_format_range(sheet, 0, 0, 9, 0, &rule);
  // The sheet name is quoted in the reference because it contains a space.
  workbook_define_name(fixture.Book(), "Total", "='Données ü'!$A$1");
}

// The image is anchored at E7 (row 6, column 4) and the column chart at I9. The chart's series
// reads A1:A3 of the sample sheet.
void WritePictures(XlsxFixture& fixture, lxw_worksheet* sheet) {
  // TinyPng returns the same static vector on both calls, so data and size describe one buffer.
  worksheet_insert_image_buffer(sheet, 6, 4, TinyPng().data(), TinyPng().size());
  lxw_chart* chart = workbook_add_chart(fixture.Book(), LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "='Données ü'!$A$1:$A$3");
  worksheet_insert_chart(sheet, 8, 8, chart);
}

// Adds a sheet named Chart that holds only a line chart over the same three cells.
void AddChartsheet(XlsxFixture& fixture) {
  lxw_chartsheet* sheet = fixture.AddChartsheet("Chart");
  lxw_chart* chart = workbook_add_chart(fixture.Book(), LXW_CHART_LINE);
  chart_add_series(chart, nullptr, "='Données ü'!$A$1:$A$3");
  chartsheet_set_chart(sheet, chart);
}

// What libxlsxwriter cannot write: an error value, an inline string, a
// theme colour with tint, the 1904 date system, a very hidden sheet, shapes.
void EditPackage(XlsxFixture& fixture) {
  // Replaces the placeholder text in A3 of sheet part 1 with an inline string.
  fixture.SetInlineString(1, "A3", "Inline ✓");
  // Finds the cell E1 by its r attribute and turns it into an error cell holding #N/A. This relies
  // on the string cell libxlsxwriter wrote there having both a t attribute and a v child.
  fixture.EditPart(XlsxFixture::SheetPart(1), [](pugi::xml_document& doc) {
    pugi::xml_node c = doc.document_element().child("sheetData").find_node(
        [](pugi::xml_node node) { return std::string(node.attribute("r").value()) == "E1"; });
    c.attribute("t").set_value("e");
    c.child("v").text() = "#N/A";
  });
  fixture.EditPart("xl/styles.xml", [](pugi::xml_document& doc) {
    // Takes the second font element in styles.xml and swaps its rgb colour for theme colour 5 with
    // a negative tint. This depends on the order in which libxlsxwriter writes its fonts.
    pugi::xml_node color = doc.document_element().child("fonts").first_child().next_sibling().child("color");
    color.remove_attribute("rgb");
    color.append_attribute("theme") = 5;
    color.append_attribute("tint") = "-0.249977111117893";
  });
  fixture.EditPart("xl/workbook.xml", [](pugi::xml_document& doc) {
    doc.document_element().child("workbookPr").append_attribute("date1904") = 1;
  });
  // Must run after Build has added the sheet named Secret.
  fixture.SetSheetState("Secret", "veryHidden");
  // The anchors in kShapes are added to the drawing of sheet part 1, the part that EditPackage
  // edits above.
  fixture.AddAnchors(1, kShapes);
}

// The order matters here. Properties come first, then the sample sheet is filled, then the other
// sheets are added. The sample sheet is activated because sheets added later would otherwise not
// leave it active. Package edits come last, since they rewrite parts libxlsxwriter has already
// generated.
std::vector<std::uint8_t> Build() {
  XlsxFixture fixture;
  // The struct is zero-initialised, so any property not set here stays empty. The casts exist only
  // because libxlsxwriter's fields are char*.
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>("Übersicht");
  properties.subject = const_cast<char*>("Tests");
  properties.author = const_cast<char*>("Gridora");
  properties.keywords = const_cast<char*>("a, b");
  properties.comments = const_cast<char*>("Beschreibung");
  properties.category = const_cast<char*>("Kategorie");
  properties.company = const_cast<char*>("Firma");
  fixture.SetProperties(properties);
  lxw_worksheet* sheet = fixture.AddSheet(kSampleSheet);
  WriteValues(fixture, sheet);
  WriteLayout(fixture, sheet);
  WritePictures(fixture, sheet);
  // The sheet named Hidden is plainly hidden, while Secret becomes very hidden in EditPackage.
  worksheet_hide(fixture.AddSheet("Hidden"));
  fixture.AddSheet("Secret");
  AddChartsheet(fixture);
  worksheet_activate(sheet);
  EditPackage(fixture);
  return fixture.Build();
}

}  // namespace

// The byte table lives in a function-local static, so each call returns the same vector.
const std::vector<std::uint8_t>& TinyPng() {
  static const std::vector<std::uint8_t> png = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
      0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
      0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return png;
}

// Build runs only on the first call. The static is initialised once, even with concurrent callers,
// and every test shares these bytes.
const std::vector<std::uint8_t>& SampleWorkbook() {
  static const std::vector<std::uint8_t> bytes = Build();
  return bytes;
}

}  // namespace gridora::testing
