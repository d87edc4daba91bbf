// Drawing markup of the fixture's shape specs.
#include <cmath>
#include <sstream>

#include "tests/support/xlsx_fixture.h"

namespace gridora::testing {
namespace {

// DrawingML measures lengths in EMUs, 12700 to a point, and angles in 60000ths of a degree.
constexpr double kEmuPerPoint = 12700;
constexpr double kAngleUnitsPerDegree = 60000;

// Rounds to the nearest whole EMU, so 1.5 points gives 19050.
long long Emu(double points) { return std::llround(points * kEmuPerPoint); }

// Connectors and the "line" preset count as lines, and ShapeXml gives lines no text body even when
// the spec has text.
bool IsLine(const ShapeSpec& spec) { return spec.connector || spec.preset == "line"; }

std::string Transform(const ShapeSpec& spec, bool group) {
  std::ostringstream out;
  out << "<a:xfrm";
  // The rot attribute is written only for a nonzero rotation; 30 degrees becomes rot="1800000".
  if (spec.rotation != 0) out << " rot=\"" << std::llround(spec.rotation * kAngleUnitsPerDegree) << '"';
  if (spec.flipH) out << " flipH=\"1\"";
  if (spec.flipV) out << " flipV=\"1\"";
  out << "><a:off x=\"" << Emu(spec.left) << "\" y=\"" << Emu(spec.top) << "\"/><a:ext cx=\"" << Emu(spec.width)
      << "\" cy=\"" << Emu(spec.height) << "\"/>";
  if (group)  // children are placed in the sheet's own coordinates
    out << "<a:chOff x=\"" << Emu(spec.left) << "\" y=\"" << Emu(spec.top) << "\"/><a:chExt cx=\"" << Emu(spec.width)
        << "\" cy=\"" << Emu(spec.height) << "\"/>";
  out << "</a:xfrm>";
  return out.str();
}

// Gives no element at all when the type is empty; a size sets w and len to the same value, so type
// "triangle" with size "med" gives w="med" len="med".
std::string LineEnd(const char* element, const std::string& type, const std::string& size) {
  if (type.empty()) return {};
  std::string xml = std::string("<a:") + element + " type=\"" + type + '"';
  if (!size.empty()) xml += " w=\"" + size + "\" len=\"" + size + '"';
  return xml + "/>";
}

std::string Properties(const ShapeSpec& spec) {
  std::ostringstream out;
  out << Transform(spec, false) << "<a:prstGeom prst=\"" << spec.preset << "\"><a:avLst>";
  for (const auto& [name, value] : spec.adjustments) out << "<a:gd name=\"" << name << "\" fmla=\"val " << value << "\"/>";
  out << "</a:avLst></a:prstGeom>";
  if (!spec.fill.empty()) out << "<a:solidFill><a:srgbClr val=\"" << spec.fill << "\"/></a:solidFill>";
  // The ln element is always written, even with no line colour and no ends, so every shape carries
  // one.
  out << "<a:ln>";
  if (!spec.line.empty()) out << "<a:solidFill><a:srgbClr val=\"" << spec.line << "\"/></a:solidFill>";
  out << LineEnd("headEnd", spec.headEnd, spec.headSize) << LineEnd("tailEnd", spec.tailEnd, spec.tailSize) << "</a:ln>";
  return out.str();
}

std::string NonVisual(const ShapeSpec& spec) {
  std::ostringstream out;
  // The hidden attribute appears only for hidden specs; visible ones leave it out.
  out << "<xdr:cNvPr id=\"" << spec.id << "\" name=\"" << spec.name << '"' << (spec.hidden ? " hidden=\"1\"" : "")
      << "/>";
  return out.str();
}

std::string ShapeXml(const ShapeSpec& spec) {
  // A spec with children becomes a group whatever else it sets, and its picture, connector and
  // text fields are ignored; children are written recursively in their order.
  if (!spec.children.empty()) {
    std::string xml = "<xdr:grpSp><xdr:nvGrpSpPr>" + NonVisual(spec) + "<xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr>" +
                      Transform(spec, true) + "</xdr:grpSpPr>";
    for (const ShapeSpec& child : spec.children) xml += ShapeXml(child);
    return xml + "</xdr:grpSp>";
  }
  // The picture field is used directly as the relationship id of the embedded image.
  if (!spec.picture.empty())
    return "<xdr:pic><xdr:nvPicPr>" + NonVisual(spec) + "<xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"" +
           spec.picture + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>" + Properties(spec) +
           "</xdr:spPr></xdr:pic>";
  if (spec.connector)
    return "<xdr:cxnSp macro=\"\"><xdr:nvCxnSpPr>" + NonVisual(spec) + "<xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr>" +
           Properties(spec) + "</xdr:spPr></xdr:cxnSp>";
  std::string xml = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr>" + NonVisual(spec) + "<xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>" +
                    Properties(spec) + "</xdr:spPr>";
  if (!spec.text.empty() && !IsLine(spec))
    xml += "<xdr:txBody><a:bodyPr/><a:p><a:r><a:t>" + spec.text + "</a:t></a:r></a:p></xdr:txBody>";
  return xml + "</xdr:sp>";
}

}  // namespace

// The anchor's pos and ext are the same EMU values as the shape's own xfrm, so anchor and
// transform always agree.
std::string ShapeAnchor(const ShapeSpec& spec) {
  std::ostringstream out;
  out << "<xdr:absoluteAnchor><xdr:pos x=\"" << Emu(spec.left) << "\" y=\"" << Emu(spec.top) << "\"/><xdr:ext cx=\""
      << Emu(spec.width) << "\" cy=\"" << Emu(spec.height) << "\"/>" << ShapeXml(spec)
      << "<xdr:clientData/></xdr:absoluteAnchor>";
  return out.str();
}

}  // namespace gridora::testing
