// Listed text heights: FontSizes items "old:new[*width]" replace the font sizes
// of the cells, and cells that fit their text grow with them.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "cad/model/layout/layout_support.h"
#include "common/registry_reals.h"
#include "cad/model/table/gridora.h"
#include "cad/model/util/uti_func.h"

namespace {

constexpr char kItemSeparator = ':';
constexpr char kWidthSeparator = '*';

struct FontSizeItem {
  double oldSize;
  double newSize;
  double width;
};

struct CellFactors {
  double height;
  double width;
};

// The decimal number at the start of the text (after blanks), read in the C
// locale as every stored number; characters after it are ignored, and no
// number (or one out of range, or not finite) gives 0.
double LeadingNumber(const std::string& text) {
  const double value = ParseRegistryReal(text);
  return std::isfinite(value) ? value : 0.0;
}

// False for an item to skip: no ":" after its first character, or an old or
// new size that is not positive.
bool ParseItem(const std::string& item, double textWFactor, FontSizeItem& parsed) {
  const std::size_t colon = item.find(kItemSeparator);
  if (colon == std::string::npos || colon == 0) return false;
  const std::string rest = item.substr(colon + 1);
  const std::size_t star = rest.find(kWidthSeparator);
  const std::string heightText = rest.substr(0, star);
  const std::string widthText = star == std::string::npos ? std::string() : rest.substr(star + 1);
  parsed.oldSize = LeadingNumber(item.substr(0, colon));
  parsed.newSize = CUtiFunc::DistanceTextToMasterUnits(heightText);
  if (!CUtiFunc::IsGreater(parsed.oldSize, 0.0) || !CUtiFunc::IsGreater(parsed.newSize, 0.0))
    return false;
  parsed.width = widthText.empty() ? parsed.newSize * textWFactor
                                   : CUtiFunc::DistanceTextToMasterUnits(widthText);
  return true;
}

std::vector<FontSizeItem> ParseItems(const std::string& text, double textWFactor) {
  std::vector<FontSizeItem> items;
  for (const std::string& item : gridora::layout::SplitListText(text)) {
    FontSizeItem parsed{};
    if (ParseItem(item, textWFactor, parsed)) items.push_back(parsed);
  }
  return items;
}

// Sets the cell's font from the first item of its size, or scales it by the
// last item's ratios; returns how much the cell must grow with its text.
CellFactors ApplyItems(CGrdFont& font, const std::vector<FontSizeItem>& items, double ratio) {
  for (const FontSizeItem& item : items) {
    if (!CUtiFunc::IsEqual(item.oldSize, font.size)) continue;
    font.size = item.newSize;
    font.width = item.width;
    return {item.newSize / (item.oldSize * ratio), item.width / (item.oldSize * ratio)};
  }
  const FontSizeItem& last = items.back();
  const double heightRatio = last.newSize / last.oldSize;
  const double widthRatio = last.width / last.oldSize;
  font.size *= heightRatio;
  font.width *= widthRatio;
  return {heightRatio / ratio, widthRatio / ratio};
}

}  // namespace

void CGridora::ChangeFontHeights(const std::string& sizes) {
  if (rows.empty() || sizes.empty()) return;
  gridora::layout::RecordTracePoint("CGridora::ChangeFontHeights", __LINE__);
  GridoraSetup& options = gridora::layout::PassSetup(*this);
  const std::vector<FontSizeItem> items = ParseItems(sizes, options.textWFactor);
  if (items.empty()) return;
  const double ratio = options.fontHeightRatio;
  const double rowStart = items.back().newSize / items.back().oldSize / ratio;
  std::vector<double> columnFactors, rowFactors;
  double rowSum = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double rowFactor = rowStart;
    std::vector<CGrdCell>& cells = rows[i].cells;
    for (std::size_t j = 0; j < cells.size(); ++j) {
      const CellFactors factors = ApplyItems(cells[j].EditLook().Font(), items, ratio);
      if (CUtiFunc::IsGreater(factors.height, rowFactor)) rowFactor = factors.height;
      if (i == 0) {
        columnFactors.push_back(factors.width);
      } else if (j < columnFactors.size() && factors.width > columnFactors[j]) {
        columnFactors[j] = factors.width;
      }
    }
    rowFactors.push_back(rowFactor);
    rowSum += rowFactor;
  }
  // Only cells that fit their text follow the new text sizes.
  if (options.cellScaleOpt != kAutofitSizes) return;
  ScaleColumns(columnFactors);
  ScaleRows(rowFactors);
  setup.ScaleTextMargins(rowSum / static_cast<double>(rowFactors.size()));
}
