// Shapes are not built from their records yet: every shape record is taken
// and dropped, and says so in the log.
#include "cad/excel/shape_record_reader.h"

#include "platform/core/machine.h"

std::unique_ptr<CGrdShape> ReadShapeRecord(const ShapeTransferRecord&, CGridora&, int) {
  plat::LogNotImplemented("ReadShapeRecord");
  return nullptr;
}

int ReadShapeText(CGrdCell&, const ShapeTransferRecord&, const GridoraSetup&) {
  plat::LogNotImplemented("ReadShapeText");
  return 0;
}
