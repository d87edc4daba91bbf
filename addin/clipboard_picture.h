#pragma once
// The image a shape's Copy put on the clipboard, written to a file.
#include <string>

// Writes the first JPEG ("JFIF"), PNG or GIF format on the clipboard that
// can be fetched to `basePath` plus its extension (".jpg", ".png", ".gif")
// and returns that path; empty when none could be fetched, when the data is
// empty, or when the file could not be written (then its box is shown and no
// partial file stays). A format offered but not rendered costs a wait of a
// second before the next is tried. A clipboard that cannot be read shows
// "Failed to read the picture data.".
std::string SaveClipboardPicture(const std::string& basePath);
