// fuzz-links: qnlGridora_static
// Run lists and cell texts come from another process: building runs from any
// of them must never crash or read outside the text, and every run must hold a
// terminated slice of the text no longer than the run buffer allows.
//
// Input: the run list, a zero byte, then the cell text as UTF-16LE units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cad/model/runs/char_multi_font.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"

namespace {

using gridora::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view runList = input.substr(0, split);
  std::u16string text;
  if (split != std::string_view::npos) {
    for (std::size_t i = split + 1; i + 1 < size; i += 2)
      text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  CCharMultiFont font;
  const int result = font.BuildRuns(runList, text);
  Check(result == 0 || result == 1);
  const std::u16string_view whole = std::u16string_view(text).substr(0, text.find(u'\0'));
  std::int64_t previousEnd = -1;
  for (int i = 0; i < font.GetSize(); ++i) {
    const CCharFont& run = font[i];
    const std::u16string_view slice = run.GetText();
    Check(slice.size() <= kMaxRunTextUnits && slice.find(u'\0') == std::u16string_view::npos);
    if (run.endIndex == -1) continue;  // a fraction run: a piece of the text's words
    Check(slice.size() <= kMaxRunListUnits);
    Check(run.endIndex > previousEnd);
    previousEnd = run.endIndex;
    Check(slice.empty() || whole.find(slice) != std::u16string_view::npos);
  }
  return 0;
}
