// fuzz-links: gridora_platform
// Places the input as one part of an otherwise valid small workbook package:
// the first byte chooses the part (modulo their number), the rest is its
// content. So the fuzzer reaches each part reader past the zip layer.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_writer.h"

namespace {

// One entry of the package: the path written into the zip and the default bytes of that part.
struct Part {
  // Path inside the package. The relationship targets in other entries point at it, so renaming
  // one means changing the Target that names it.
  const char* name;
  // Package copies this with std::string(content), which stops at the first NUL, so a default part
  // cannot hold a zero byte.
  const char* content;
};

// Namespace attributes and the relationship-type prefix for the XML texts below. They join the
// texts by string-literal concatenation, so each expands to a literal with its inner quotes
// already escaped.
#define XLSX_MAIN "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
#define XLSX_R "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
#define XLSX_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
#define XLSX_RELS "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
// Declares both the xdr and a prefixes on the drawing root, because the drawing part uses elements
// from both namespaces.
#define XLSX_DRAWING \
  "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" " \
  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""

// Default parts that make one consistent package: each Target in the three relationship parts
// names an entry of this table, by a path relative to its source part or, for the hidden second
// sheet, by an absolute path. When fuzz bytes replace one entry, the references from every other
// part still resolve, so the reader gets as far as that part. The default parts cover a 1904 date
// base, a sheet-local print area, rich and phonetic shared strings, a shared formula over C2:C3, a
// merge, a conditional format using dxf 0, comments, and a drawing with picture, group, connector,
// chart frame and text box.
const Part kParts[] = {
    {"[Content_Types].xml",
     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
     "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
    {"_rels/.rels",
     XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "officeDocument\" Target=\"xl/workbook.xml\"/>"
     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
     "core-properties\" Target=\"docProps/core.xml\"/>"
     "<Relationship Id=\"rId3\" Type=\"" XLSX_REL "extended-properties\" Target=\"docProps/app.xml\"/></Relationships>"},
    {"xl/workbook.xml",
     "<workbook " XLSX_MAIN " " XLSX_R "><workbookPr date1904=\"1\"/><bookViews><workbookView activeTab=\"0\"/>"
     "</bookViews><sheets><sheet name=\"Blatt ü\" sheetId=\"1\" r:id=\"rId1\"/>"
     "<sheet name=\"Hidden\" sheetId=\"2\" state=\"hidden\" r:id=\"rId1b\"/></sheets><definedNames>"
     "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Blatt ü'!$A$1:$B$2</definedName></definedNames>"
     "</workbook>"},
    {"xl/_rels/workbook.xml.rels",
     XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
     "<Relationship Id=\"rId1b\" Type=\"" XLSX_REL "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
     "<Relationship Id=\"rId2\" Type=\"" XLSX_REL "styles\" Target=\"styles.xml\"/>"
     "<Relationship Id=\"rId3\" Type=\"" XLSX_REL "sharedStrings\" Target=\"sharedStrings.xml\"/>"
     "<Relationship Id=\"rId4\" Type=\"" XLSX_REL "theme\" Target=\"theme/theme1.xml\"/></Relationships>"},
    {"xl/styles.xml",
     "<styleSheet " XLSX_MAIN "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></numFmts>"
     "<fonts><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font><font><b/><u val=\"double\"/>"
     "<vertAlign val=\"superscript\"/><color rgb=\"FFFF0000\" tint=\"0.5\"/></font></fonts>"
     "<fills><fill><patternFill patternType=\"none\"/></fill><fill><gradientFill degree=\"90\"><stop position=\"0\">"
     "<color theme=\"4\"/></stop></gradientFill></fill></fills><borders><border diagonalUp=\"1\"><left style=\"thin\">"
     "<color indexed=\"8\"/></left><diagonal style=\"hair\"/></border></borders><cellStyleXfs><xf fontId=\"0\"/>"
     "</cellStyleXfs><cellXfs><xf/><xf numFmtId=\"164\" fontId=\"1\" fillId=\"1\"><alignment horizontal=\"center\" "
     "textRotation=\"255\" wrapText=\"1\" indent=\"3\"/></xf></cellXfs><cellStyles><cellStyle name=\"Normal\" "
     "xfId=\"0\" builtinId=\"0\"/></cellStyles><dxfs><dxf><font><i/></font><fill><patternFill><bgColor "
     "rgb=\"FF00FF00\"/></patternFill></fill></dxf></dxfs><colors><indexedColors><rgbColor rgb=\"FF000000\"/>"
     "</indexedColors></colors></styleSheet>"},
    {"xl/sharedStrings.xml",
     "<sst " XLSX_MAIN "><si><t xml:space=\"preserve\"> a_x000D_b </t></si><si><r><t>H</t></r><r><rPr>"
     "<vertAlign val=\"subscript\"/><rFont val=\"Arial\"/></rPr><t>2</t></r><rPh><t>x</t></rPh></si></sst>"},
    {"xl/theme/theme1.xml",
     "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\"><a:themeElements>"
     "<a:clrScheme name=\"C\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:accent1>"
     "<a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin "
     "typeface=\"Cambria\"/></a:majorFont></a:fontScheme></a:themeElements></a:theme>"},
    {"xl/worksheets/sheet1.xml",
     "<worksheet " XLSX_MAIN " " XLSX_R "><dimension ref=\"A1:C3\"/><sheetViews><sheetView tabSelected=\"1\" "
     "zoomScale=\"85\"><selection activeCell=\"B2\" sqref=\"B2:C3 A1\"/></sheetView></sheetViews><sheetFormatPr "
     "defaultRowHeight=\"15\" baseColWidth=\"10\"/><cols><col min=\"2\" max=\"3\" width=\"12.5\" hidden=\"1\"/></cols>"
     "<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"A1\" s=\"1\"><v>1.5</v></c><c t=\"s\"><v>1</v></c>"
     "<c r=\"C1\" t=\"b\"><v>1</v></c></row><row><c r=\"A2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"B2\" t=\"inlineStr\">"
     "<is><t>in</t></is></c><c r=\"C2\"><f t=\"shared\" ref=\"C2:C3\" si=\"0\">A1*2</f><v>3</v></c></row>"
     "<row r=\"3\" hidden=\"1\"><c r=\"C3\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>x</v></c></row></sheetData>"
     "<mergeCells><mergeCell ref=\"A3:B3\"/></mergeCells><conditionalFormatting sqref=\"A1:A3\"><cfRule "
     "type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"between\"><formula>1</formula><formula>2</formula>"
     "</cfRule></conditionalFormatting><printOptions gridLines=\"1\"/><drawing r:id=\"rId2\"/><legacyDrawing "
     "r:id=\"rId3\"/></worksheet>"},
    {"xl/worksheets/sheet2.xml", "<worksheet " XLSX_MAIN "><sheetData/></worksheet>"},
    {"xl/worksheets/_rels/sheet1.xml.rels",
     XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "comments\" Target=\"../comments1.xml\"/>"
     "<Relationship Id=\"rId2\" Type=\"" XLSX_REL "drawing\" Target=\"../drawings/drawing1.xml\"/>"
     "<Relationship Id=\"rId3\" Type=\"" XLSX_REL "vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
     "</Relationships>"},
    {"xl/comments1.xml",
     "<comments " XLSX_MAIN "><authors><author>A</author></authors><commentList><comment ref=\"B1\" authorId=\"0\">"
     "<text><r><rPr><b/></rPr><t>A:</t></r><r><t> note</t></r></text></comment></commentList></comments>"},
    {"xl/drawings/vmlDrawing1.vml",
     "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><v:shape>"
     "<x:ClientData ObjectType=\"Note\"><x:Anchor>1, 15, 0, 2, 3, 15, 3, 16</x:Anchor><x:Row>0</x:Row>"
     "<x:Column>1</x:Column><x:Visible/></x:ClientData></v:shape></xml>"},
    {"xl/drawings/drawing1.xml",
     "<xdr:wsDr " XLSX_DRAWING "><xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from><xdr:col>1</xdr:col><xdr:colOff>"
     "0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col>"
     "<xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr>"
     "<xdr:cNvPr id=\"2\" name=\"P\"/></xdr:nvPicPr><xdr:blipFill><a:blip " XLSX_R " r:embed=\"rId1\"/>"
     "</xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:twoCellAnchor><xdr:oneCellAnchor><xdr:from>"
     "<xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
     "<xdr:ext cx=\"100\" cy=\"100\"/><xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"3\" name=\"G\"/></xdr:nvGrpSpPr>"
     "<xdr:grpSpPr><a:xfrm><a:chOff x=\"0\" y=\"0\"/></a:xfrm></xdr:grpSpPr><xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr "
     "id=\"4\" name=\"C\"/><xdr:cNvCxnSpPr><a:stCxn id=\"2\" idx=\"1\"/></xdr:cNvCxnSpPr></xdr:nvCxnSpPr><xdr:spPr>"
     "<a:prstGeom prst=\"bentConnector3\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 5\"/></a:avLst></a:prstGeom>"
     "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr>"
     "</a:solidFill><a:tailEnd type=\"triangle\"/></a:ln></xdr:spPr></xdr:cxnSp><xdr:graphicFrame><xdr:nvGraphicFramePr>"
     "<xdr:cNvPr id=\"5\" name=\"Chart\"/></xdr:nvGraphicFramePr><a:graphic><a:graphicData "
     "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
     "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" " XLSX_R " r:id=\"rId2\"/></a:graphicData>"
     "</a:graphic></xdr:graphicFrame></xdr:grpSp><xdr:clientData/></xdr:oneCellAnchor><xdr:absoluteAnchor><xdr:pos "
     "x=\"5\" y=\"6\"/><xdr:ext cx=\"7\" cy=\"8\"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"6\" name=\"T\" hidden=\"1\"/>"
     "<xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr><a:xfrm rot=\"60000\" flipV=\"1\"/><a:custGeom/></xdr:spPr>"
     "<xdr:txBody><a:bodyPr anchor=\"ctr\"/><a:p><a:r><a:rPr sz=\"1200\" b=\"1\"/><a:t>t</a:t></a:r><a:br/></a:p>"
     "</xdr:txBody></xdr:sp><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>"},
    {"xl/drawings/_rels/drawing1.xml.rels",
     XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL "image\" Target=\"../media/image1.png\"/>"
     "<Relationship Id=\"rId2\" Type=\"" XLSX_REL "chart\" Target=\"../charts/chart1.xml\"/></Relationships>"},
    {"xl/media/image1.png", "\x89PNG\r\n\x1a\n"},
    {"xl/charts/chart1.xml", "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/>"},
    {"docProps/core.xml",
     "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Titel</dc:title></cp:coreProperties>"},
    {"docProps/app.xml", "<Properties><Company>C</Company></Properties>"},
};

// Parts are stored, not deflated: compressing every part of every input
// would cost most of the run.
std::vector<std::uint8_t> Package(std::size_t chosen, const std::uint8_t* data, std::size_t size) {
  // Rebuilt for every input. Each entry is copied, and only the one at index chosen takes the fuzz
  // bytes instead of its default. Those bytes are empty when the input is a single byte, so an
  // empty part is also exercised.
  std::vector<plat::xl::PackagePart> parts;
  for (std::size_t i = 0; i < std::size(kParts); ++i)
    parts.push_back({kParts[i].name, i == chosen ? std::string(reinterpret_cast<const char*>(data), size)
                                                 : std::string(kParts[i].content)});
  // The parts are written in table order, so the package lists its content types and root
  // relationships first, as a package reader expects.
  return plat::xl::WritePackageParts(parts, plat::xl::PartCompression::Store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte; returning here keeps the read of data[0] in bounds.
  if (size == 0) return 0;
  // The first byte picks the part modulo the table size, 18 entries. For example, 20 % 18 = 2
  // chooses xl/workbook.xml and 35 % 18 = 17 chooses docProps/app.xml; the remaining size - 1
  // bytes become its content. Adding or removing an entry in kParts changes this mapping, so saved
  // corpus inputs then reach other parts. The package is built before the try, so an exception
  // from WritePackageParts is not caught here.
  const std::vector<std::uint8_t> package = Package(data[0] % std::size(kParts), data + 1, size - 1);
  try {
    // A part the reader refuses ends in XlsxError, which the catch below swallows. Any other
    // exception escapes the entry point and ends the run as a failure.
    auto book = plat::xl::ReadWorkbookFromBytes(package, "C:\\fuzz.xlsx");
    // Gives the writer a changed cell to save on top of whatever the reader built. It writes a
    // text into sheet index 0 at position {2, 2}, so the put path runs on every book the reader
    // accepts.
    book->PutValue(0, {2, 2}, std::string("put"));
    // The serialized bytes are dropped: this run checks only that saving an accepted book neither
    // crashes nor throws anything other than XlsxError.
    plat::xl::SerializeWorkbook(*book);
  } catch (const plat::xl::XlsxError&) {
  }
  return 0;
}
