#pragma once
// An empty "Cell_Gridora" cell, as the table writer fills it.
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"

namespace gridora::testing {

// Null when it cannot be made.
inline MSElementDescrPtr NewTableCell() {
  MSElement header;
  if (mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE) != SUCCESS) return nullptr;
  MSElementDescr* made = nullptr;
  if (mdlElmdscr_new(&made, nullptr, &header) != SUCCESS) return nullptr;
  return MSElementDescrPtr(made);
}

}  // namespace gridora::testing
