#pragma once
// What the CAD library tells the option pages through its text block
// "DgnContextMapping": the level names (the active one marked by a leading
// "*") and the 256 colours of the active model.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "addin/colour_table.h"

inline constexpr std::size_t kDgnColourCount = 256;

struct DgnContext {
  std::string levels;   // "|"-separated, without the line's key
  std::string colours;  // "|"-separated decimal RGB values
};

// The level and colour lines of the text: a line longer than its key that
// begins with the key (any case) gives the text after the key and one more
// character; a later line of the same key replaces an earlier one.
DgnContext ParseDgnContext(std::string_view text);
// The block as the CAD library left it: read up to its zero or the end of
// the view, whichever comes first. Both lists are empty when there is none.
DgnContext ReadDgnContextMapping();

// The level names of the list, the active level's "*" dropped.
std::vector<std::string> LevelNamesOfList(const std::string& levelList);
// 256 entries, black and unnamed; the first 256 fields of the list give
// entry n the colour (low 24 bits of the field's number) and the name n.
std::array<ColourItem, kDgnColourCount> ColoursOfList(const std::string& colourList);
