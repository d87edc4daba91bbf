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
