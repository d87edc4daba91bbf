#pragma once
// Builds test workbooks. libxlsxwriter writes what it supports (values,
// formats, merges, sizes, hidden rows and columns, comments, conditional
// formats, images, charts and chart sheets, names, rich strings); edits of
// the written package add what it cannot (shapes, text boxes, connectors,
// groups, theme colours, inline strings, very hidden sheets, foreign parts).
// The same calls give the same bytes: times are fixed and the package is
// rewritten in a fixed order. Test code only: the platform never links it.
#include <xlsxwriter.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/excel/xlsx_package_parts.h"

namespace gridora::testing {

// A package as a list of parts in zip order (the platform's own codec).
using ZipPart = plat::xl::PackagePart;
inline std::vector<ZipPart> ReadZipParts(const std::vector<std::uint8_t>& package) {
  return plat::xl::ReadPackageParts(package);
}
inline std::vector<std::uint8_t> WriteZipParts(const std::vector<ZipPart>& parts) {
  return plat::xl::WritePackageParts(parts);
}
// One part of a package ("" when missing).
std::string ZipPartData(const std::vector<std::uint8_t>& package, const std::string& name);

// A drawing object for AddAnchors, placed absolutely (points). A spec with
// children is a group whose children are placed in the sheet's points too;
// groups nest.
struct ShapeSpec {
  std::uint32_t id = 2;
  std::string name;
  std::string preset = "rect";  // prstGeom; "line" and connectors' presets make a line
  bool connector = false;       // a cxnSp
  double left = 0, top = 0, width = 72, height = 36;
  double rotation = 0;  // degrees, clockwise
  bool flipH = false, flipV = false, hidden = false;
  std::vector<std::pair<std::string, std::int64_t>> adjustments;  // avLst gd name, "val n"
  std::string headEnd, tailEnd;  // line end types ("triangle", "arrow", ...); "" none
  std::string headSize, tailSize;  // w and len of the ends ("sm", "med", "lg"); "" not given
  std::string fill;  // solid fill RRGGBB; "" none given
  std::string line;  // line colour RRGGBB; "" none given
  std::string text;  // one paragraph; "" no text body
  std::string picture;  // a picture (xdr:pic) of the drawing's image relationship with this id
  std::vector<ShapeSpec> children;
};
// The spec's xdr:absoluteAnchor.
std::string ShapeAnchor(const ShapeSpec& spec);

// Tiny images of each kind, valid enough for a reader that keeps them as
// stored: a 1x1 JPEG header, a 1x1 GIF, a BMP of `width` x `height` in one colour.
std::vector<std::uint8_t> TinyJpeg();
std::vector<std::uint8_t> TinyGif();
std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint32_t rgb);
// A PNG of `width` x `height` in one colour (0xRRGGBB).
std::vector<std::uint8_t> SolidPng(int width, int height, std::uint32_t rgb);

class XlsxFixture {
 public:
  XlsxFixture();
  ~XlsxFixture();
  XlsxFixture(const XlsxFixture&) = delete;
  XlsxFixture& operator=(const XlsxFixture&) = delete;

  lxw_workbook* Book() { return book_; }
  lxw_worksheet* AddSheet(const std::string& name);
  lxw_chartsheet* AddChartsheet(const std::string& name);
  lxw_format* AddFormat();
  // Document properties; the creation time stays fixed.
  void SetProperties(lxw_doc_properties properties);

  // Edits applied, in order, to the package libxlsxwriter wrote.
  using XmlEdit = std::function<void(pugi::xml_document&)>;
  void EditPart(const std::string& part, XmlEdit edit);
  // Worksheet n (1-based among worksheets): "xl/worksheets/sheet<n>.xml".
  static std::string SheetPart(int worksheet);
  // Makes a cell an inline string (the cell must have been written).
  void SetInlineString(int worksheet, const std::string& ref, const std::string& text);
  void SetSheetState(const std::string& sheet, const std::string& state);
  // Edits the n-th conditional format rule (0-based, in file order) of a
  // worksheet: its priority, stopIfTrue, or formulas libxlsxwriter always writes.
  void EditConditionRule(int worksheet, int rule, std::function<void(pugi::xml_node)> edit);
  // Appends drawing anchors (xdr: markup with the a:, r:, c: prefixes) to
  // the worksheet's drawing, making one when it has none.
  void AddAnchors(int worksheet, const std::string& anchors);
  // Adds a picture of any media (its extension names the file and its content
  // type) to the worksheet's drawing at a box of points.
  void AddPicture(int worksheet, const std::string& name, const std::vector<std::uint8_t>& image,
                  const std::string& extension, double left, double top, double width, double height);
  // Removes the cached values of every chart's series (the values then come
  // from the cells).
  void RemoveChartCaches();
  // Adds a part the spreadsheet does not model, with its content type.
  void AddForeignPart(const std::string& part, const std::string& contentType, const std::string& data);
  // Any other change of the parts list.
  void EditParts(std::function<void(std::vector<ZipPart>&)> edit);

  // The package (the book is closed on the first call).
  const std::vector<std::uint8_t>& Build();
  // Builds and writes the package to a host path.
  void SaveTo(const std::string& hostPath);

 private:
  std::string temporary_;
  lxw_workbook* book_ = nullptr;
  std::vector<std::function<void(std::vector<ZipPart>&)>> edits_;
  std::vector<std::uint8_t> built_;
};

}  // namespace gridora::testing
