#include "cad/output/writer_state.h"

#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/views.h"

MSElementDescrPtr PlacementDescriptor;
int DataPointView = -1;
std::uint32_t PictureTagCounter = 0;

namespace {
MSElement g_templateElement;
}  // namespace

MSElement& HatchTemplateElement() {
  if (g_templateElement.type == 0) CZQUtiMStation::InitTemplateElement();
  return g_templateElement;
}

// Only InitTemplateElement writes it.
MSElement& TemplateElementStorage() { return g_templateElement; }

int WriterViewNumber() { return DataPointView != -1 ? DataPointView : mdlView_getCurrent(); }
