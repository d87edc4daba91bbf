/*
 * Stores a cell compactly and archives it. A merge size is held apart in rare_ only when its bits
 * differ from the cell's own size. How the merge area is held is tagged in the address's spare
 * byte, so an empty merge area or one equal to the address costs no text. Store and Load keep one
 * field order. Load writes the look through a LookEdit, which becomes the cell's shared look when
 * Load returns.
 */
#include "cad/model/table/grd_cell.h"

#include <bit>
#include <cstdint>

#include "platform/archive/archive.h"

namespace {

// The same number to the bit: a merge size held apart only when it differs.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

// For example, with width 20 and no held merge width, SetWidth(30) holds 20 as the merge width. A
// later SetWidth(20) finds the held 20 equal to the new width and drops it.
void CGrdCell::SetWidth(double value) {
  // A merge width that followed the width keeps its value.
  if (!rare_.MergeSize(kMergeWidth) && !SameBits(value, width_)) rare_.SetMergeSize(kMergeWidth, width_);
  width_ = value;
  SetMergeWidth(GetMergeWidth());
}

void CGrdCell::SetHeight(double value) {
  if (!rare_.MergeSize(kMergeHeight) && !SameBits(value, height_)) rare_.SetMergeSize(kMergeHeight, height_);
  height_ = value;
  SetMergeHeight(GetMergeHeight());
}

// Compares bits, so 0.0 and -0.0 count as different, and any one NaN matches itself.
void CGrdCell::SetMergeSize(std::size_t which, double own, double value) {
  if (SameBits(value, own)) rare_.DropMergeSize(which);
  else rare_.SetMergeSize(which, value);
}

// The own sizes are set first because SetMergeWidth and SetMergeHeight compare against width_ and
// height_; in the other order they would compare against the old sizes.
void CGrdCell::SetGeometry(double left, double top, double width, double height, double mergeWidth,
                           double mergeHeight) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  SetMergeWidth(mergeWidth);
  SetMergeHeight(mergeHeight);
}

// In the kAddress form the merge area is read through the address, so assigning the address alone
// would silently change the merge area too.
void CGrdCell::SetAddress(std::string_view text) {
  if (GetMergeForm() == MergeForm::kEmpty) {
    address_.assign(text);
    return;
  }
  // The merge area keeps its text, and is held as the address again only
  // when it equals the new one.
  const std::string mergeArea(MergeAreaView());
  address_.assign(text);
  SetMergeArea(mergeArea);
}

// For example, with address "A1", "A1" is held as kAddress with an empty rare text, "A1:B2" is
// held as kOwn, and "" is held as kEmpty.
void CGrdCell::SetMergeArea(std::string_view text) {
  if (text.empty()) {
    SetMergeForm(MergeForm::kEmpty);
  } else if (text == address_.view()) {
    SetMergeForm(MergeForm::kAddress);
    text = {};
  } else {
    SetMergeForm(MergeForm::kOwn);
  }
  rare_.AssignText(kMergeArea, text);
}

// The view points into address_ or rare_ and lasts only until either changes.
std::string_view CGrdCell::MergeAreaView() const {
  switch (GetMergeForm()) {
    case MergeForm::kAddress: return address_.view();
    case MergeForm::kOwn: return rare_.Text(kMergeArea);
    case MergeForm::kEmpty: break;
  }
  return {};
}

void CGrdCell::SetText(const char16_t* text) {
  SetText(text == nullptr ? std::u16string_view() : std::u16string_view(text));
}

void CGrdCell::SetText(std::u16string_view text) {
  // As for a terminated text: it ends at its first zero unit.
  text = text.substr(0, text.find(u'\0'));
  // A text that is empty, or that starts with a zero unit, stores nothing, so HasText is false
  // afterwards.
  if (text.empty()) text_.Assign({}, {});
  else text_.Assign(std::u16string_view(&kByteOrderMark, 1), text);
}

std::u16string_view CGrdCell::GetBareText() const {
  if (text_.empty()) return {};
  // Skips the leading U+FEFF that SetText puts first.
  return text_.view().substr(1);
}

bool CGrdCell::operator==(const CGrdCell& other) const {
  // The merge area and merge sizes are compared through their readers, so cells holding them in
  // different forms but with equal values are equal.
  return look_ == other.look_ && address_ == other.address_ && text_ == other.text_ &&
         MergeAreaView() == other.MergeAreaView() && rare_.SameTextsAndRuns(other.rare_) &&
         height_ == other.height_ && width_ == other.width_ && left_ == other.left_ &&
         top_ == other.top_ && GetMergeWidth() == other.GetMergeWidth() &&
         GetMergeHeight() == other.GetMergeHeight();
}

void CGrdCell::Serialize(CArchive& ar) {
  if (ar.IsStoring()) Store(ar);
  else Load(ar);
}

// The field order must match Load's exactly, including the six doubles: height, width, merge
// width, merge height, left, top.
void CGrdCell::Store(CArchive& ar) const {
  const CellLook& look = *look_;
  look.borders.Store(ar);
  look.font.Store(ar);
  look.interior.Store(ar);
  ar << address_.view() << MergeAreaView() << static_cast<LONG>(look.orientation)
     << rare_.Text(kAuxText) << rare_.Text(kAuxText2) << static_cast<LONG>(look.wrapText);
  ar << height_ << width_ << GetMergeWidth() << GetMergeHeight() << left_ << top_;
  ar << static_cast<LONG>(look.horizontalAlignment) << static_cast<LONG>(look.indentLevel)
     << static_cast<LONG>(look.verticalAlignment);
}

void CGrdCell::Load(CArchive& ar) {
  LookEdit edit(*this);
  CellLook& look = *edit;
  look.borders.Serialize(ar);
  look.font.Serialize(ar);
  look.interior.Serialize(ar);
  LONG orientation = 0, wrap = 0, horizontal = 0, indent = 0, vertical = 0;
  std::string address, mergeArea, auxText, auxText2;
  ar >> address >> mergeArea >> orientation >> auxText >> auxText2 >> wrap;
  // The address goes in before SetMergeArea, so a merge area equal to the address is recognised
  // and held as kAddress.
  address_.assign(address);
  SetMergeArea(mergeArea);
  SetAuxText(auxText);
  SetAuxText2(auxText2);
  double height = 0, width = 0, mergeWidth = 0, mergeHeight = 0, left = 0, top = 0;
  ar >> height >> width >> mergeWidth >> mergeHeight >> left >> top;
  // SetGeometry takes left and top first, unlike the archive's order.
  SetGeometry(left, top, width, height, mergeWidth, mergeHeight);
  ar >> horizontal >> indent >> vertical;
  look.orientation = orientation;
  look.wrapText = wrap;
  look.horizontalAlignment = horizontal;
  look.indentLevel = indent;
  look.verticalAlignment = vertical;
}
