// fuzz-links:
// Ribbon descriptions come from any add-in Excel loads: whatever the bytes,
// the customUI reader either refuses them with a reason or gives a ribbon
// whose every button is found again by its id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/excel/custom_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plat::CustomUiParse parse =
      plat::ParseCustomUi(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parse.ui) {
    if (parse.error.empty()) std::abort();
    return 0;
  }
  for (const plat::RibbonTab& tab : parse.ui->tabs)
    for (const plat::RibbonGroup& group : tab.groups)
      for (const plat::RibbonButton& button : group.buttons) {
        const plat::RibbonButton* found = plat::FindRibbonButton(*parse.ui, button.id);
        if (!found || found->id != button.id || button.id.empty()) std::abort();
        if (button.size != "normal" && button.size != "large") std::abort();
      }
  return 0;
}
