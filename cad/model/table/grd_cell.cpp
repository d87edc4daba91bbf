#include "cad/model/table/grd_cell.h"

#include "platform/archive/archive.h"

void CGrdCell::SetOrientation(std::int32_t orientation) {
  const bool vertical = orientation >= xlUpward && orientation <= xlDownward;
  orientation_ = vertical ? orientation : xlHorizontal;
}

void CGrdCell::SetText(const char16_t* text) {
  SetText(text == nullptr ? std::u16string_view() : std::u16string_view(text));
}

void CGrdCell::SetText(std::u16string_view text) {
  text_.clear();
  // As for a terminated text: it ends at its first zero unit.
  text = text.substr(0, text.find(u'\0'));
  if (text.empty()) return;
  text_.reserve(text.size() + 1);
  text_.push_back(kByteOrderMark);
  text_.append(text);
}

std::u16string_view CGrdCell::GetBareText() const {
  if (text_.empty()) return {};
  return std::u16string_view(text_).substr(1);
}

void CGrdCell::Serialize(CArchive& ar) {
  borders_.Serialize(ar);
  font_.Serialize(ar);
  interior_.Serialize(ar);
  if (ar.IsStoring()) {
    ar << std::string_view(address_) << std::string_view(mergeArea_)
       << static_cast<LONG>(orientation_) << auxText_.view() << auxText2_.view()
       << static_cast<LONG>(wrapText_);
    ar << height_ << width_ << mergeWidth_ << mergeHeight_ << left_ << top_;
    ar << static_cast<LONG>(horizontalAlignment_) << static_cast<LONG>(indentLevel_)
       << static_cast<LONG>(verticalAlignment_);
    return;
  }
  LONG orientation = 0, wrap = 0, horizontal = 0, indent = 0, vertical = 0;
  std::string auxText, auxText2;
  ar >> address_ >> mergeArea_ >> orientation >> auxText >> auxText2 >> wrap;
  auxText_.assign(auxText);
  auxText2_.assign(auxText2);
  ar >> height_ >> width_ >> mergeWidth_ >> mergeHeight_ >> left_ >> top_;
  ar >> horizontal >> indent >> vertical;
  orientation_ = orientation;
  wrapText_ = wrap;
  horizontalAlignment_ = horizontal;
  indentLevel_ = indent;
  verticalAlignment_ = vertical;
}
