#pragma once
// Imports of books of drawing shapes through the add-in object, with the
// records the recording receiver saw. Shapes sit at absolute positions in
// points; each has a left of its own, by which its record is found.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace gridora::testing {

constexpr long kEmuPerPoint = 12700;

// A shape anchored at an absolute box in points.
inline std::string Absolute(double left, double top, double width, double height, const std::string& shape) {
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

inline std::string Shape(const Sp& sp) {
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
inline std::string NestedGroup(int firstId, double left, double top, bool hidden) {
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

// What a book needs besides its anchors (pictures, charts).
using BookExtras = std::function<void(XlsxFixture&, lxw_worksheet*)>;

inline std::vector<std::uint8_t> ShapesBook(const std::string& anchors, const char* selection = nullptr,
                                            const BookExtras& extras = {}) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_number(sheet, 2, 2, 1, nullptr);
  worksheet_write_number(sheet, 7, 4, 2, nullptr);
  if (extras) extras(book, sheet);
  if (!anchors.empty()) book.AddAnchors(1, anchors);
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
  // Imports the whole sheet (or the selection) of a book of shapes, saved as
  // C:\<name>.
  std::vector<ShapeTransferRecord> Import(const std::vector<std::uint8_t>& book, int selected = 0,
                                          const std::string& name = "Shapes.xlsx") {
    OpenBook(name, book);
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

}  // namespace gridora::testing
