// The font number of a cell's text: through the table's font map, or by the
// Excel font's own name among the TrueType fonts.
#include <array>
#include <string>
#include <string_view>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/uti_func.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/fonts.h"
#include "platform/core/textconv.h"

namespace {

// Views, so that comparing a cell's font name, once per text, does not
// measure twenty names first.
struct BitstreamName {
  std::string_view shortName;
  std::string_view fullName;
};

// Excel lists these TrueType fonts by their short names; the font files
// carry the full ones.
constexpr std::array<BitstreamName, 20> kBitstreamNames = {{
    {"BankGothic Lt BT", "Bank Gothic Light BT"},
    {"BankGothic Md BT", "Bank Gothic Medium BT"},
    {"CommercialPi BT", "Commercial Pi BT"},
    {"CommercialScript BT", "Commercial Script BT"},
    {"Dutch801 Rm BT", "Dutch 801 Roman BT"},
    {"Dutch801 XBd BT", "Dutch 801 Extra Bold BT"},
    {"Monospac821 BT", "Monospace 821 BT"},
    {"Swis721 BT", "Swiss 721 BT"},
    {"Swis721 Blk BT", "Swiss 721 Black BT"},
    {"Swis721 BlkCn BT", "Swiss 721 Black Condensed BT"},
    {"Swis721 BlkEx BT", "Swiss 721 Black Extended BT"},
    {"Swis721 BlkOul BT", "Swiss 721 Black Outline BT"},
    {"Swis721 BdCnOul BT", "Swiss 721 Bold Condensed Outline BT"},
    {"Swis721 BdOul BT", "Swiss 721 Bold Outline BT"},
    {"Swis721 Cn BT", "Swiss 721 Condensed BT"},
    {"Swis721 Ex BT", "Swiss 721 Extended BT"},
    {"Swis721 Lt BT", "Swiss 721 Light BT"},
    {"Swis721 LtCn BT", "Swiss 721 Light Condensed BT"},
    {"Swis721 LtEx BT", "Swiss 721 Light Extended BT"},
    {"UniversalMath1 BT", "Universal Math 1 BT"},
}};

Int32 ActiveFont() { return static_cast<Int32>(plat::cad::ActiveFontNumber()); }

}  // namespace

std::string CZQUtiMStation::FullBitstreamFontName(std::string_view shortName) {
  // Lengths first: most names are none of these, and are then not compared.
  for (const BitstreamName& entry : kBitstreamNames)
    if (shortName.size() == entry.shortName.size() && plat::EqualsNoCase(shortName, entry.shortName))
      return std::string(entry.fullName);
  return std::string(shortName);
}

int CZQUtiMStation::GetCellFontNumber(Int32& fontNumber, const CGrdCell& cell) {
  const GridoraSetup* setup = GetCurrentSetup();
  const CGrdFont& font = cell.GetFont();
  if (setup && setup->useFontOpt == kMappedFonts) {
    const Int32 mapped =
        setup->fontMap.FindFontNumberForFlags(font.name, font.bold != 0, font.italic != 0);
    fontNumber = mapped >= 0 ? mapped : ActiveFont();
    return 1;
  }
  const int number = CUtiFunc::GetFontNumber(FullBitstreamFontName(font.name.str()), kFontKindTrueType);
  fontNumber = number >= 0 ? number : ActiveFont();
  return 0;
}
