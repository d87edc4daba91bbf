// bench-links: gridora_platform
// Placing a table built of kept components, as the CAD library places an
// imported range: a cell of 100,000 or 1,000,000 table cells (four parts
// each: two border lines, a filled shape, a text) appended by element, then
// transformed to its place and added to the model.
//
// place_peak_mib: how far the peak resident size rose above what was
// resident before the transform (the descriptor built), over the transform,
// the add and the descriptor's release: the records rewritten and held while
// the model takes them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include "bench/peak_memory.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/text.h"
#include "platform/cad/transform.h"
#include "platform/core/machine.h"

namespace {

using gridora::bench::ResetPeak;
using gridora::bench::StatusKib;

bool AppendCell(MSElementDescr* table, int row, int column) {
  const double x = column * 20.0, y = row * -5.0;
  const DPoint3d top[2] = {{x, y, 0}, {x + 20, y, 0}}, left[2] = {{x, y, 0}, {x, y - 5, 0}};
  const DPoint3d box[4] = {{x, y, 0}, {x + 20, y, 0}, {x + 20, y - 5, 0}, {x, y - 5, 0}};
  const DPoint3d origin{x + 1, y - 4, 0};
  const TextSizeParam size{TXT_BY_TILE_SIZE, {2, 3}};
  const TextParamWide params;
  const std::u16string text = u"R" + std::u16string(1, char16_t(u'0' + row % 10)) + u"C12345";
  MSElement part;
  return mdlLine_create(&part, nullptr, top) == SUCCESS && mdlElmdscr_appendElement(table, &part) == SUCCESS &&
         mdlLine_create(&part, nullptr, left) == SUCCESS && mdlElmdscr_appendElement(table, &part) == SUCCESS &&
         mdlShape_create(&part, nullptr, box, 4, FILL_SOLID) == SUCCESS &&
         mdlElmdscr_appendElement(table, &part) == SUCCESS &&
         mdlText_createWide(&part, nullptr, text.c_str(), &origin, nullptr, &size, &params, nullptr) == SUCCESS &&
         mdlElmdscr_appendElement(table, &part) == SUCCESS;
}

MSElementDescrPtr BuildTable(int cells) {
  MSElement header;
  MSElementDescr* table = nullptr;
  if (mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE) != SUCCESS ||
      mdlElmdscr_new(&table, nullptr, &header) != SUCCESS)
    return nullptr;
  MSElementDescrPtr owned(table);
  constexpr int kColumns = 100;
  for (int i = 0; i < cells; ++i)
    if (!AppendCell(table, i / kColumns, i % kColumns)) return nullptr;
  return owned;
}

void BM_PlaceKeptTable(benchmark::State& state) {
  plat::MachineOptions options;
  options.persistentRegistry = false;
  plat::ResetMachine(options);
  Transform place;
  mdlTMatrix_getIdentity(&place);
  mdlTMatrix_scale(&place, &place, 0.5, 0.5, 1);
  const DPoint3d origin{1000, 2000, 0};
  mdlTMatrix_setTranslation(&place, &origin);
  double peakMib = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plat::cad::NewDesignFile("C:\\Drawings\\bench.dgn");
    MSElementDescrPtr table = BuildTable(static_cast<int>(state.range(0)));
    if (!table) {
      state.SkipWithError("cannot build the table");
      return;
    }
    malloc_trim(0);
    ResetPeak();
    const long before = StatusKib("VmRSS");
    state.ResumeTiming();
    mdlElmdscr_transform(table.get(), &place);
    if (mdlElmdscr_add(table.get()) == 0) state.SkipWithError("the add failed");
    table.reset();
    state.PauseTiming();
    peakMib = std::max(peakMib, static_cast<double>(StatusKib("VmHWM") - before) / 1024);
    state.ResumeTiming();
  }
  state.counters["place_peak_mib"] = peakMib;
}

BENCHMARK(BM_PlaceKeptTable)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
