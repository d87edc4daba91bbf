#pragma once
// One cell of a table: its geometry in points, text, address, and its look
// (borders, font, fill, alignment), with Excel's own enumeration values. The
// look is held shared with every cell that looks the same: it is read in
// place and changed through an edit (EditLook), which leaves the cell with
// the shared copy of its new look when it ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/model/runs/char_multi_font.h"
#include "cad/model/table/cell_look.h"
#include "cad/model/table/rare_fields.h"
#include "cad/model/table/shared_look.h"
#include "cad/model/table/short_text.h"
#include "cad/model/table/text_block.h"

class CArchive;

// The first unit of every stored cell text.
inline constexpr char16_t kByteOrderMark = u'\uFEFF';

class CGrdCell {
 public:
  // A change to a cell's look: a copy of it to change, which becomes the
  // cell's look when the edit ends (shared with any cell that looks the same).
  // The cell shows its old look until then, and must outlive the edit, as
  // must `likely`: a cell that probably ends up looking the same (null for
  // none), whose look is then taken without a search.
  class LookEdit {
   public:
    explicit LookEdit(CGrdCell& cell, const CGrdCell* likely = nullptr)
        : cell_(cell), likely_(likely), look_(*cell.look_) {}
    ~LookEdit() { cell_.look_.Assign(look_, likely_ ? &likely_->look_ : nullptr); }
    LookEdit(const LookEdit&) = delete;
    LookEdit& operator=(const LookEdit&) = delete;

    CellLook& operator*() { return look_; }
    CellLook* operator->() { return &look_; }
    CGrdBorders& Borders() { return look_.borders; }
    CGrdFont& Font() { return look_.font; }
    CGrdInterior& Interior() { return look_.interior; }

   private:
    CGrdCell& cell_;
    const CGrdCell* likely_;
    CellLook look_;
  };

  LookEdit EditLook(const CGrdCell* likely = nullptr) { return LookEdit(*this, likely); }

  void SetLeft(double value) { left_ = value; }
  void SetTop(double value) { top_ = value; }
  // A merge width (height) that was the cell's own stays what it was.
  void SetWidth(double value);
  void SetHeight(double value);
  void SetMergeWidth(double value) { SetMergeSize(kMergeWidth, width_, value); }
  void SetMergeHeight(double value) { SetMergeSize(kMergeHeight, height_, value); }
  // The six at once, as a record brings them.
  void SetGeometry(double left, double top, double width, double height, double mergeWidth,
                   double mergeHeight);
  // Only xlUpward and xlDownward are kept; anything else is xlHorizontal.
  void SetOrientation(std::int32_t orientation) { EditLook()->SetOrientation(orientation); }
  void SetIndentLevel(std::int32_t level) { EditLook()->indentLevel = level; }
  void SetHorizontalAlignment(std::int32_t value) { EditLook()->horizontalAlignment = value; }
  void SetVerticalAlignment(std::int32_t value) { EditLook()->verticalAlignment = value; }
  void SetWrapText(std::int32_t value) { EditLook()->wrapText = value; }
  // Stores U+FEFF followed by the text; a null or empty text leaves no text.
  void SetText(const char16_t* text);
  void SetText(std::u16string_view text);
  void SetAddress(std::string_view text);
  void SetMergeArea(std::string_view text);
  void SetAuxText(std::string_view text) { rare_.AssignText(kAuxText, text); }
  void SetAuxText2(std::string_view text) { rare_.AssignText(kAuxText2, text); }
  // The runs of a text formatted unevenly; not archived.
  CCharMultiFont& EditRuns() { return rare_.EditRuns(); }
  void SetRuns(CCharMultiFont&& runs) { rare_.SetRuns(std::move(runs)); }
  // Frees the text and its runs once they are drawn: nothing after the text
  // pass reads them, and a large table holds every cell until it is written.
  void ReleaseText() {
    text_ = TextBlock();
    rare_.ReleaseRuns();
  }

  double GetLeft() const { return left_; }
  double GetTop() const { return top_; }
  double GetWidth() const { return width_; }
  double GetHeight() const { return height_; }
  double GetMergeWidth() const { return MergeSize(kMergeWidth, width_); }
  double GetMergeHeight() const { return MergeSize(kMergeHeight, height_); }
  std::int32_t GetOrientation() const { return look_->orientation; }
  std::int32_t GetIndentLevel() const { return look_->indentLevel; }
  std::int32_t GetHorizontalAlignment() const { return look_->horizontalAlignment; }
  std::int32_t GetVerticalAlignment() const { return look_->verticalAlignment; }
  std::int32_t GetWrapText() const { return look_->wrapText; }
  // The stored text, starting with U+FEFF; null when the cell has no text.
  const char16_t* GetText() const { return text_.c_str(); }
  // The text without its U+FEFF; empty when the cell has no text.
  std::u16string_view GetBareText() const;
  bool HasText() const { return !text_.empty(); }
  std::string GetAddress() const { return std::string(address_.view()); }
  std::string GetMergeArea() const { return std::string(MergeAreaView()); }
  std::string GetAuxText() const { return std::string(rare_.Text(kAuxText)); }
  std::string GetAuxText2() const { return std::string(rare_.Text(kAuxText2)); }

  const CellLook& GetLook() const { return *look_; }
  const CGrdBorders& GetBorders() const { return look_->borders; }
  const CGrdFont& GetFont() const { return look_->font; }
  const CGrdInterior& GetInterior() const { return look_->interior; }
  const CCharMultiFont& GetRuns() const { return rare_.Runs(); }
  // Whether the two cells hold one shared copy of their look.
  bool SharesLookWith(const CGrdCell& other) const { return look_.SameCopy(other.look_); }

  // Inside a merged area: clears the inner edges, the diagonals of all but the
  // first cell and the text of all but the first cell.
  void ClearMergedInterior();
  // 0 no border at that Excel edge (or no such edge), 4 a double one, else 1.
  int GetBorderKind(int excelEdge) const;

  // Borders, font, interior, then the cell's own fields; the text is not archived.
  void Serialize(CArchive& ar);

  // Every field read above, by value.
  bool operator==(const CGrdCell& other) const;

 private:
  // Which of the rare texts: the merge area only when it is not the
  // address, which names the cell itself outside a merged area.
  static constexpr std::size_t kMergeArea = 0;
  static constexpr std::size_t kAuxText = 1;
  static constexpr std::size_t kAuxText2 = 2;
  // Which of the merge sizes.
  static constexpr std::size_t kMergeWidth = 0;
  static constexpr std::size_t kMergeHeight = 1;

  // How the merge area is held.
  enum class MergeForm : std::uint8_t { kEmpty, kAddress, kOwn };

  std::string_view MergeAreaView() const;
  // Empty, the address (equal to it) or its own text (not empty, not the
  // address): kept in the address's spare byte.
  MergeForm GetMergeForm() const { return static_cast<MergeForm>(address_.spare()); }
  void SetMergeForm(MergeForm form) { address_.set_spare(static_cast<std::uint8_t>(form)); }
  // A merge size is the cell's own size unless the cell holds another.
  double MergeSize(std::size_t which, double own) const {
    const double* held = rare_.MergeSize(which);
    return held ? *held : own;
  }
  void SetMergeSize(std::size_t which, double own, double value);
  void Store(CArchive& ar) const;
  void Load(CArchive& ar);

  // Ordered so that no padding lies between members: a table holds every
  // cell at once, and a large one holds a million.
  SharedLook look_;
  // The address, and how the merge area is held.
  ShortText address_;
  // U+FEFF, the text; empty when the cell has no text.
  TextBlock text_;
  RareCellFields rare_;
  double height_ = 0;
  double width_ = 0;
  double left_ = 0;
  double top_ = 0;
};
