#pragma once
// One cell of a table: its geometry in points, text, alignment, font, fill and
// borders, with Excel's own enumeration values.
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/grd_borders.h"
#include "cad/model/table/grd_font.h"
#include "cad/model/table/grd_interior.h"
#include "cad/model/table/rare_text.h"
#include "cad/model/table/short_text.h"
#include "cad/model/table/text_block.h"

class CArchive;

// The first unit of every stored cell text.
inline constexpr char16_t kByteOrderMark = u'\uFEFF';

class CGrdCell {
 public:
  void SetLeft(double value) { left_ = value; }
  void SetTop(double value) { top_ = value; }
  void SetWidth(double value) { width_ = value; }
  void SetHeight(double value) { height_ = value; }
  void SetMergeWidth(double value) { mergeWidth_ = value; }
  void SetMergeHeight(double value) { mergeHeight_ = value; }
  // Only xlUpward and xlDownward are kept; anything else is xlHorizontal.
  void SetOrientation(std::int32_t orientation);
  void SetIndentLevel(std::int32_t level) { indentLevel_ = level; }
  void SetHorizontalAlignment(std::int32_t value) { horizontalAlignment_ = value; }
  void SetVerticalAlignment(std::int32_t value) { verticalAlignment_ = value; }
  void SetWrapText(std::int32_t value) { wrapText_ = value; }
  // Stores U+FEFF followed by the text; a null or empty text leaves no text.
  void SetText(const char16_t* text);
  void SetText(std::u16string_view text);
  void SetAddress(std::string_view text);
  void SetMergeArea(std::string_view text);
  void SetAuxText(std::string_view text) { rare_.assign(kAuxText, text); }
  void SetAuxText2(std::string_view text) { rare_.assign(kAuxText2, text); }
  // Frees the text and its runs once they are drawn: nothing after the text
  // pass reads them, and a large table holds every cell until it is written.
  void ReleaseText() {
    text_ = TextBlock();
    font_.runs.RemoveAll();
  }

  double GetLeft() const { return left_; }
  double GetTop() const { return top_; }
  double GetWidth() const { return width_; }
  double GetHeight() const { return height_; }
  double GetMergeWidth() const { return mergeWidth_; }
  double GetMergeHeight() const { return mergeHeight_; }
  std::int32_t GetOrientation() const { return orientation_; }
  std::int32_t GetIndentLevel() const { return indentLevel_; }
  std::int32_t GetHorizontalAlignment() const { return horizontalAlignment_; }
  std::int32_t GetVerticalAlignment() const { return verticalAlignment_; }
  std::int32_t GetWrapText() const { return wrapText_; }
  // The stored text, starting with U+FEFF; null when the cell has no text.
  const char16_t* GetText() const { return text_.c_str(); }
  // The text without its U+FEFF; empty when the cell has no text.
  std::u16string_view GetBareText() const;
  bool HasText() const { return !text_.empty(); }
  std::string GetAddress() const { return std::string(address_.view()); }
  std::string GetMergeArea() const { return std::string(MergeAreaView()); }
  std::string GetAuxText() const { return std::string(rare_.view(kAuxText)); }
  std::string GetAuxText2() const { return std::string(rare_.view(kAuxText2)); }

  CGrdBorders& GetBorders() { return borders_; }
  const CGrdBorders& GetBorders() const { return borders_; }
  CGrdFont& GetFont() { return font_; }
  const CGrdFont& GetFont() const { return font_; }
  CGrdInterior& GetInterior() { return interior_; }
  const CGrdInterior& GetInterior() const { return interior_; }

  // Inside a merged area: clears the inner edges, the diagonals of all but the
  // first cell and the text of all but the first cell.
  void ClearMergedInterior();
  // 0 no border at that Excel edge (or no such edge), 4 a double one, else 1.
  int GetBorderKind(int excelEdge) const;

  // Borders, font, interior, then the cell's own fields; the text is not archived.
  void Serialize(CArchive& ar);

  bool operator==(const CGrdCell&) const = default;

 private:
  // Which of the rare texts: the merge area only when it is not the
  // address, which names the cell itself outside a merged area.
  static constexpr std::size_t kMergeArea = 0;
  static constexpr std::size_t kAuxText = 1;
  static constexpr std::size_t kAuxText2 = 2;

  // Ordered so that no padding lies between members: a table holds every
  // cell at once, and a large one holds a hundred thousand.
  ShortText address_;
  // U+FEFF, the text; empty when the cell has no text.
  TextBlock text_;
  RareTexts<3> rare_;
  double height_ = 0;
  double width_ = 0;
  double mergeWidth_ = 0;
  double mergeHeight_ = 0;
  double left_ = 0;
  double top_ = 0;
  std::int32_t orientation_ = xlHorizontal;
  std::int32_t wrapText_ = 0;
  std::int32_t horizontalAlignment_ = xlLeft;
  std::int32_t indentLevel_ = 0;
  std::int32_t verticalAlignment_ = xlBottom;
  // How the merge area is held.
  enum class MergeForm : std::uint8_t { kEmpty, kAddress, kOwn };

  std::string_view MergeAreaView() const;

  CGrdBorders borders_;
  CGrdFont font_;
  CGrdInterior interior_;
  // Empty, the address (equal to it) or its own text (not empty, not the address).
  MergeForm mergeForm_ = MergeForm::kEmpty;
};
