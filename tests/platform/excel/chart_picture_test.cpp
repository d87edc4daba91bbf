// Charts: reading the chart part (kinds, titles, caches, cells behind series
// without caches, gaps, colours, a scatter chart's x and style) and drawing it
// (a bar's, a slice's, a scatter point's and a radar edge's colour at a
// pixel); Chart.Export's files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/core/byte_order.h"
#include "platform/excel/chart_part.h"
#include "platform/excel/chart_render.h"
#include "platform/excel/drawing_color.h"
#include "tests/platform/excel/workbook_views_fixture.h"

namespace {

using plat::xl::ChartKind;
using plat::xl::ChartModel;
using Values = std::vector<std::optional<double>>;
using gridora::testing::TextArg;
namespace id = excel_dispid;

// These are the two namespaces every test chart uses; Chart() wraps its argument between this and
// kChartClose.
constexpr char kChartOpen[] =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>";
constexpr char kChartClose[] = "</c:chart></c:chartSpace>";

std::string Chart(const std::string& inside) { return kChartOpen + inside + kChartClose; }

// ptCount sets the series length, and indices not listed become gaps, as the values test shows.
std::string NumberCache(const std::string& points, int count) {
  return "<c:numCache><c:ptCount val=\"" + std::to_string(count) + "\"/>" + points + "</c:numCache>";
}

std::string Point(int index, const std::string& text) {
  return "<c:pt idx=\"" + std::to_string(index) + "\"><c:v>" + text + "</c:v></c:pt>";
}

// One series of a group, with values from a cache or a reference.
std::string Series(const std::string& values, const std::string& extra = "") {
  // extra goes before c:val, which is where a name (c:tx) or shape properties (c:spPr) sit.
  return "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>" + extra + "<c:val>" + values + "</c:val></c:ser>";
}

// A book with a sheet "It's" holding 1, "x", (empty), 4 in B2:B5 and
// names in A2:A5.
plat::xl::Workbook Book() {
  // PutValue takes row then column: {row, 1} is column A and {2, 2} is B2. B4 is left empty.
  plat::xl::Workbook book;
  book.theme = plat::xl::DefaultTheme();
  // The apostrophe in the name forces references to quote it with the apostrophe doubled, as in
  // 'It''s'!$B$2:$B$5.
  book.sheets.emplace_back().name = "It's";
  const char* names[] = {"North", "South", "East", "West"};
  for (std::uint32_t row = 2; row <= 5; ++row) book.PutValue(0, {row, 1}, std::string(names[row - 2]));
  book.PutValue(0, {2, 2}, 1.0);
  book.PutValue(0, {3, 2}, std::string("x"));
  book.PutValue(0, {5, 2}, 4.0);
  return book;
}

TEST(ChartPartTest, KindsTitlesAndLegend) {
  const std::string series = Series("<c:numLit><c:ptCount val=\"1\"/>" + Point(0, "2") + "</c:numLit>");
  const std::string named =
      Series("<c:numLit><c:ptCount val=\"1\"/>" + Point(0, "2") + "</c:numLit>", "<c:tx><c:v>Costs</c:v></c:tx>");
  // Runs join without a space within a paragraph, and paragraphs join with one, giving "Yearly
  // plan".
  const std::string title = "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Year</a:t></a:r><a:r><a:t>ly</a:t></a:r>"
                            "</a:p><a:p><a:r><a:t>plan</a:t></a:r></a:p></c:rich></c:tx></c:title>";
  struct Case {
    std::string xml;
    ChartKind kind;
    std::string title;
    bool legend;
    std::size_t series;
  };
  // An empty c:title falls back to the single series' name, and to Chart Title when there are two
  // series.
  const Case cases[] = {
      {Chart("<c:plotArea><c:barChart><c:barDir val=\"col\"/>" + series + "</c:barChart></c:plotArea>"),
       ChartKind::Column, "", false, 1},
      {Chart(title + "<c:plotArea><c:barChart><c:barDir val=\"bar\"/>" + series + "</c:barChart></c:plotArea><c:legend/>"),
       ChartKind::Bar, "Yearly plan", true, 1},
      {Chart("<c:title/><c:plotArea><c:lineChart>" + named + "</c:lineChart></c:plotArea>"), ChartKind::Line, "Costs",
       false, 1},
      {Chart("<c:title/><c:plotArea><c:pieChart>" + named + named + "</c:pieChart></c:plotArea>"), ChartKind::Pie,
       "Chart Title", false, 2},
      {Chart("<c:plotArea><c:doughnutChart>" + named + "</c:doughnutChart></c:plotArea><c:legend/>"),
       ChartKind::Doughnut, "", true, 1},
      {Chart("<c:plotArea><c:areaChart>" + series + "</c:areaChart></c:plotArea>"), ChartKind::Area, "", false, 1},
      {Chart("<c:plotArea><c:scatterChart>" + series + "</c:scatterChart></c:plotArea>"), ChartKind::Scatter, "",
       false, 1},
      {Chart("<c:plotArea><c:layout/><c:radarChart>" + named + "</c:radarChart></c:plotArea>"), ChartKind::Radar, "",
       false, 1},
      // a kind not drawn keeps its series for its title and legend
      {Chart("<c:title/><c:plotArea><c:layout/><c:bubbleChart>" + named + "</c:bubbleChart></c:plotArea><c:legend/>"),
       ChartKind::Other, "Costs", true, 1},
      {"<c:chartSpace><c:chart>", ChartKind::Other, "", false, 0},  // not XML
      {Chart("<c:plotArea><c:barChart>" + Series("<c:numLit><c:pt idx=\"x\"/></c:numLit>") + "</c:barChart></c:plotArea>"),
       ChartKind::Other, "", false, 0},  // damaged: drawn empty
  };
  for (const Case& c : cases) {
    const ChartModel chart = plat::xl::ReadChartPart(c.xml, nullptr);
    EXPECT_EQ(chart.kind, c.kind) << c.xml;
    EXPECT_EQ(chart.title, c.title) << c.xml;
    EXPECT_EQ(chart.legend, c.legend) << c.xml;
    EXPECT_EQ(chart.series.size(), c.series) << c.xml;
  }
}

TEST(ChartPartTest, ValuesComeFromCachesElseCellsAndWhatIsNoNumberIsAGap) {
  const plat::xl::Workbook book = Book();
  struct Case {
    const char* what;
    std::string values;
    Values expected;
  };
  // The cache wins over the cells: B2 holds 1 but the cache gives 1.5. Index 1, missing from the
  // cache, becomes a gap.
  const Case cases[] = {
      {"cache with a missing point and a text", "<c:numRef><c:f>'It''s'!$B$2:$B$5</c:f>" +
                                                    NumberCache(Point(0, "1.5") + Point(2, "abc") + Point(3, "-2"), 4) +
                                                    "</c:numRef>",
       {1.5, std::nullopt, std::nullopt, -2}},
      {"cells: text and empty are gaps", "<c:numRef><c:f>'It''s'!$B$2:$B$5</c:f></c:numRef>",
       {1, std::nullopt, std::nullopt, 4}},
      {"cells of an unknown sheet", "<c:numRef><c:f>Other!$B$2:$B$5</c:f></c:numRef>", {}},
      {"a literal longer than its points", "<c:numLit><c:ptCount val=\"3\"/>" + Point(1, "7") + "</c:numLit>",
       {std::nullopt, 7, std::nullopt}},
      {"a cache outside a reference is no source", NumberCache(Point(1, "7"), 3), {}},
  };
  for (const Case& c : cases) {
    const ChartModel chart = plat::xl::ReadChartPart(
        Chart("<c:plotArea><c:barChart>" + Series(c.values) + "</c:barChart></c:plotArea>"), &book);
    ASSERT_EQ(chart.series.size(), 1u) << c.what;
    EXPECT_EQ(chart.series[0].values, c.expected) << c.what;
  }

  // A tx reference to one cell gives the series name, and the cat reference gives the category
  // texts.
  const ChartModel withCategories = plat::xl::ReadChartPart(
      Chart("<c:plotArea><c:lineChart><c:ser><c:tx><c:strRef><c:f>'It''s'!$A$2</c:f></c:strRef></c:tx>"
            "<c:cat><c:strRef><c:f>'It''s'!$A$2:$A$5</c:f></c:strRef></c:cat>"
            "<c:val><c:numRef><c:f>'It''s'!$B$2:$B$5</c:f></c:numRef></c:val></c:ser></c:lineChart></c:plotArea>"),
      &book);
  ASSERT_EQ(withCategories.series.size(), 1u);
  EXPECT_EQ(withCategories.series[0].name, "North");
  EXPECT_EQ(withCategories.Categories(), (std::vector<std::string>{"North", "South", "East", "West"}));
  EXPECT_EQ(plat::xl::ChartModel{}.Categories(), std::vector<std::string>{});
}

TEST(ChartPartTest, ScatterSeriesTakeTheirXAndYAndTheStyleSaysWhetherLinesJoinThem) {
  const std::string y = "<c:yVal><c:numLit><c:ptCount val=\"2\"/>" + Point(0, "5") + Point(1, "6") + "</c:numLit></c:yVal>";
  const std::string numbers = "<c:xVal><c:numLit><c:ptCount val=\"2\"/>" + Point(0, "1.5") + "</c:numLit></c:xVal>";
  const std::string texts = "<c:xVal><c:strLit><c:ptCount val=\"2\"/>" + Point(0, "1.5") + Point(1, "May") +
                            "</c:strLit></c:xVal>";
  const std::string noLine = "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>";
  struct Case {
    const char* what;
    std::string style, series;
    Values x;
    bool lines, lineHidden;
  };
  // An x list containing a text is dropped, leaving xValues empty so points fall at 1, 2 and so
  // on. lineMarker and smooth join the points; marker and no style do not. An a:ln with noFill
  // keeps scatterLines on but hides this series' line.
  const Case cases[] = {
      {"numbers, a missing one a gap", "lineMarker", numbers + y, {1.5, std::nullopt}, true, false},
      {"a text among the x: 1, 2, ...", "smooth", texts + y, {}, true, false},
      {"markers only", "marker", numbers + y, {1.5, std::nullopt}, false, false},
      {"no style: markers", "", y, {}, false, false},
      {"a line without fill", "lineMarker", noLine + y, {}, true, true},
  };
  for (const Case& c : cases) {
    const std::string style = c.style.empty() ? "" : "<c:scatterStyle val=\"" + c.style + "\"/>";
    const ChartModel chart = plat::xl::ReadChartPart(
        Chart("<c:plotArea><c:scatterChart>" + style + "<c:ser>" + c.series + "</c:ser></c:scatterChart></c:plotArea>"),
        nullptr);
    ASSERT_EQ(chart.series.size(), 1u) << c.what;
    EXPECT_EQ(chart.series[0].values, (Values{5, 6})) << c.what;
    EXPECT_EQ(chart.series[0].xValues, c.x) << c.what;
    EXPECT_EQ(chart.scatterLines, c.lines) << c.what;
    EXPECT_EQ(chart.series[0].lineHidden, c.lineHidden) << c.what;
  }
}

TEST(ChartPartTest, SeriesColoursFromTheirFillOrLine) {
  const std::string red = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
  const std::string values = "<c:numLit><c:ptCount val=\"1\"/>" + Point(0, "1") + "</c:numLit>";
  const std::string column = Chart("<c:plotArea><c:barChart>" + Series(values, "<c:spPr>" + red + "</c:spPr>") +
                                   "</c:barChart></c:plotArea>");
  const std::string line = Chart("<c:plotArea><c:lineChart>" +
                                 Series(values, "<c:spPr><a:ln>" + red + "</a:ln></c:spPr>") +
                                 "</c:lineChart></c:plotArea>");
  const std::string none = Chart("<c:plotArea><c:barChart>" + Series(values) + "</c:barChart></c:plotArea>");
  const plat::xl::Theme theme = plat::xl::DefaultTheme();
  // A column's colour comes from the fill in spPr and a line's from the fill inside a:ln; both
  // resolve to plain red through the theme.
  for (const std::string& xml : {column, line}) {
    const auto color = plat::xl::ResolveDrawingColor(plat::xl::ReadChartPart(xml, nullptr).series.at(0).color, theme);
    ASSERT_TRUE(color) << xml;
    EXPECT_EQ(color->rgb, 0xFF0000u) << xml;
  }
  EXPECT_FALSE(plat::xl::ReadChartPart(none, nullptr).series.at(0).color.IsSet());
}

// A chart of one kind with one red series (theme colours if `vary`).
ChartModel OneSeries(ChartKind kind, Values values, bool vary = false) {
  // With vary, the series colour is left unset, and the pie test then finds theme colours 4 and 5
  // in the slices.
  ChartModel chart;
  chart.kind = kind;
  chart.varyColors = vary;
  plat::xl::ChartSeries& series = chart.series.emplace_back();
  series.values = std::move(values);
  if (!vary) {
    series.color.kind = plat::xl::DrawingColor::Kind::Rgb;
    series.color.rgb = 0xFF0000;
  }
  return chart;
}

// Drawn 200 x 100 at one pixel a point.
plat::xl::Raster Render(const ChartModel& chart) {
  return plat::xl::RenderChart(chart, plat::xl::DefaultTheme(), {200, 100}, 1);
}

plat::xl::Raster Draw(ChartKind kind, Values values, bool vary = false) { return Render(OneSeries(kind, values, vary)); }

TEST(ChartRenderTest, BarsAndSlicesHaveTheirColoursWhereTheyAre) {
  const plat::xl::Theme theme = plat::xl::DefaultTheme();
  const plat::xl::Raster column = Draw(ChartKind::Column, {10});
  ASSERT_EQ(column.width, 200);
  ASSERT_EQ(column.height, 100);
  EXPECT_EQ(column.RgbAt(100, 50), 0xFF0000u);  // the one column stands in the middle
  EXPECT_EQ(column.RgbAt(3, 3), 0xFFFFFFu);      // the chart's white ground
  EXPECT_EQ(Draw(ChartKind::Column, {std::nullopt}).RgbAt(100, 57), 0xFFFFFFu);  // a gap draws nothing
  // This is the same pixel as in the gap case above; inside the column drawn for 10 it is red.
  EXPECT_EQ(column.RgbAt(100, 57), 0xFF0000u);
  // A bar runs sideways from the left axis, so a pixel right of centre is inside it.
  EXPECT_EQ(Draw(ChartKind::Bar, {10}).RgbAt(110, 50), 0xFF0000u);
  // An area is filled from its values down to the zero line, a gap left open.
  const plat::xl::Raster area = Draw(ChartKind::Area, {10, 10, std::nullopt});
  // The first two values cover the left part of the plot; x=170 lies over the gap and stays
  // unfilled.
  EXPECT_EQ(area.RgbAt(80, 57), 0xFF0000u);
  EXPECT_NE(area.RgbAt(170, 57), 0xFF0000u);

  // Three quarters then one quarter, clockwise from the top: the middles
  // of the slices lie down-right and up-left of the centre.
  const plat::xl::Raster pie = Draw(ChartKind::Pie, {3, 1}, true);
  const double cx = 100, cy = 50, r = 20;  // well inside the pie's radius of 38.7
  // Angles turn clockwise on screen because y grows downward. at(45) reads (100 + 20cos45, 50 +
  // 20sin45), about (114, 64), inside the three-quarter slice. at(225) reads about (85, 35),
  // inside the quarter slice.
  const auto at = [&](double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    return pie.RgbAt(static_cast<int>(cx + r * std::cos(angle)), static_cast<int>(cy + r * std::sin(angle)));
  };
  EXPECT_EQ(at(45), theme.colors[4]);   // accent1
  EXPECT_EQ(at(225), theme.colors[5]);  // accent2
  // A doughnut is the same ring around a hole.
  const plat::xl::Raster doughnut = Draw(ChartKind::Doughnut, {3, 1}, true);
  // 28 right of centre lies on the ring at three o'clock. That is inside the first slice, which
  // runs clockwise from the top for three quarters of the circle.
  EXPECT_EQ(doughnut.RgbAt(100 + 28, 50), theme.colors[4]);
  EXPECT_EQ(doughnut.RgbAt(100, 50), 0xFFFFFFu);
}

ChartModel Scatter(bool lines, bool lineHidden) {
  // Each point has x equal to y, 1 and 3.5, so with both axes 0..4 they fall on a rising diagonal.
  ChartModel chart = OneSeries(ChartKind::Scatter, {1, 3.5});
  chart.series[0].xValues = {1, 3.5};
  chart.series[0].lineHidden = lineHidden;
  chart.scatterLines = lines;
  return chart;
}

TEST(ChartRenderTest, ScatterPointsAndRadarPolygonsLieWhereTheirValuesPutThem) {
  struct Pixel {
    int x, y;
  };
  struct Case {
    const char* what;
    ChartModel chart;
    std::vector<Pixel> red, notRed;
  };
  // Scatter: both axes 0..4 over a plot of about (18, 7)..(193, 79), so
  // (1, 1) and (3.5, 3.5) at about (62, 61) and (171, 16), their middle at
  // (116, 38). Radar: 4, 2, 4, 0 on four spokes clockwise from the top, 0..4
  // over a radius of 29.5 around (100, 50): the left spoke has no edge.
  const Case cases[] = {
      {"scatter joined", Scatter(true, false), {{61, 60}, {171, 15}, {116, 38}}, {{116, 55}, {60, 20}}},
      {"scatter of markers", Scatter(false, false), {{61, 60}, {171, 15}}, {{116, 38}}},
      {"scatter whose line has no fill", Scatter(true, true), {{61, 60}, {171, 15}}, {{116, 38}}},
      {"radar", OneSeries(ChartKind::Radar, {4, 2, 4, 0}),
       {{100, 20}, {114, 49}, {107, 35}, {100, 78}, {100, 35}},
       {{100, 14}, {121, 36}, {85, 49}, {92, 35}}},
  };
  // Radar trace: the top value 4 sits at y = 50 - 29.5 = 20.5 and the right value 2 at x = 100 +
  // 14.75, so that edge's middle is near (107, 35). The left value 0 sits at the centre, so the
  // closing edge climbs from (100, 50) to the top through (100, 35). (85, 49) and (92, 35) beside
  // it stay clear.
  for (const Case& c : cases) {
    const plat::xl::Raster raster = Render(c.chart);
    for (const Pixel& p : c.red) EXPECT_EQ(raster.RgbAt(p.x, p.y), 0xFF0000u) << c.what << " at " << p.x << "," << p.y;
    for (const Pixel& p : c.notRed)
      EXPECT_NE(raster.RgbAt(p.x, p.y), 0xFF0000u) << c.what << " at " << p.x << "," << p.y;
  }
}

TEST(ChartRenderTest, DamagedValuesDrawWithoutFailing) {
  // The sets are extremes whose difference overflows a double, no values, all zeros and a single
  // negative. For every kind the render must still finish and leave the corner white.
  for (const Values& values : {Values{1e308, -1e308}, Values{}, Values{0, 0}, Values{-5}}) {
    for (const ChartKind kind : {ChartKind::Column, ChartKind::Bar, ChartKind::Line, ChartKind::Area, ChartKind::Pie,
                                 ChartKind::Doughnut, ChartKind::Scatter, ChartKind::Radar, ChartKind::Other}) {
      ChartModel chart = OneSeries(kind, values);
      chart.series[0].xValues = values;  // a scatter chart's x as damaged as its y
      EXPECT_EQ(Render(chart).RgbAt(3, 3), 0xFFFFFFu);
    }
  }
}

class ChartExportTest : public gridora::testing::WorkbookViewsTest {
 protected:
  // Finds the shape Chart 2 on the sample sheet, calls its chart's Export with args, and returns
  // Export's BOOL as a bool.
  bool Export(const std::vector<VARIANT>& args) {
    COleDispatchDriver sheet = SampleSheet();
    COleDispatchDriver shapes = Child(sheet, id::kShapes);
    COleDispatchDriver shape = Item(shapes, TextArg("Chart 2"));
    COleDispatchDriver chart = Child(shape, id::kChart);
    BOOL done = FALSE;
    chart.InvokeHelper(id::kExport, DISPATCH_METHOD, VT_BOOL, &done, args);
    return done != FALSE;
  }
  std::vector<std::uint8_t> HostFile(const std::string& name) {
    // A missing file yields an empty vector, because a stream that failed to open gives an
    // iterator equal to the end one.
    std::ifstream in(DriveC() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ChartExportTest, PngAndBmpAreWrittenAtThePointSizeOfTheFrameOtherFiltersRefused) {
  // libxlsxwriter's default chart: 480 x 288 pixels, 360 x 216 points.
  EXPECT_TRUE(Export({TextArg("C:\\chart.png"), TextArg("png")}));
  const auto png = plat::xl::DecodePng(HostFile("chart.png"));
  ASSERT_TRUE(png);
  // 480 x 288 pixels times 72/96 gives 360 x 216.
  EXPECT_EQ(png->width, 360);
  EXPECT_EQ(png->height, 216);

  EXPECT_TRUE(Export({TextArg("C:\\chart.bmp")}));  // the filter from the extension
  const std::vector<std::uint8_t> bmp = HostFile("chart.bmp");
  // The first 54 bytes are the 14-byte file header plus the 40-byte info header. 360 pixels of 3
  // bytes make a row of 1080 bytes, a multiple of 4, so 216 rows add 233280 bytes.
  ASSERT_GE(bmp.size(), 54u);
  const plat::le::ConstBytes header(bmp);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(plat::le::GetUInt(header, 2, 4), bmp.size());
  EXPECT_EQ(plat::le::GetUInt(header, 10, 4), 54u);                            // pixels after both headers
  EXPECT_EQ(plat::le::GetUInt(header, 14, 4), 40u);                            // BITMAPINFOHEADER
  EXPECT_EQ(plat::le::GetInt32(header, 18), 360);
  EXPECT_EQ(plat::le::GetInt32(header, 22), 216);                               // bottom-up
  EXPECT_EQ(plat::le::GetUInt(header, 28, 2), 24u);                            // bits per pixel
  EXPECT_EQ(bmp.size(), 54u + 360u * 3u * 216u);                               // rows of 1080 bytes, no padding
  EXPECT_EQ(plat::le::GetUInt(header, 54, 3), 0xFFFFFFu);                      // the white corner

  // GIF, JPG and an empty filter are all refused, and no file is created, which HostFile reports
  // as an empty vector.
  for (const char* filter : {"GIF", "JPG", ""}) {
    EXPECT_FALSE(Export({TextArg("C:\\refused.gif"), TextArg(filter)})) << filter;
    EXPECT_TRUE(HostFile("refused.gif").empty()) << filter;
  }
}

}  // namespace
