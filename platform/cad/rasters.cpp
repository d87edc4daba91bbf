/*
 * Implements the host's raster calls over one process-wide RasterStore, which the design-file
 * chunk and SVG overlay code also read and replace. Attaching resolves the name to a Windows path,
 * checks that it maps to an existing regular host file, takes the next handle and records the
 * pixel size. The Get and Set calls copy whole structures in and out of the stored state by
 * handle. A container is a copy of the handles at the time of the call, and an iterator points
 * into its container, so the container must outlive its iterators.
 */
#include "platform/cad/rasters.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/image_size.h"
#include "platform/cad/raster_state.h"
#include "platform/core/machine.h"
#include "platform/win/drives.h"
#include "platform/win/paths.h"

// The handles in map (handle) order as they were when the container was made; later attaches or
// closes leave it unchanged.
struct RasterContainer {
  std::vector<RasterHandle> handles;
};

// next is the index of the handle getNext returns next; the container is not owned here.
struct RasterIterator {
  const RasterContainer* container = nullptr;
  std::size_t next = 0;
};

namespace plat::cad::detail {

// A function-local static, so the store exists on first use whichever static initialiser reaches
// it first.
RasterStore& Rasters() {
  static RasterStore store;
  return store;
}

// Only the map is cleared; nextHandle keeps counting, so handles from before stay out of use.
void ForgetRasters() { Rasters().rasters.clear(); }

}  // namespace plat::cad::detail

namespace {

using plat::cad::RasterState;
using plat::cad::detail::Rasters;

// A machine reset replaces the whole store, so unlike ForgetRasters it also starts handles again
// at 1.
const int rastersRegistered = [] {
  plat::RegisterResetHook(
      [](const plat::MachineOptions&) { Rasters() = plat::cad::detail::RasterStore{}; });
  return 0;
}();

// A file name as the host resolves it: relative names against the folder of
// the active design file, a leading backslash against its drive. Empty when
// the result would be too long.
std::string FullWindowsPath(const std::string& name) {
  // Names with a root of at least two characters are only canonicalised; anything else is combined
  // with the active design file's folder.
  if (plat::WindowsRootLength(name) >= 2) return plat::CanonicalWindowsPath(name);
  std::string folder = plat::cad::ActiveDesignFilePath();
  PathRemoveFileSpec(folder.data());  // writes a terminator where the name began
  // PathRemoveFileSpec leaves the string's length as it was; without this the removed name would
  // stay after the terminator.
  folder.resize(std::strlen(folder.c_str()));
  char combined[MAX_PATH];
  // PathCombine fails when the result does not fit MAX_PATH; the empty result makes
  // mdlRaster_fileOpen answer ERROR.
  if (PathCombine(combined, folder.c_str(), name.c_str()) == nullptr) return {};
  return plat::CanonicalWindowsPath(combined);
}

// Only null or the active model is accepted; attaching to any other model fails.
bool ActiveModel(DgnModelRefP model) {
  return model == nullptr || model == mdlModelRef_getActive();
}

RasterState* FindRaster(RasterHandle raster) {
  auto& rasters = Rasters().rasters;
  auto it = rasters.find(raster);
  return it == rasters.end() ? nullptr : &it->second;
}

}  // namespace

// The handle is taken only after every check passes, so a failed open uses up no number.
int mdlRaster_fileOpen(RasterHandle* raster, const char* fileName, DgnModelRefP model,
                       int /*displayOption*/, int /*accessOption*/) {
  if (raster == nullptr || fileName == nullptr || *fileName == '\0' || !ActiveModel(model))
    return ERROR;
  const std::string fullPath = FullWindowsPath(fileName);
  std::string hostPath;
  std::error_code error;
  if (fullPath.empty() || !plat::HostPathFromWindows(fullPath, hostPath) ||
      !std::filesystem::is_regular_file(hostPath, error))
    return ERROR;
  RasterState state;
  state.handle = Rasters().nextHandle++;
  state.fileName = fileName;
  state.fullPath = fullPath;
  // Stored as returned; when a raster's extent is 0 its SVG frame takes these as its size.
  const auto size = plat::cad::detail::ReadPixelSize(hostPath);
  state.pixelWidth = size.width;
  state.pixelHeight = size.height;
  Rasters().rasters.emplace(state.handle, state);
  *raster = state.handle;
  return SUCCESS;
}

int mdlRaster_fileClose(RasterHandle raster, int /*option*/) {
  // erase returns 1 for a known handle and 0 otherwise.
  return Rasters().rasters.erase(raster) ? SUCCESS : ERROR;
}

int mdlRaster_eventSynchronize(int /*option*/) { return SUCCESS; }

int mdlRaster_renderingInfoGet(RasterHandle raster, RasterRenderingInfo* info) {
  const RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  *info = state->rendering;
  return SUCCESS;
}

int mdlRaster_renderingInfoSet(RasterHandle raster, const RasterRenderingInfo* info, int) {
  RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  state->rendering = *info;
  return SUCCESS;
}

int mdlRaster_geoReferenceInfoGet(RasterHandle raster, RasterGeoReferenceInfo* info) {
  const RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  *info = state->geo;
  return SUCCESS;
}

int mdlRaster_geoReferenceInfoSet(RasterHandle raster, const RasterGeoReferenceInfo* info, int) {
  RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  state->geo = *info;
  return SUCCESS;
}

int mdlRaster_extendedInfoGet(RasterHandle raster, RasterExtendedInfo* info) {
  const RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  *info = state->extended;
  return SUCCESS;
}

int mdlRaster_extendedInfoSet(RasterHandle raster, const RasterExtendedInfo* info, int) {
  RasterState* state = FindRaster(raster);
  if (state == nullptr || info == nullptr) return ERROR;
  state->extended = *info;
  return SUCCESS;
}

// The caller owns the new container and releases it with mdlRasterContainer_free.
int mdlRaster_systemRasterContainerGet(RasterContainerP* container) {
  if (container == nullptr) return ERROR;
  auto* snapshot = new RasterContainer;
  for (const auto& [handle, state] : Rasters().rasters) snapshot->handles.push_back(handle);
  *container = snapshot;
  return SUCCESS;
}

void mdlRasterContainer_free(RasterContainerP container) { delete container; }

RasterIteratorP mdlRasterIterator_new(RasterContainerP container) {
  if (container == nullptr) return nullptr;
  return new RasterIterator{container, 0};
}

RasterHandle mdlRasterIterator_getFirst(RasterIteratorP iterator) {
  if (iterator == nullptr) return 0;
  // Rewinding lets the same iterator walk the container again.
  iterator->next = 0;
  return mdlRasterIterator_getNext(iterator);
}

RasterHandle mdlRasterIterator_getNext(RasterIteratorP iterator) {
  // 0 marks the end; stored and loaded handles are always positive, so it never stands for a
  // raster.
  if (iterator == nullptr || iterator->next >= iterator->container->handles.size()) return 0;
  return iterator->container->handles[iterator->next++];
}

void mdlRasterIterator_free(RasterIteratorP iterator) { delete iterator; }

namespace plat::cad {

// Copies of the states, in handle order; later changes to the store do not reach them.
std::vector<RasterState> AttachedRasters() {
  std::vector<RasterState> out;
  for (const auto& [handle, state] : Rasters().rasters) out.push_back(state);
  return out;
}

}  // namespace plat::cad
