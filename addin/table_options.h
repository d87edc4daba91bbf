#pragma once
// CTableOptions: one complete set of import options, the body of an option
// template file and what an automatically loaded template writes into the
// registry. Serialize reads the body of the object's version and always
// writes the full body of version 4; the header (signature and version) is
// the caller's.
#include <string>

#include "platform/archive/archive.h"

// The template header.
inline constexpr char kOptionsFileSignature[] = "Gridora MS Options";
inline constexpr int kOptionsFileVersion = 4;

class CTableOptions {
 public:
  CTableOptions();
  explicit CTableOptions(int version);
  virtual ~CTableOptions() = default;

  // Sets the values that differ from zero in a new object.
  void Init();
  // Loading: the body items of the object's version (a version of 0 or below
  // reads those of version 0); an early end raises the archive's end-of-file
  // error and leaves the object partly filled. Storing: the body of version 4.
  virtual void Serialize(CArchive& archive);
  // Every option into the main section "Gridora", or its subkey "AutoOptions"
  // when `toAutoOptions` is non-zero. Failed writes are not reported.
  void SaveToRegistry(int toAutoOptions) const;

  bool operator==(const CTableOptions&) const = default;

  int version;
  int ThinColorIndex = 0;
  int MediumColorIndex = 0;
  int ThickColorIndex = 0;
  int BorderThinWeight = 0;
  int BorderMediumWeight = 0;
  int BorderThickWeight = 0;
  std::string BorderLayer;
  std::string ThickBorderLevel;
  std::string MediumBorderLevel;
  int BorderOnOneLevel = 0;
  int LineClrOpt = 0;
  int RegularColorIndex = 0;
  int BoldColorIndex = 0;
  int DefaultTextWeight = 0;
  int BoldLineWeight = 0;
  std::string TextLayer;
  std::string ItalicTextLevel;
  std::string BoldTextLevel;
  int TextOnOneLevel = 0;
  int TextClrOpt = 0;
  int CellScaleOpt = 0;
  int CellScaleIndex = 0;
  double CellDrawingUnits = 0;
  double CellExcelPoints = 0;
  int FontScaleOpt = 0;
  int FontScaleIndex = 0;
  double FontDrawingUnits = 0;
  double FontExcelPoints = 0;
  std::string ColumnWidths;
  std::string RowHeights;
  std::string FontSizes;
  int UseFontOpt = 0;
  // The seven import flags, bits 0 to 6 of ImportObj.
  int ImportBorder = 0;
  int ImportText = 0;
  int ImportPattern = 0;
  int ImportShading = 0;
  int ImportAutoShape = 0;
  int ImportPicture = 0;
  int ImportChart = 0;
  std::string AutoShapeLayer;
  std::string PatternLevel;
  double RotationDegree = 0;
  int LinkPathType = 0;
  std::string PicturesFolder;
  int HasShiftChar = 0;
  std::string ShiftChar;
  double ShiftPoints = 0;
};

// Reads a template's header: true when the signature is "Gridora MS Options"
// (any case) and the version is at most 4, with the version in `version`.
bool ReadOptionsFileHeader(CArchive& archive, int& version);
// Writes the header of a template of version 4.
void WriteOptionsFileHeader(CArchive& archive);
// A whole template: false for a header that is not a template's (`options`
// untouched). An early end raises the archive's end-of-file error, also
// leaving `options` untouched: every item is read before anything is given.
bool ReadOptionsTemplate(CArchive& archive, CTableOptions& options);
// The header, then the body of version 4.
void WriteOptionsTemplate(CArchive& archive, const CTableOptions& options);
