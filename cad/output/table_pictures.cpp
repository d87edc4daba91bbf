// The hatch template, the drawing's folder, and the release of a table's
// pictures before the table is replaced.
#include <cstdio>
#include <string>

#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/rasters.h"
#include "platform/core/textconv.h"

namespace {

// Raster options of the release: write the information back, close, and
// let the host deliver the events.
constexpr int kRasterReleaseOption = 14;
// A key longer than this cannot be a table's element ID.
constexpr std::size_t kMaxPictureKeyLength = 22;
constexpr char kTagSeparator = '_';
constexpr int kMaxFileNameUnits = 1024;

// A picture tag of the table: the key (ignoring case) and "_".
bool IsTableTag(const std::string& key, const std::string& text) {
  if (key.size() > kMaxPictureKeyLength || text.size() <= key.size()) return false;
  return plat::EqualsNoCase(text.substr(0, key.size()), key) && text[key.size()] == kTagSeparator;
}

std::string HexId(ElementID elementId) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(elementId));
  return text;
}

void ReleaseRaster(RasterHandle raster, RasterExtendedInfo& info) {
  info.kind = kRasterKindReleased;
  mdlRaster_extendedInfoSet(raster, &info, kRasterReleaseOption);
  mdlRaster_fileClose(raster, kRasterReleaseOption);
  mdlRaster_eventSynchronize(kRasterReleaseOption);
}

}  // namespace

void CZQUtiMStation::InitTemplateElement() {
  const DPoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
  mdlLine_create(&TemplateElementStorage(), nullptr, points);
}

std::string CZQUtiMStation::GetDgnFileFolder() {
  std::u16string name(kMaxFileNameUnits, u'\0');
  if (mdlModelRef_getFileName(mdlModelRef_getActive(), name.data(), kMaxFileNameUnits) != SUCCESS)
    return {};
  name.resize(name.find(u'\0'));
  const std::string path = plat::Utf16ToUtf8(name);
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int CZQUtiMStation::RemoveTablePictures(const std::string& key, ElementID elementId) {
  const std::string tableKey = key.empty() ? HexId(elementId) : key;
  RasterContainerP container = nullptr;
  if (mdlRaster_systemRasterContainerGet(&container) != SUCCESS || !container) return 1;
  RasterIteratorP iterator = mdlRasterIterator_new(container);
  for (RasterHandle raster = mdlRasterIterator_getFirst(iterator); raster != 0;
       raster = mdlRasterIterator_getNext(iterator)) {
    RasterExtendedInfo info;
    if (mdlRaster_extendedInfoGet(raster, &info) != SUCCESS) continue;
    if (IsTableTag(tableKey, info.text)) ReleaseRaster(raster, info);
  }
  mdlRasterIterator_free(iterator);
  mdlRasterContainer_free(container);
  return 1;
}
