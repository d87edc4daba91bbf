#pragma once
// Static helpers shared across the CAD library: number comparisons with a
// fixed tolerance, plane geometry, absolute cell addresses, texts, and access
// to the active design file's levels, fonts and linkages.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/shared_uti_func.h"
#include "platform/cad/elements.h"
#include "platform/cad/mdl_types.h"
#include "platform/core/wintypes.h"

class ExcelFontMap;

// The tolerance comparisons, swaps, SplitString and ParseRangeFirstCell come
// from the base, which the add-in's CUtiFunc shares.
class CUtiFunc : public gridora::SharedUtiFunc {
 public:

  // Point at `angle` (radians) on a circle in the centre's plane.
  static void PointOnCircle(const DPoint3d& centre, double angle, double radius, DPoint3d& point);
  // Direction from p1 to p2 in [0, 2*pi); 0 for two points within the tolerance.
  static double DirectionAngle(const DPoint3d& p1, const DPoint3d& p2);
  static double Distance3d(const DPoint3d& p1, const DPoint3d& p2);

  // "$A$1" or "$AB$12" at the start of the text; 1 or 0.
  static int ParseAbsoluteCell(const char* text, int& row, int& column);

  // A distance text in master units: "2:500" (master:sub), "1' 6\"" or
  // "6\"" (feet and inches), or a plain number already in master units.
  static double DistanceTextToMasterUnits(const std::string& text);

  // The shell's folder for a CSIDL value with a trailing backslash; 1, or 0
  // with the path unchanged.
  static int GetSpecialFolder(std::string& path, int csidl);

  // The level of that name in the active model, else in its level library,
  // else a new level of the active model, else the active level. Always 1.
  static int GetOrCreateLevel(LevelID& levelId, const std::string& name);
  // The number of the font of that name and kind in the active design file;
  // -1 when there is none.
  static int GetFontNumber(const std::string& name, int kind);
  // Name and kind of a font number of the active design file; 1, or 0 with
  // both untouched when the number is unknown.
  static int GetFontNameAndType(int number, std::string& name, int& kind);
  // The design file's active font as a font map entry (number, name, kind);
  // the result of GetFontNameAndType.
  static int GetActiveFont(ExcelFontMap& entry);
  // Appends an unmapped entry for each usable font the host knows, by name.
  static void ListKnownFonts(std::vector<ExcelFontMap>& entries);
  // Always character set 0 and pitch-and-family 34.
  static int GetFontCharset(const std::string& name, BYTE& charset, BYTE& pitchAndFamily);

  // Stores a byte block on an element as two string linkages: its Base64
  // length under lengthKey, the Base64 text under textKey. 1, or 0 when the
  // element takes no linkage.
  static int AppendDataLinkage(MSElement* element, const std::uint8_t* data, std::size_t length,
                               UInt16 lengthKey, UInt16 textKey);
  // Reads a block stored by AppendDataLinkage. 1 with the bytes; 0 with
  // `data` empty when a linkage is missing, the length is not positive or
  // the text does not decode.
  static int ReadDataLinkage(const MSElement* element, std::vector<std::uint8_t>& data,
                             UInt16 lengthKey, UInt16 textKey);

  // The operating system's name, edition and build for the support mail.
  static std::string GetWindowsVersionText();
  // "Power Products 8B0".
  static std::string GetHostVersionText();

  // autoLoad from the registry value "AutoLoadFontMap" of section "Gridora";
  // path from the configuration variable VELMORA_ZQ_GFM when it is defined.
  static void GetAutoFontMapFile(int& autoLoad, std::string& path);
};
