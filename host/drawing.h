#pragma once
// The drawing the host works on: opening, making, saving and drawing it as a
// picture. Paths are host paths; failures throw HostError naming them.
#include <string>

namespace gridora::host {

void NewDrawing(const std::string& hostPath);
void OpenDrawing(const std::string& hostPath);
// Opens the drawing when it exists, else starts a new one of that name.
void OpenOrNewDrawing(const std::string& hostPath);
void SaveDrawingAs(const std::string& hostPath);
// Makes a level of the active model, as the user does in the level manager.
void MakeLevel(const std::string& name);
// Writes the active model's picture to a file (host path).
void WriteSvg(const std::string& hostPath);
// Saves the drawing and writes its picture as one: both are written whole
// beside their targets first and put in place together (the ending signals
// held for those two renames), so a failure or an interrupt leaves both as
// they were or both new.
void SaveDrawingAndPicture(const std::string& drawingPath, const std::string& picturePath);

}  // namespace gridora::host
