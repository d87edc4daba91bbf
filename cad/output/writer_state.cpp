/*
 * Builds the hatch template on first use and picks the writer's view: the last data point's, else
 * the current view.
 */
#include "cad/output/writer_state.h"

#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/views.h"

MSElement& HatchTemplateElement() {
  if (TemplateElementStorage().type == 0) CZQUtiMStation::InitTemplateElement();
  return TemplateElementStorage();
}

int WriterViewNumber() { return DataPointView != -1 ? DataPointView : mdlView_getCurrent(); }
