// Cell texts under a mix of number formats, as reading `Text` of every cell of
// a sheet does: each code read once (a cell format's cached reader) or read
// again for every value; and 2,000 cells under a code of 1,000,000
// characters, past the spreadsheet's 255 (shown as General).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/excel/number_format.h"

namespace {

constexpr std::array<const char*, 10> kCodes = {
    "General",
    "0.00",
    "#,##0",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "m/d/yyyy",
    "[h]:mm:ss",
    "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
    "[Red][<0]0.0;[Blue]0.00",
};

// Values of every size, half of them with a fraction, some negative.
std::vector<double> Values(std::size_t count) {
  std::vector<double> values(count);
  std::uint32_t state = 12345;
  for (double& value : values) {
    state = state * 1664525u + 1013904223u;
    const double unit = static_cast<double>(state >> 8) / (1u << 24);
    value = (state % 3 == 0 ? -1 : 1) * unit * (state % 2 == 0 ? 50000 : 1e7);
  }
  return values;
}

void SetPerValue(benchmark::State& state, std::size_t count) {
  state.counters["per_value"] = benchmark::Counter(static_cast<double>(count),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void RenderWithCachedFormats(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<double> values = Values(count);
  std::vector<plat::xl::NumberFormat> formats;
  for (const char* code : kCodes) formats.emplace_back(code);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(formats[i % formats.size()].Format(values[i]));
    }
  }
  SetPerValue(state, count);
}
BENCHMARK(RenderWithCachedFormats)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void RenderReadingTheCodeEachTime(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<double> values = Values(count);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(plat::xl::FormatNumber(values[i], kCodes[i % kCodes.size()]));
    }
  }
  SetPerValue(state, count);
}
BENCHMARK(RenderReadingTheCodeEachTime)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void RenderUnderACodeTooLong(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<double> values = Values(count);
  const std::string code = "0\"" + std::string(1000000 - 3, 'x') + "\"";
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(plat::xl::FormatNumber(values[i], code));
  }
  SetPerValue(state, count);
}
BENCHMARK(RenderUnderACodeTooLong)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
