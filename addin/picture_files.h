#pragma once
// Where the add-in writes the image files of pictures and charts, and under
// which names; the CAD library attaches these files as rasters.
#include <cstddef>
#include <string>

// The longest image path the shape record carries (its field less the
// terminating zero), and the longest extension a picture file gets.
inline constexpr std::size_t kMaxPicturePath = 259;
inline constexpr std::size_t kPictureExtensionLength = 4;

// The pictures folder, absolute when the drawing's folder is known, with a
// trailing backslash; created when missing. The documents folder's
// "Gridora Pictures\" unless the CAD library named the drawing's folder
// (CurDrawingFolder) and PicturesFolder names a folder that can be made (a
// relative one is below the drawing's folder).
std::string GetPicturesFolder();

// The full path of a shape's image file in the pictures folder: the
// workbook's name (or, for a workbook never saved, the local time as twelve
// digits) and the shape's name. For pictures, and charts on Excel 12 and
// later, "Picture" becomes "pic" and the extension is left to the clipboard
// format; a chart on an older Excel gets ".bmp". Characters a file name may
// not hold become "_"; a name that would pass the record's path field is
// shortened. Empty for a shape without a name, or when the folder leaves no
// room for a name.
std::string MakePictureFileName(const std::string& shapeName, const std::string& bookPath,
                                const std::string& bookName, long shapeType, int excelVersion);
