/*
 * Reads a DrawingML chart part into a ChartModel for drawing. ReadChartPart parses the XML and
 * hands the chart element to ReadChart. ReadChart uses only the plot area's first chart group and
 * takes the kind, legend, colour and scatter settings from it, then reads each series with
 * ReadSeries. Every data source goes through SourcePoints: a literal or cache is read by point
 * index, otherwise its formula is parsed and the cells are fetched from the workbook. Points stay
 * optional texts so that gaps survive until Numbers converts them. An XlsxError thrown anywhere
 * while reading makes the result an empty model.
 */
#include "platform/excel/chart_part.h"

#include <algorithm>

#include "platform/core/textconv.h"
#include "platform/excel/cell_reference.h"
#include "platform/excel/number_format.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl {
namespace {

using detail::Child;
using detail::Is;

// Bounds that keep a damaged part from asking for more than a chart can show.
constexpr std::size_t kMaxSeries = 255;
constexpr std::uint32_t kMaxPoints = 4096;

constexpr char kDefaultTitle[] = "Chart Title";

using Texts = std::vector<std::optional<std::string>>;

// "Sheet1!$B$2:$B$5" or "'It''s'!B2": the sheet and the area.
bool ParseReference(std::string_view formula, std::string& sheet, CellRange& area) {
  // The last '!' is used, so a '!' inside a quoted sheet name stays part of the name.
  const std::size_t bang = formula.rfind('!');
  if (bang == std::string_view::npos) return false;
  std::string_view name = formula.substr(0, bang);
  // A quoted name loses its outer quotes, and each doubled quote inside becomes one: "'It''s'"
  // gives It's.
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    sheet.clear();
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
      sheet += name[i];
      // This skips the second quote of a doubled pair, which was already appended once.
      if (name[i] == '\'' && i + 2 < name.size() && name[i + 1] == '\'') ++i;
    }
  } else {
    sheet = std::string(name);
  }
  std::string cells;
  // Dollar signs are dropped before the area is parsed.
  for (const char c : formula.substr(bang + 1))
    if (c != '$') cells += c;
  return ParseRangeRef(cells, area) == RefStatus::Ok;
}

// The values of the cells a reference names, row by row, at most kMaxPoints.
std::vector<CellValue> ReferencedCells(const Workbook* book, const std::string& formula) {
  std::string sheetName;
  CellRange area;
  if (!book || !ParseReference(formula, sheetName, area)) return {};
  // Sheet names match without regard to case, and the first matching sheet is used.
  const auto sheet = std::find_if(book->sheets.begin(), book->sheets.end(),
                                  [&](const Sheet& s) { return EqualsNoCase(s.name, sheetName); });
  if (sheet == book->sheets.end()) return {};
  const auto index = static_cast<std::uint32_t>(sheet - book->sheets.begin());
  std::vector<CellValue> values;
  for (std::uint32_t row = area.first.row; row <= area.last.row; ++row)
    for (std::uint32_t column = area.first.column; column <= area.last.column; ++column) {
      // A very tall reference such as A1:A1048576 yields only its first kMaxPoints cells, read
      // across each row before moving down.
      if (values.size() >= kMaxPoints) return values;
      values.push_back(book->ValueAt(index, {row, column}));
    }
  return values;
}

// The points of a cache (strCache, numCache or a literal), by idx.
Texts CachePoints(const pugi::xml_node& cache) {
  // The vector is presized from ptCount, capped. A missing ptCount gives 0, and the vector grows
  // to fit the indices that do appear.
  Texts points(std::min(detail::UInt(Child(cache, "ptCount"), "val", 0), kMaxPoints));
  for (pugi::xml_node pt : cache.children()) {
    if (!Is(pt, "pt")) continue;
    const std::uint32_t idx = detail::UInt(pt, "idx", 0);
    // Indices at or past the cap are dropped. Indices that no pt lists stay nullopt, and so become
    // gaps.
    if (idx >= kMaxPoints) continue;
    if (idx >= points.size()) points.resize(idx + 1);
    points[idx] = detail::ElementText(Child(pt, "v"));
  }
  return points;
}

std::string CellText(const CellValue& value) {
  // Numbers use General formatting, so a numeric category shows as it would in a General cell.
  if (const auto* number = std::get_if<double>(&value)) return GeneralNumberText(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "TRUE" : "FALSE";
  return {};
}

// The cells of a reference as points: empty cells are gaps, and so is
// anything but a number where the reference is a number reference.
Texts CellPoints(const pugi::xml_node& ref, const Workbook* book) {
  const bool numbersOnly = Is(ref, "numRef");
  Texts points;
  for (const CellValue& value : ReferencedCells(book, detail::ElementText(Child(ref, "f")))) {
    // In a numRef a text or boolean cell becomes a gap. In a strRef every non-empty cell becomes
    // its text.
    const bool gap = std::holds_alternative<std::monostate>(value) ||
                     (numbersOnly && !std::holds_alternative<double>(value));
    points.push_back(gap ? std::nullopt : std::optional<std::string>(CellText(value)));
  }
  return points;
}

// The points of a data source (c:cat, c:val, c:tx): its cache or literal,
// else the cells of its reference.
Texts SourcePoints(const pugi::xml_node& source, const Workbook* book) {
  // The kinds are tried in this order, and the first present child decides. A reference's cache
  // wins over reading its cells.
  for (const char* kind : {"numRef", "strRef", "multiLvlStrRef", "numLit", "strLit"}) {
    const pugi::xml_node ref = Child(source, kind);
    if (!ref) continue;
    if (Is(ref, "numLit") || Is(ref, "strLit")) return CachePoints(ref);
    for (const char* cacheKind : {"numCache", "strCache", "multiLvlStrCache"}) {
      pugi::xml_node cache = Child(ref, cacheKind);
      // A multi-level cache contributes only its first lvl element.
      if (cache && Is(cache, "multiLvlStrCache")) cache = Child(cache, "lvl");
      if (cache) return CachePoints(cache);
    }
    // Only a reference with no cache at all reads the workbook.
    return CellPoints(ref, book);
  }
  // A c:tx holding a bare c:v gives one point with that text.
  if (const pugi::xml_node v = Child(source, "v")) return {detail::ElementText(v)};
  return {};
}

std::string JoinedText(const Texts& points) {
  std::string text;
  for (const auto& point : points)
    if (point) text += *point;
  return text;
}

// The title's own text: its rich paragraphs (joined by spaces) or its
// reference.
std::string TitleText(const pugi::xml_node& title, const Workbook* book) {
  const pugi::xml_node tx = Child(title, "tx");
  const pugi::xml_node rich = Child(tx, "rich");
  // With no rich text, the title comes from a reference or literal, its points joined.
  if (!rich) return JoinedText(SourcePoints(tx, book));
  std::string text;
  for (pugi::xml_node paragraph : rich.children()) {
    if (!Is(paragraph, "p")) continue;
    if (!text.empty()) text += ' ';
    // Runs and fields within one paragraph are joined without separators. Only paragraphs get a
    // space between them.
    for (pugi::xml_node run : paragraph.children())
      if (Is(run, "r") || Is(run, "fld")) text += detail::ElementText(Child(run, "t"));
  }
  return text;
}

DrawingColor SeriesColor(const pugi::xml_node& properties, ChartKind kind) {
  // Line, scatter and radar series take their colour from the line's fill; the other kinds take it
  // from the shape fill. A fill that is not solid leaves the colour unset, so the theme accent is
  // used.
  if (kind == ChartKind::Line || kind == ChartKind::Scatter || kind == ChartKind::Radar) {
    const LineFormat line = detail::ReadLine(Child(properties, "ln"));
    return line.fill.kind == DrawingFill::Kind::Solid ? line.fill.color : DrawingColor{};
  }
  const DrawingFill fill = detail::ReadDrawingFill(properties);
  return fill.kind == DrawingFill::Kind::Solid ? fill.color : DrawingColor{};
}

std::vector<std::optional<double>> Numbers(const Texts& points) {
  std::vector<std::optional<double>> numbers;
  for (const auto& point : points) numbers.push_back(point ? detail::ParseReal(*point) : std::nullopt);
  return numbers;
}

// A scatter series' x: its numbers, or none (1, 2, ...) when any is a text.
std::vector<std::optional<double>> XValues(const pugi::xml_node& xVal, const Workbook* book) {
  const Texts points = SourcePoints(xVal, book);
  std::vector<std::optional<double>> numbers = Numbers(points);
  // One text point that is not a number discards every x, falling back to 1, 2, .... Gaps alone do
  // not.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i] && !numbers[i]) return {};
  return numbers;
}

ChartSeries ReadSeries(const pugi::xml_node& ser, ChartKind kind, const Workbook* book) {
  ChartSeries series;
  series.name = JoinedText(SourcePoints(Child(ser, "tx"), book));
  series.values = Numbers(SourcePoints(Child(ser, kind == ChartKind::Scatter ? "yVal" : "val"), book));
  if (kind == ChartKind::Scatter) series.xValues = XValues(Child(ser, "xVal"), book);
  // Category gaps become empty strings, so categories stay aligned with values by index.
  for (const auto& point : SourcePoints(Child(ser, "cat"), book)) series.categories.push_back(point.value_or(""));
  series.color = SeriesColor(Child(ser, "spPr"), kind);
  series.lineHidden = detail::ReadLine(Child(Child(ser, "spPr"), "ln")).fill.kind == DrawingFill::Kind::None;
  // Each dPt pairs its idx (0 when absent) with its own colour, which may be unset.
  for (pugi::xml_node dPt : ser.children())
    if (Is(dPt, "dPt"))
      series.pointColors.emplace_back(detail::UInt(Child(dPt, "idx"), "val", 0),
                                      SeriesColor(Child(dPt, "spPr"), kind));
  return series;
}

ChartKind KindOf(const pugi::xml_node& group) {
  // A bar group without barDir is read as a column chart.
  if (Is(group, "barChart") || Is(group, "bar3DChart"))
    return detail::Text(Child(group, "barDir"), "val", "col") == "bar" ? ChartKind::Bar : ChartKind::Column;
  if (Is(group, "lineChart") || Is(group, "line3DChart")) return ChartKind::Line;
  if (Is(group, "pieChart") || Is(group, "pie3DChart")) return ChartKind::Pie;
  if (Is(group, "doughnutChart")) return ChartKind::Doughnut;
  if (Is(group, "areaChart") || Is(group, "area3DChart")) return ChartKind::Area;
  if (Is(group, "scatterChart")) return ChartKind::Scatter;
  if (Is(group, "radarChart")) return ChartKind::Radar;
  return ChartKind::Other;
}

// The first chart group of the plot area.
pugi::xml_node FirstGroup(const pugi::xml_node& plotArea) {
  for (pugi::xml_node child : plotArea.children()) {
    const std::string_view name = detail::LocalName(child);
    // Only names longer than "Chart" that end in it count, such as "barChart", so layout and axis
    // children are skipped.
    if (name.size() > 5 && name.substr(name.size() - 5) == "Chart") return child;
  }
  return {};
}

void ReadChart(const pugi::xml_node& chart, const Workbook* book, ChartModel& model) {
  const pugi::xml_node group = FirstGroup(Child(chart, "plotArea"));
  model.kind = KindOf(group);
  model.legend = static_cast<bool>(Child(chart, "legend"));
  // varyColors is changed only when its element is present, and there a missing val attribute
  // counts as true.
  if (const pugi::xml_node vary = Child(group, "varyColors")) model.varyColors = detail::Bool(vary, "val", true);
  const std::string style = detail::Text(Child(group, "scatterStyle"), "val", "marker");
  // Without scatterStyle the style is "marker". Styles other than "marker" and "none", such as
  // "lineMarker", join the points.
  model.scatterLines = model.kind == ChartKind::Scatter && style != "marker" && style != "none";
  // Every kind's series: a kind not drawn still shows them in its legend and
  // title.
  for (pugi::xml_node ser : group.children())
      if (Is(ser, "ser") && model.series.size() < kMaxSeries) model.series.push_back(ReadSeries(ser, model.kind, book));
  if (const pugi::xml_node title = Child(chart, "title")) {
    model.title = TitleText(title, book);
    // A title element with no text of its own takes the single series' name, else "Chart Title".
    // With no title element the title stays empty and none is drawn.
    if (model.title.empty())  // an automatic title: the one series' name
      model.title = model.series.size() == 1 && !model.series[0].name.empty() ? model.series[0].name : kDefaultTitle;
  }
}

}  // namespace

std::vector<std::string> ChartModel::Categories() const {
  std::size_t count = 0;
  for (const ChartSeries& one : series) {
    // The first series with any categories supplies them even when they are fewer than another
    // series' values. Failing that, the categories are numbered 1 up to the longest series' value
    // count.
    if (!one.categories.empty()) return one.categories;
    count = std::max(count, one.values.size());
  }
  std::vector<std::string> numbers;
  for (std::size_t i = 1; i <= count; ++i) numbers.push_back(std::to_string(i));
  return numbers;
}

ChartModel ReadChartPart(const std::string& xml, const Workbook* book) {
  ChartModel model;
  pugi::xml_document doc;
  // XML that fails to parse gives a default model: kind Other, no series, no title.
  if (!doc.load_buffer(xml.data(), xml.size())) return model;
  try {
    ReadChart(Child(doc.document_element(), "chart"), book, model);
  } catch (const XlsxError&) {
    return ChartModel{};  // a damaged chart is drawn as an empty one
  }
  return model;
}

}  // namespace plat::xl
