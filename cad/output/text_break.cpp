// Measuring texts and breaking a cell text into the lines that fit its cell.
#include <string>
#include <vector>

#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/uti_func.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/text.h"

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kBreakBlank = u' ';

// The length a line may take in the cell.
double AvailableLength(const CGrdCell& cell, bool vertical) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  if (vertical) return cell.GetMergeHeight() - setup.topMargin;
  return cell.GetMergeWidth() - setup.leftMargin - cell.GetIndentLevel() * setup.indentStep;
}

// The text split at its line feeds. A text with more line feeds than the
// list holds keeps the rest in its last line, its line feeds made blanks, so
// that nothing of it is lost.
std::vector<std::u16string> SplitAtLineFeeds(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (static_cast<int>(lines.size()) < kMaxTextLines - 1) {
    const std::size_t feed = text.find(kLineFeed, start);
    if (feed == std::u16string_view::npos) break;
    lines.emplace_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  std::u16string rest(text.substr(start));
  for (char16_t& unit : rest)
    if (unit == kLineFeed) unit = kBreakBlank;
  lines.push_back(std::move(rest));
  return lines;
}

// Breaks one line too long for the cell at blanks, or between characters for
// a word longer than the cell. Blanks stay at the ends of the broken lines.
class LineBreaker {
 public:
  LineBreaker(const TextSizeParam& size, const TextParamWide& params, double available,
              std::vector<std::u16string>& out)
      : size_(size), params_(params), available_(available), out_(out) {}

  void Break(const std::u16string& line) {
    const std::size_t n = line.size();
    std::size_t d = 0, e = 0, f = 1;
    while (static_cast<int>(out_.size()) < kMaxBrokenLines) {
      if (f < n && (line[f] == kBreakBlank || (line[d] == kByteOrderMark && f == d + 1))) {
        ++f;
        continue;
      }
      if (Fits(line, d, f)) {
        if (f >= n) {
          Take(line, d, n);
          return;
        }
        if (line[f - 1] == kBreakBlank) e = f;
        ++f;
        continue;
      }
      if (f == d + 1) {
        Take(line, d, f);
        d = e = f;
      } else if (e != d) {
        Take(line, d, e);
        d = f = e;
      } else {
        --f;
        Take(line, d, f);
        d = e = f;
      }
      if (f >= n) return;
      ++f;
    }
  }

 private:
  bool Fits(const std::u16string& line, std::size_t from, std::size_t to) const {
    const double width = CZQUtiMStation::GetTextRange(
        std::u16string_view(line).substr(from, to - from), size_, params_);
    return !CUtiFunc::IsGreater(width, available_);
  }
  void Take(const std::u16string& line, std::size_t from, std::size_t to) {
    if (static_cast<int>(out_.size()) < kMaxBrokenLines) out_.push_back(line.substr(from, to - from));
  }

  const TextSizeParam& size_;
  const TextParamWide& params_;
  double available_;
  std::vector<std::u16string>& out_;
};

}  // namespace

double CZQUtiMStation::GetTextRange(std::u16string_view text, const TextSizeParam& size,
                                    const TextParamWide& params) {
  if (text.empty()) return 0;
  const std::u16string terminated(text);
  MSElement element;
  const DPoint3d origin{};
  if (mdlText_createWide(&element, nullptr, terminated.c_str(), &origin, nullptr, &size, &params,
                         nullptr) != SUCCESS)
    return 0;
  DPoint3d shape[5];
  if (mdlText_extractShape(shape, nullptr, &element, FALSE, WriterViewNumber()) != SUCCESS)
    return 0;
  return shape[1].x - shape[0].x;
}

int CZQUtiMStation::BreakCellText(std::vector<std::u16string>& lines, const TextSizeParam& size,
                                  const TextParamWide& params, const CGrdCell& cell,
                                  bool vertical) {
  lines.clear();
  const char16_t* text = cell.GetText();
  if (!text) return 0;
  std::vector<std::u16string> split = SplitAtLineFeeds(text);
  if (!cell.GetWrapText()) {
    lines = std::move(split);
    return static_cast<int>(lines.size());
  }
  const double available = AvailableLength(cell, vertical);
  LineBreaker breaker(size, params, available, lines);
  for (const std::u16string& line : split) {
    if (static_cast<int>(lines.size()) >= kMaxBrokenLines) break;
    if (!CUtiFunc::IsGreater(GetTextRange(line, size, params), available))
      lines.push_back(line);
    else
      breaker.Break(line);
  }
  return static_cast<int>(lines.size());
}
