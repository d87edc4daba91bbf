#pragma once
// The linked tables a host run left in a saved drawing, read on this
// process's own machine (drive C: in `drive`, the host's when shared).
#include <string>
#include <vector>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "platform/cad/text.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"

namespace gridora::testing {

inline void CollectPlacedTexts(const MSElementDescr& descr, std::vector<std::string>& texts) {
  constexpr char16_t kByteOrderMark = 0xFEFF;
  if (mdlElement_getType(&descr.el) == TEXT_ELM) {
    MSWChar buffer[512] = {};
    if (mdlText_extractStringWide(buffer, 512, &descr.el) == SUCCESS)
      texts.push_back(plat::Utf16ToUtf8(buffer[0] == kByteOrderMark ? buffer + 1 : buffer));
  }
  for (const auto& component : descr.components) CollectPlacedTexts(*component, texts);
}

// Starts this process's machine on `drive`, with the registry kept there.
inline void OpenMachineAt(const std::string& drive) {
  plat::MachineOptions options;
  options.cDriveFolder = drive;
  options.persistentRegistry = true;
  plat::ResetMachine(options);
}

// The texts of each table cell of the drawing, in file order.
inline std::vector<std::vector<std::string>> PlacedTableTexts(const std::string& drive, const std::string& drawing) {
  OpenMachineAt(drive);
  std::vector<std::vector<std::string>> tables;
  if (plat::cad::OpenDesignFile(plat::WindowsPathFromHost(drawing)) != SUCCESS) return tables;
  for (UInt32 position : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, position, mdlModelRef_getActive(), FALSE, nullptr) == 0) continue;
    CollectPlacedTexts(*cell, tables.emplace_back());
    mdlElmdscr_freeAll(&cell);
  }
  return tables;
}

}  // namespace gridora::testing
