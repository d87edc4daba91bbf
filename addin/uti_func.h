#pragma once
// Static helpers of the add-in: column and cell names, range addresses, the
// user's documents folder, small text helpers, and the level and line-weight
// combo boxes of the option pages. The tolerance comparisons, swaps,
// SplitString and ParseRangeFirstCell come from the base the CAD library's
// CUtiFunc shares.
#include <string>

#include "common/shared_uti_func.h"

class CComboBox;
struct ITEMIDLIST;

// The weight combo entry that stands for the level's own weight.
inline constexpr const char* kByLevelText = "ByLevel";
// The weight value of "ByLevel": the level's own weight.
inline constexpr int kWeightByLevel = -1;

class CUtiFunc : public gridora::SharedUtiFunc {
 public:
  // "A" to "XFD" for columns 1 to 16,384; an empty text outside.
  static std::string GetColumnName(int column);
  // "$B$7"; an empty text for a row below 1 or a column outside A to XFD.
  static std::string GetCellName(int row, int column);
  // The cell after the ":" of an absolute range address: 1 with row and
  // column, or 0 with both untouched. Never reads past the text.
  static int ParseRangeLastCell(const std::string& text, int& row, int& column);

  // The user's documents folder with a trailing backslash; ".\" when the
  // shell cannot resolve it.
  static std::string GetSpecialFolder();
  static std::string IntToString(int value);
  // A message box with the number.
  static void ShowNumber(long value);
  // Whether the workbook name ends with ".tmp", ignoring case.
  static bool IsTempFileName(const std::string& name);
  // The text without blanks (space, tab, line ends) at both ends.
  static std::string Trim(const std::string& text);
  // Frees a shell item list with the shell's allocator; null is fine.
  static void FreeItemList(ITEMIDLIST* list);

  // Level combos. The combo's text trimmed, 1; or 0 after the box naming the
  // characters that a level name may not hold.
  static int IsValidLevelName(CComboBox& combo, std::string& text);
  // Writes the valid, trimmed text to section\name: 1; 0 writes nothing.
  static int SaveLevelCombo(CComboBox& combo, const char* section, const char* name);
  static void LoadLevelCombo(CComboBox& combo, const char* section, const char* name,
                             const char* defaultName);
  // A text with "*" (the active level) is shown empty.
  static void SetLevelComboText(CComboBox& combo, const std::string& text);

  // Weight combos: -1 for "ByLevel" (any case) or a negative number, else the
  // leading number of the text (0 when there is none).
  static int GetComboWeight(CComboBox& combo);
  static void SaveWeightCombo(CComboBox& combo, const char* section, const char* name);
  // -1 selects the entry beginning with "ByLevel"; any other weight is shown
  // as its number.
  static void ShowWeightInCombo(CComboBox& combo, int weight);
  static void LoadWeightCombo(CComboBox& combo, const char* section, const char* name, int defaultWeight);
  // The default given as a text: "ByLevel" (any case) or a negative number
  // means -1, else its number.
  static void LoadWeightComboText(CComboBox& combo, const char* section, const char* name,
                                  const char* defaultText);
};

// Appends "\" unless the path ends in one; an empty path becomes "\".
void AddTrailingBackslash(std::string& path);
