#include "cad/model/table/grd_cell.h"

#include "platform/archive/archive.h"

void CGrdCell::SetOrientation(std::int32_t orientation) {
  const bool vertical = orientation >= xlUpward && orientation <= xlDownward;
  orientation_ = vertical ? orientation : xlHorizontal;
}

void CGrdCell::SetAddress(std::string_view text) {
  if (mergeForm_ == MergeForm::kEmpty) {
    address_.assign(text);
    return;
  }
  // The merge area keeps its text, and is held as the address again only
  // when it equals the new one.
  const std::string mergeArea(MergeAreaView());
  address_.assign(text);
  SetMergeArea(mergeArea);
}

void CGrdCell::SetMergeArea(std::string_view text) {
  if (text.empty()) {
    mergeForm_ = MergeForm::kEmpty;
  } else if (text == address_.view()) {
    mergeForm_ = MergeForm::kAddress;
    text = {};
  } else {
    mergeForm_ = MergeForm::kOwn;
  }
  rare_.assign(kMergeArea, text);
}

std::string_view CGrdCell::MergeAreaView() const {
  switch (mergeForm_) {
    case MergeForm::kAddress: return address_.view();
    case MergeForm::kOwn: return rare_.view(kMergeArea);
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
  if (text.empty()) text_.Assign({}, {});
  else text_.Assign(std::u16string_view(&kByteOrderMark, 1), text);
}

std::u16string_view CGrdCell::GetBareText() const {
  if (text_.empty()) return {};
  return text_.view().substr(1);
}

void CGrdCell::Serialize(CArchive& ar) {
  borders_.Serialize(ar);
  font_.Serialize(ar);
  interior_.Serialize(ar);
  if (ar.IsStoring()) {
    ar << address_.view() << MergeAreaView()
       << static_cast<LONG>(orientation_) << rare_.view(kAuxText) << rare_.view(kAuxText2)
       << static_cast<LONG>(wrapText_);
    ar << height_ << width_ << mergeWidth_ << mergeHeight_ << left_ << top_;
    ar << static_cast<LONG>(horizontalAlignment_) << static_cast<LONG>(indentLevel_)
       << static_cast<LONG>(verticalAlignment_);
    return;
  }
  LONG orientation = 0, wrap = 0, horizontal = 0, indent = 0, vertical = 0;
  std::string address, mergeArea, auxText, auxText2;
  ar >> address >> mergeArea >> orientation >> auxText >> auxText2 >> wrap;
  address_.assign(address);
  SetMergeArea(mergeArea);
  SetAuxText(auxText);
  SetAuxText2(auxText2);
  ar >> height_ >> width_ >> mergeWidth_ >> mergeHeight_ >> left_ >> top_;
  ar >> horizontal >> indent >> vertical;
  orientation_ = orientation;
  wrapText_ = wrap;
  horizontalAlignment_ = horizontal;
  indentLevel_ = indent;
  verticalAlignment_ = vertical;
}
