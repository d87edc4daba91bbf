#pragma once
// Process-wide state the table writer shares with the table commands.
#include <cstdint>

#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"

// The table cell waiting to be placed by the create command's data point;
// null when none. The writer leaves every cell it did not add here.
extern MSElementDescrPtr PlacementDescriptor;
// The view of the last data point of a table command; -1 when none.
extern int DataPointView;
// The running number of picture tags: grows by one per tagged picture and is
// never reset while the library is loaded.
extern std::uint32_t PictureTagCounter;

// The line element whose symbology the hatches take; made once by
// CZQUtiMStation::InitTemplateElement (and on first use, so that a hatch is
// never drawn from an empty element).
MSElement& HatchTemplateElement();

// The view the writer measures and hatches in: DataPointView, else the
// host's current view.
int WriterViewNumber();

// The storage behind HatchTemplateElement, for InitTemplateElement.
MSElement& TemplateElementStorage();
