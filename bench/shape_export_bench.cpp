// bench-links: gridora_platform gridora_xlsx_fixture
// The shape walk of an import: a sheet of 10,000 drawing shapes (rectangles
// with text, lines with heads, ovals and block arrows) read through Excel's
// object model by the add-in, walked, sent, and built into drawing shapes by
// the CAD library's real receiver. Time per shape, automation calls per
// shape and the process's peak memory (the book's model included).
#include <string>

#include "bench/addin_desktop.h"
#include "bench/xlsx_bench_support.h"
#include "platform/excel/excel_errors.h"

namespace {

using namespace gridora::bench;

constexpr long kEmuPerPoint = 12700;
constexpr int kShapesPerRow = 50;
constexpr char kRectangle[] =
    R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFF00"/></a:solidFill>)"
    R"(</xdr:spPr><xdr:txBody><a:bodyPr anchor="ctr"/><a:p><a:pPr algn="ctr"/><a:r><a:rPr sz="1000" b="1"/>)"
    R"(<a:t>Label</a:t></a:r></a:p></xdr:txBody>)";
constexpr char kLine[] =
    R"(<a:prstGeom prst="line"><a:avLst/></a:prstGeom><a:ln w="12700"><a:solidFill><a:srgbClr val="0000FF"/>)"
    R"(</a:solidFill><a:tailEnd type="triangle"/></a:ln></xdr:spPr>)";
constexpr char kOval[] = R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom></xdr:spPr>)";
constexpr char kArrow[] = R"(<a:prstGeom prst="rightArrow"><a:avLst/></a:prstGeom></xdr:spPr>)";

// Shape n of the sheet: one of the four kinds, in a grid of 30 x 20 points.
std::string Anchor(int n) {
  const char* kinds[] = {kRectangle, kLine, kOval, kArrow};
  const long x = (n % kShapesPerRow) * 30 * kEmuPerPoint;
  const long y = (n / kShapesPerRow) * 20 * kEmuPerPoint;
  return R"(<xdr:absoluteAnchor><xdr:pos x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) +
         R"("/><xdr:ext cx="317500" cy="190500"/><xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" +
         std::to_string(n + 2) + R"(" name="Shape )" + std::to_string(n + 1) +
         R"("/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>)" + kinds[n % 4] + "</xdr:sp><xdr:clientData/></xdr:absoluteAnchor>";
}

std::vector<std::uint8_t> BuildShapes(int shapes) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Plan");
  worksheet_write_string(sheet, 0, 0, "Shapes", nullptr);
  std::string anchors;
  for (int n = 0; n < shapes; ++n) anchors += Anchor(n);
  fixture.AddAnchors(1, anchors);
  return fixture.Build();
}

void BM_ShapeWalkIntoTheReceiver(benchmark::State& state) {
  const int shapes = static_cast<int>(state.range(0));
  Drive drive;
  if (!drive.Ready()) return state.SkipWithError("no temporary folder");
  drive.Put(BuildShapes(shapes));
  AddinDesktop desktop;
  if (!desktop.Start() || !desktop.Open(kBookPath))
    return state.SkipWithError("the add-in or the receiver did not start");
  const std::uint64_t callsBefore = plat::ExcelInvokeCount();
  for (auto _ : state) desktop.Import();
  state.counters["calls_per_shape"] =
      double(plat::ExcelInvokeCount() - callsBefore) / (double(shapes) * double(state.iterations()));
  state.counters["time_per_shape"] =
      benchmark::Counter(shapes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_mib"] = double(PeakKib()) / 1024.0;
}

BENCHMARK(BM_ShapeWalkIntoTheReceiver)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
