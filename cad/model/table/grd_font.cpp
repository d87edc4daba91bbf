/*
 * Archives a cell font's seven fields in one fixed order. The name is written as text and is kept
 * again through FontName when it is loaded.
 */
#include "cad/model/table/grd_font.h"

#include "platform/archive/archive.h"

void CGrdFont::Store(CArchive& ar) const {
  ar << static_cast<LONG>(bold) << static_cast<LONG>(italic) << static_cast<LONG>(underline)
     << size << width << static_cast<LONG>(color) << std::string_view(name.str());
}

void CGrdFont::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LONG loadedBold = 0, loadedItalic = 0, loadedUnderline = 0, loadedColor = 0;
  double loadedSize = 0, loadedWidth = 0;
  std::string loadedName;
  ar >> loadedBold >> loadedItalic >> loadedUnderline >> loadedSize >> loadedWidth >>
      loadedColor >> loadedName;
  bold = loadedBold;
  italic = loadedItalic;
  underline = loadedUnderline;
  size = loadedSize;
  width = loadedWidth;
  color = loadedColor;
  // Assigning to FontName keeps one copy per distinct text, so cells loaded with the same name
  // share it.
  name = std::move(loadedName);
}
