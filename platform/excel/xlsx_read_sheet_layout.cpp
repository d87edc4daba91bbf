// The sheet-level elements of a worksheet other than its cells: column
// widths and formats, the view with its selection, merged areas and
// conditional formats.
#include <algorithm>
#include <string_view>

#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// A column width that is present must lie in 0..255; an absent width stays empty and is not
// checked.
constexpr double kMaxColumnWidth = 255.0;
// The zoom runs from 10 to 400 percent: the upper bound is handed to UInt with the attribute, and
// the lower bound is checked by ReadSheetView after the read.
constexpr std::uint32_t kMinZoom = 10;
constexpr std::uint32_t kMaxZoom = 400;

// Reads one col element covering columns min..max, both 1-based and inclusive. A missing min reads
// as 0 and is refused, and so is a max below min, for example min=3 with max=2. The style must
// index an existing cell format.
ColumnInfo ReadColumn(const pugi::xml_node& node, const Styles& styles) {
  ColumnInfo info;
  info.first = UInt(node, "min", 0, kMaxColumns);
  info.last = UInt(node, "max", 0, kMaxColumns);
  if (info.first == 0 || info.last < info.first) ThrowDamaged("a column range is past XFD or empty");
  info.width = OptReal(node, "width");
  if (info.width && (*info.width < 0.0 || *info.width > kMaxColumnWidth))
    ThrowDamaged("a column width is outside 0..255");
  info.customWidth = Bool(node, "customWidth", false);
  info.bestFit = Bool(node, "bestFit", false);
  info.hidden = Bool(node, "hidden", false);
  info.collapsed = Bool(node, "collapsed", false);
  info.outlineLevel = static_cast<std::uint8_t>(UInt(node, "outlineLevel", 0, kMaxOutlineLevel));
  info.style = UInt(node, "style", 0);
  RequireIndex(info.style, styles.cellFormats.size(), "column format");
  return info;
}

// Without sqref, the selection is just the active cell as a one-cell range. If activeCell is
// missing too, that range is built from a default CellRef.
Selection ReadSelection(const pugi::xml_node& node) {
  Selection selection;
  selection.pane = Text(node, "pane");
  if (pugi::xml_attribute active = Attr(node, "activeCell"))
    selection.activeCell = RequireCellRef(active.value(), "the active cell");
  if (pugi::xml_attribute sqref = Attr(node, "sqref"))
    selection.ranges = RequireRangeList(sqref.value(), "the selection");
  else
    selection.ranges = {CellRange{selection.activeCell, selection.activeCell}};
  return selection;
}

// dxfId is optional: kNoIndex marks a rule with no differential format, and only an id that is
// present is checked against the list. aboveAverage defaults to true and the other flags to false.
// The formula children are kept as raw text in document order.
ConditionalRule ReadRule(const pugi::xml_node& node, const Styles& styles) {
  ConditionalRule rule;
  rule.type = ValueOfName(kConditionTypeNames, Text(node, "type"), "conditional format type");
  if (pugi::xml_attribute op = Attr(node, "operator")) rule.op = ValueOfName(kOperatorNames, op.value(), "operator");
  // The priority is signed and may be any int32; an absent one is 0, so rules that leave it out
  // all share the same priority.
  rule.priority = static_cast<std::int32_t>(Int(node, "priority", 0, INT32_MIN, INT32_MAX));
  rule.stopIfTrue = Bool(node, "stopIfTrue", false);
  rule.differentialFormat = UInt(node, "dxfId", kNoIndex);
  if (rule.differentialFormat != kNoIndex)
    RequireIndex(rule.differentialFormat, styles.differentialFormats.size(), "differential format");
  rule.text = Text(node, "text");
  rule.timePeriod = Text(node, "timePeriod");
  rule.rank = UInt(node, "rank", 0);
  rule.percent = Bool(node, "percent", false);
  rule.bottom = Bool(node, "bottom", false);
  rule.aboveAverage = Bool(node, "aboveAverage", true);
  rule.equalAverage = Bool(node, "equalAverage", false);
  for (pugi::xml_node formula : node.children())
    if (Is(formula, "formula")) rule.formulas.push_back(ElementText(formula));
  return rule;
}

}  // namespace

// Ranges are appended, then sorted by first column, and then each must start after the one before
// it ends. For example, 1..3 then 4..5 passes, but 1..3 then 3..5 throws. A second cols element
// adds to the same list and goes through the same check.
void ReadSheetColumns(const pugi::xml_node& cols, const Styles& styles, Sheet& sheet) {
  for (pugi::xml_node node : cols.children())
    if (Is(node, "col")) sheet.columns.push_back(ReadColumn(node, styles));
  std::sort(sheet.columns.begin(), sheet.columns.end(),
            [](const ColumnInfo& a, const ColumnInfo& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < sheet.columns.size(); ++i)
    if (sheet.columns[i].first <= sheet.columns[i - 1].last)
      ThrowDamaged("column ranges of " + sheet.name + " overlap");
}

// Only the first sheetView child is read. If there is none, sheet.view keeps whatever it held
// before.
void ReadSheetView(const pugi::xml_node& views, Sheet& sheet) {
  const pugi::xml_node node = Child(views, "sheetView");
  if (!node) return;
  SheetView& view = sheet.view;
  view.tabSelected = Bool(node, "tabSelected", false);
  view.showGridLines = Bool(node, "showGridLines", true);
  view.zoomScale = UInt(node, "zoomScale", 100, kMaxZoom);
  if (view.zoomScale < kMinZoom) ThrowDamaged("the zoom of " + sheet.name + " is below 10 percent");
  if (pugi::xml_attribute topLeft = Attr(node, "topLeftCell"))
    view.topLeftCell = RequireCellRef(topLeft.value(), "the top left cell");
  for (pugi::xml_node selection : node.children())
    if (Is(selection, "selection")) view.selections.push_back(ReadSelection(selection));
}

// Merged areas are only collected here; they are not checked for overlap. ReadWorksheetPart builds
// sheet.mergeIndex from them after every element of the part has been read.
void ReadMerges(const pugi::xml_node& merges, Sheet& sheet) {
  for (pugi::xml_node node : merges.children())
    if (Is(node, "mergeCell")) sheet.merges.push_back(RequireRange(Text(node, "ref"), "a merged area"));
}

// Each conditionalFormatting element becomes one entry, and all of its cfRule children share its
// ranges. A sqref that RequireRangeList cannot parse throws.
void ReadConditionalFormat(const pugi::xml_node& node, const Styles& styles, Sheet& sheet) {
  ConditionalFormat format;
  format.ranges = RequireRangeList(Text(node, "sqref"), "a conditional format");
  for (pugi::xml_node rule : node.children())
    if (Is(rule, "cfRule")) format.rules.push_back(ReadRule(rule, styles));
  sheet.conditionalFormats.push_back(std::move(format));
}

}  // namespace plat::xl::detail
