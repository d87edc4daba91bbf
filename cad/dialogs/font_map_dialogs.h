#pragma once
// What the two font map dialogs share: their common controls, the
// "*Not Found*" marker, the list read back into a map, the width factor as
// stored, the automatically loaded file and the font map file dialogs.
#include <string>

#include "cad/model/fontmap/excel_font_map.h"
#include "platform/dialogs/list_ctrl.h"

namespace fontmap_dialogs {

// Controls both dialogs have.
inline constexpr int kMapListId = 244;
inline constexpr int kShowFontMapId = 250;
inline constexpr int kUseSameFontId = 251;
inline constexpr int kAutoLoadId = 2003;
inline constexpr int kWidthFactorId = 2005;
inline constexpr int kAutoLoadPathId = 2008;

inline constexpr char kNotFoundMarker[] = "*Not Found*";
inline constexpr char kTitle[] = "Font Map";
inline constexpr char kCannotFindFormat[] = "Cannot find %s.";
inline constexpr char kInvalidTextStyle[] = "Invalid text style.";

// The list's three columns; the last one `lastWidth` wide. Full-row select
// and grid lines.
void AddMapColumns(CListCtrl& list, int lastWidth);
// A display name without a leading marker (when it is longer than the marker
// and starts with it, letter case ignored).
std::string WithoutMarker(const std::string& display);
// One entry per row: Excel font, style and the display name without marker.
ExcelFontMapArray ReadMapList(const CListCtrl& list);
// The width factor text as TextWFactor keeps it: "0.9" for a text that is no
// finite number or whose value is below 1e-6.
std::string StoredWidthFactor(const std::string& text);
// The value of VELMORA_ZQ_GFM; empty when it is not defined.
std::string AutoLoadPath();
// "Font Map - <file name>".
std::string TitleWithFile(const std::string& path);
// Shows "Cannot find %s." with `name`.
void ShowCannotFind(HWND owner, const std::string& name, const char* caption, UINT icon);
// The font map file dialog (open or save) starting in FontMapDlgInitFolder;
// after OK the chosen file's folder is remembered there. False when cancelled.
bool ChooseFontMapFile(bool open, CWnd* owner, std::string& path);
// Writes `map` with the width factor text to a file the user chooses; nothing
// for an empty map.
void SaveMapToChosenFile(ExcelFontMapArray map, const std::string& widthFactorText, CWnd* owner);

}  // namespace fontmap_dialogs
