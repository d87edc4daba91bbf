#pragma once
// The folder for linked pictures as the Other page accepts it on OK.
#include <string>

// The text typed must be a path of fewer than 260 characters. Without a
// drawing folder (CurDrawingFolder), `folder` becomes the documents folder's
// "Gridora Pictures\" and nothing is created. Otherwise the folder, taken from
// the drawing folder when relative (the current directory is not changed),
// is created; a missing parent gives "Failed to create %s.". False after a
// message; `folder` then is unchanged and stays as typed on success, relative
// or not.
bool PreparePicturesFolder(std::string& folder);
