/*
 * Moves a GridoraSetup between the registry and memory. LoadOptions picks a section from FuncState
 * and fills the current setup in three passes: levels, then colours and scales, then weights and
 * the rest. SaveOptionsToRegistry writes back into CurrentOptions, and only during an edit or an
 * update. The rotation is held as a matrix with the current view's angle taken off, so the degrees
 * that were read are kept beside the angle they gave, and saving can return them unchanged.
 * TextWFactor, LeftMargin and TopMargin are read from the main section whatever section was
 * chosen.
 */
#include "cad/model/options/options_registry.h"

#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "common/registry.h"
#include "common/registry_reals.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/views.h"
#include "platform/win/registry.h"

namespace {

int ReadInt(const char* section, const char* name, int fallback) {
  return CRegistry::GetInt(section, name, fallback);
}

// A missing value parses the fallback text; a stored but unreadable value gives 0.
double ReadReal(const char* section, const char* name, const char* fallback) {
  return ParseRegistryReal(CRegistry::GetString(section, name, fallback));
}

// Reals go in as C-locale "%g" text, so they must be read back with ReadReal, not as integers.
void WriteReal(const char* section, const char* name, double value) {
  CRegistry::SetString(section, name, FormatRegistryReal(value).c_str());
}

// The section LoadOptions reads for the running command.
const char* OptionsSection() {
  // Example: editing with UseGlobalOption 0 reads CurrentOptions; creating with
  // AutoLoadOptTemplate 1 and a non-empty GridoraOptFile reads AutoOptions; any other state reads
  // the main section.
  if (FuncState == kFuncStateEdit && ReadInt(kMainSection, "UseGlobalOption", 0) == 0)
    return kCurrentOptionsSection;
  if (FuncState == kFuncStateCreate && ReadInt(kMainSection, "AutoLoadOptTemplate", 0) != 0 &&
      !CRegistry::GetString(kMainSection, "GridoraOptFile", "").empty())
    return kAutoOptionsSection;
  return kMainSection;
}

// The rotation of the view the user works in; 0 when it cannot be read.
double CurrentViewAngle() {
  RotMatrix view;
  // A failed view read gives 0, so the stored degrees are used as they are.
  if (mdlRMatrix_fromView(&view, mdlView_getCurrent(), true) != SUCCESS) return 0.0;
  return mdlRMatrix_toAngle(&view);
}

void ReadLevels(GridoraSetup& setup, const char* section) {
  // Each value name must match the one WriteLevelsAndScales writes, including the mix of "Layer"
  // and "Level" wording.
  ReadLevelOption(setup.borderLayer, setup.borderLevelId, section, "BorderLayer");
  ReadLevelOption(setup.mediumBorderLevel, setup.mediumBorderLevelId, section, "MediumBorderLevel");
  ReadLevelOption(setup.thickBorderLevel, setup.thickBorderLevelId, section, "ThickBorderLevel");
  ReadLevelOption(setup.textLayer, setup.textLevelId, section, "TextLayer");
  ReadLevelOption(setup.boldTextLevel, setup.boldTextLevelId, section, "BoldTextLevel");
  ReadLevelOption(setup.italicTextLevel, setup.italicTextLevelId, section, "ItalicTextLevel");
  ReadLevelOption(setup.autoShapeLayer, setup.autoShapeLevelId, section, "AutoShapeLayer");
  ReadLevelOption(setup.patternLevel, setup.patternLevelId, section, "PatternLevel");
}

void ReadColoursAndScales(GridoraSetup& s, const char* section) {
  // When a value is missing, the defaults are colours from Excel, Excel fonts by name and all
  // objects imported; the colour indexes keep what the setup already holds.
  s.lineClrOpt = ReadInt(section, "LineClrOpt", kColorFromExcel);
  s.textClrOpt = ReadInt(section, "TextClrOpt", kColorFromExcel);
  s.useFontOpt = ReadInt(section, "UseFontOpt", kExcelFontsByName);
  s.importObj = ReadInt(section, "ImportObj", kImportAllObjects);
  s.thinColorIndex = ReadInt(section, "ThinColorIndex", s.thinColorIndex);
  s.mediumColorIndex = ReadInt(section, "MediumColorIndex", s.mediumColorIndex);
  s.thickColorIndex = ReadInt(section, "ThickColorIndex", s.thickColorIndex);
  s.regularColorIndex = ReadInt(section, "RegularColorIndex", s.regularColorIndex);
  s.boldColorIndex = ReadInt(section, "BoldColorIndex", s.boldColorIndex);
  s.cellScaleIndex = ReadInt(section, "CellScaleIndex", 1);
  s.cellDrawingUnits = ReadReal(section, "CellDrawingUnits", "1.0");
  s.cellExcelPoints = ReadReal(section, "CellExcelPoints", "1.0");
  s.cellScaleOpt = ReadInt(section, "CellScaleOpt", kScaledSizes);
  s.fontScaleIndex = ReadInt(section, "FontScaleIndex", 1);
  s.fontDrawingUnits = ReadReal(section, "FontDrawingUnits", "1.0");
  s.fontExcelPoints = ReadReal(section, "FontExcelPoints", "1.0");
  s.fontScaleOpt = ReadInt(section, "FontScaleOpt", kAutofitSizes);
  // TextWFactor always comes from the main section, even when another section was chosen.
  s.textWFactor = ReadReal(kMainSection, "TextWFactor", "0.9");
}

void ReadWeightsAndRest(GridoraSetup& s, const char* section) {
  s.borderThinWeight = ReadInt(section, "BorderThinWeight", s.borderThinWeight);
  s.borderMediumWeight = ReadInt(section, "BorderMediumWeight", s.borderMediumWeight);
  s.borderThickWeight = ReadInt(section, "BorderThickWeight", s.borderThickWeight);
  s.defaultTextWeight = ReadInt(section, "DefaultTextWeight", s.defaultTextWeight);
  s.boldLineWeight = ReadInt(section, "BoldLineWeight", s.boldLineWeight);
  // The degrees are read first and kept whole, so that loadedRotationDegree can be set after the
  // matrix is built.
  const double degrees = ReadReal(section, "RotationDegree", "0");
  s.leftMargin = ReadReal(kMainSection, "LeftMargin", "3");
  s.topMargin = ReadReal(kMainSection, "TopMargin", "3");
  s.onlyPrintArea = ReadInt(section, "OnlyPrintArea", 0);
  s.fontSizes = CRegistry::GetString(section, "FontSizes", "");
  s.columnWidths = CRegistry::GetString(section, "ColumnWidths", "");
  s.rowHeights = CRegistry::GetString(section, "RowHeights", "");
  // The table is drawn in the plane of the view the user works in.
  const double angle = DegreesToRadians(degrees) - CurrentViewAngle();
  // Example: RotationDegree 30 in a view turned 10 degrees gives a matrix of 20 degrees.
  mdlRMatrix_fromAngle(&s.rotation, angle);
  s.loadedRotationDegree = degrees;
  // The matrix's own angle is kept, not the computed one, so that RotationDegreeToSave compares
  // values that have both been through the matrix.
  s.loadedRotationAngle = mdlRMatrix_toAngle(&s.rotation);
}

// The RotationDegree to write: what was read, while the rotation is still the
// one it gave; otherwise the rotation's own angle.
double RotationDegreeToSave(const GridoraSetup& s) {
  // Example: read 30 with the view at 10 gives a matrix of 20; if it is still 20 at save time, 30
  // is written back. If the table was turned to 25, 25 is written and the view angle is not added.
  const double angle = mdlRMatrix_toAngle(&s.rotation);
  if (s.loadedRotationDegree && IsDoubleEqual(angle, s.loadedRotationAngle))
    return *s.loadedRotationDegree;
  return RadiansToDegrees(angle);
}

void WriteLevelsAndScales(const GridoraSetup& s, const char* section) {
  const std::pair<const char*, const std::string*> levels[] = {
      {"BorderLayer", &s.borderLayer},         {"MediumBorderLevel", &s.mediumBorderLevel},
      {"ThickBorderLevel", &s.thickBorderLevel}, {"TextLayer", &s.textLayer},
      {"BoldTextLevel", &s.boldTextLevel},     {"ItalicTextLevel", &s.italicTextLevel},
      {"AutoShapeLayer", &s.autoShapeLayer},   {"PatternLevel", &s.patternLevel}};
  // Names are written as they were read, so an empty name, which meant the active level, reads
  // back as the active level again.
  for (const auto& [name, value] : levels) CRegistry::SetString(section, name, value->c_str());
  // The scale reals are stored as text through WriteReal; the indexes and options as DWORDs.
  WriteReal(section, "CellExcelPoints", s.cellExcelPoints);
  WriteReal(section, "CellDrawingUnits", s.cellDrawingUnits);
  CRegistry::SetInt(section, "CellScaleIndex", s.cellScaleIndex);
  CRegistry::SetInt(section, "CellScaleOpt", s.cellScaleOpt);
  WriteReal(section, "FontExcelPoints", s.fontExcelPoints);
  WriteReal(section, "FontDrawingUnits", s.fontDrawingUnits);
  CRegistry::SetInt(section, "FontScaleIndex", s.fontScaleIndex);
  CRegistry::SetInt(section, "FontScaleOpt", s.fontScaleOpt);
}

void WriteColoursWeightsAndLists(const GridoraSetup& s, const char* section) {
  const std::pair<const char*, int> values[] = {
      {"LineClrOpt", s.lineClrOpt},           {"TextClrOpt", s.textClrOpt},
      {"ThinColorIndex", s.thinColorIndex},   {"MediumColorIndex", s.mediumColorIndex},
      {"ThickColorIndex", s.thickColorIndex}, {"RegularColorIndex", s.regularColorIndex},
      {"BoldColorIndex", s.boldColorIndex},   {"UseFontOpt", s.useFontOpt},
      {"BorderOnOneLevel", s.borderOnOneLevel}, {"TextOnOneLevel", s.textOnOneLevel},
      {"BorderThinWeight", s.borderThinWeight}, {"BorderMediumWeight", s.borderMediumWeight},
      {"BorderThickWeight", s.borderThickWeight}, {"DefaultTextWeight", s.defaultTextWeight},
      {"BoldLineWeight", s.boldLineWeight}};
  // Each of these goes in as a DWORD under the same name that the matching read uses.
  for (const auto& [name, value] : values) CRegistry::SetInt(section, name, value);
  WriteReal(section, "RotationDegree", RotationDegreeToSave(s));
  CRegistry::SetString(section, "FontSizes", s.fontSizes.c_str());
  CRegistry::SetString(section, "RowHeights", s.rowHeights.c_str());
  CRegistry::SetString(section, "ColumnWidths", s.columnWidths.c_str());
  CRegistry::SetInt(section, "SplitRowsToColumns", s.splitRowsToColumns);
}

}  // namespace

// Registry access in this file goes through the registry class's root, so each load and each save
// sets it first.
void SetOptionsRegistryRoot() { CRegistry::SetRoot(HKEY_CURRENT_USER, kCompanyProductPath); }

void LoadOptions() {
  // An update keeps the options stored with its table, so the registry is not read at all.
  if (FuncState == kFuncStateUpdate) return;
  // The root must be set before OptionsSection, which itself reads values from the main section.
  SetOptionsRegistryRoot();
  const char* section = OptionsSection();
  GridoraSetup* setup = GetCurrentSetup();
  if (!setup) return;
  // The one-level switches fall back to the setup's present values, so a missing value changes
  // nothing.
  setup->borderOnOneLevel = ReadInt(section, "BorderOnOneLevel", setup->borderOnOneLevel);
  setup->textOnOneLevel = ReadInt(section, "TextOnOneLevel", setup->textOnOneLevel);
  ReadLevels(*setup, section);
  ReadColoursAndScales(*setup, section);
  ReadWeightsAndRest(*setup, section);
}

void SaveOptionsToRegistry(const std::string* linkRange) {
  const GridoraSetup* setup = GetCurrentSetup();
  if (!setup) return;
  SetOptionsRegistryRoot();
  const char* section = kCurrentOptionsSection;
  // Only an edit or an update writes. Both write ImportObj and OnlyPrintArea; only an edit goes on
  // to the rest.
  if (FuncState != kFuncStateEdit && FuncState != kFuncStateUpdate) return;
  CRegistry::SetInt(section, "ImportObj", setup->importObj);
  CRegistry::SetInt(section, "OnlyPrintArea", setup->onlyPrintArea);
  if (FuncState != kFuncStateEdit) return;
  // With no link record, UseRangeName is left as it was.
  if (linkRange) {
    // An absolute address holds "$"; anything else is a defined name.
    const bool definedName = !linkRange->empty() && linkRange->find('$') == std::string::npos;
    CRegistry::SetInt(section, "UseRangeName", definedName ? 1 : 0);
  }
  WriteLevelsAndScales(*setup, section);
  WriteColoursWeightsAndLists(*setup, section);
}
