// The Range members of cell formats: Font, Interior, Borders, alignment,
// orientation, indent and wrapping, and Characters.
#include "platform/excel/excel_range_view.h"

namespace plat {

void AddRangeFormatMembers(DispatchTable&) {}

}  // namespace plat
