#pragma once
// The folder for linked pictures as the Other page accepts it on OK.
#include <string>

// The pictures' folder below the documents folder when none is chosen.
inline constexpr char kPicturesSubfolder[] = "Gridora Pictures\\";

// The text typed must be a path of fewer than 260 characters. With a drawing
// folder (CurDrawingFolder), a relative folder is taken from it (the current
// directory is not changed) and the folder's parent must exist, else
// "Failed to create %s." with the absolute path. False after a message.
// Nothing is created.
bool CheckPicturesFolder(const std::string& folder);
// The check, then: without a drawing folder `folder` becomes the documents
// folder's "Gridora Pictures\" and nothing is created; with one the folder is
// created (one level). `folder` otherwise stays as typed, relative or not.
bool PreparePicturesFolder(std::string& folder);
