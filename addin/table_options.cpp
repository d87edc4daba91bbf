/*
 * Holds one set of table import options and moves it between a template file and the registry. The
 * template body is described once by kBody, a list of member pointers with the version that
 * introduced each item. Serialize walks that list in both directions, and on load it skips the
 * items newer than the object's version. SaveToRegistry works from three separate name tables and
 * packs the seven import flags into one value. ReadOptionsTemplate and WriteOptionsTemplate add
 * the header, and a read fills a fresh object before assigning it.
 */
#include "addin/table_options.h"
#include "addin/option_keys.h"

#include <array>
#include <span>

#include "common/registry_reals.h"
#include "common/registry.h"
#include "platform/core/textconv.h"

namespace {

constexpr int kImportFlagCount = 7;

// One item of the template body: the lowest version that carries it and the
// field it moves (none for the reserved text).
struct BodyItem {
  // Reserved is a text slot with no field: loading discards it and storing writes an empty text,
  // which keeps every later item at its stream position.
  enum class Kind { Int, Double, Text, Reserved };
  int from;
  Kind kind;
  int CTableOptions::* integer = nullptr;
  double CTableOptions::* real = nullptr;
  std::string CTableOptions::* text = nullptr;
};

// The helpers fill BodyItem by position, so each one sets only the pointer of its own kind and
// leaves the others null. Load and Store pick the pointer by kind.
constexpr BodyItem Int(int from, int CTableOptions::* field) { return {from, BodyItem::Kind::Int, field}; }
constexpr BodyItem Real(int from, double CTableOptions::* field) {
  return {from, BodyItem::Kind::Double, nullptr, field};
}
constexpr BodyItem Text(int from, std::string CTableOptions::* field) {
  return {from, BodyItem::Kind::Text, nullptr, nullptr, field};
}

using T = CTableOptions;

// The body in stream order. AutoShapeLayer and RotationDegree occur twice;
// each read assigns the field, so the later one stands.
constexpr std::array kBody = {
    Text(0, &T::BorderLayer), Text(0, &T::TextLayer), Text(2, &T::AutoShapeLayer),
    BodyItem{2, BodyItem::Kind::Reserved},
    Int(0, &T::LineClrOpt), Int(0, &T::TextClrOpt), Int(0, &T::ThinColorIndex), Int(0, &T::ThickColorIndex),
    Int(0, &T::RegularColorIndex), Int(0, &T::BoldColorIndex), Int(0, &T::CellScaleOpt), Int(0, &T::CellScaleIndex),
    Real(0, &T::CellDrawingUnits), Real(0, &T::CellExcelPoints), Int(0, &T::FontScaleOpt),
    Int(0, &T::FontScaleIndex), Real(0, &T::FontDrawingUnits), Real(0, &T::FontExcelPoints), Int(0, &T::UseFontOpt),
    Int(0, &T::ImportBorder), Int(0, &T::ImportText), Int(0, &T::ImportPattern), Int(0, &T::ImportShading),
    Int(0, &T::ImportAutoShape), Int(0, &T::ImportPicture), Int(0, &T::ImportChart),
    Real(1, &T::RotationDegree), Int(1, &T::LinkPathType), Text(1, &T::PicturesFolder), Int(1, &T::HasShiftChar),
    Text(1, &T::ShiftChar), Real(1, &T::RotationDegree), Real(1, &T::ShiftPoints),
    Text(3, &T::MediumBorderLevel), Text(3, &T::ThickBorderLevel), Int(3, &T::BorderOnOneLevel),
    Int(3, &T::BorderThinWeight), Int(3, &T::BorderMediumWeight), Int(3, &T::BorderThickWeight),
    Int(3, &T::MediumColorIndex), Text(3, &T::BoldTextLevel), Text(3, &T::ItalicTextLevel),
    Int(3, &T::TextOnOneLevel), Int(3, &T::DefaultTextWeight), Int(3, &T::BoldLineWeight),
    Text(3, &T::AutoShapeLayer), Text(3, &T::PatternLevel),
    Text(4, &T::ColumnWidths), Text(4, &T::RowHeights), Text(4, &T::FontSizes),
};

void Load(CArchive& archive, CTableOptions& options, const BodyItem& item) {
  switch (item.kind) {
    // Integers travel as LONG in the stream and are converted to and from int.
    case BodyItem::Kind::Int: {
      LONG value = 0;
      archive >> value;
      options.*item.integer = value;
      break;
    }
    case BodyItem::Kind::Double:
      archive >> options.*item.real;
      break;
    case BodyItem::Kind::Text:
      archive >> options.*item.text;
      break;
    case BodyItem::Kind::Reserved: {
      std::string discarded;
      archive >> discarded;
      break;
    }
  }
}

void Store(CArchive& archive, const CTableOptions& options, const BodyItem& item) {
  switch (item.kind) {
    case BodyItem::Kind::Int:
      archive << static_cast<LONG>(options.*item.integer);
      break;
    case BodyItem::Kind::Double:
      archive << options.*item.real;
      break;
    case BodyItem::Kind::Text:
      archive << std::string_view(options.*item.text);
      break;
    case BodyItem::Kind::Reserved:
      archive << std::string_view();
      break;
  }
}

// The registry names of the values SaveToRegistry writes, by kind.
struct NamedInt {
  const char* name;
  int CTableOptions::* field;
};
struct NamedReal {
  const char* name;
  double CTableOptions::* field;
};
struct NamedText {
  const char* name;
  std::string CTableOptions::* field;
};

constexpr NamedInt kRegistryInts[] = {
    {"BorderOnOneLevel", &T::BorderOnOneLevel}, {"HasShiftChar", &T::HasShiftChar},
    {"TextOnOneLevel", &T::TextOnOneLevel},     {"BoldColorIndex", &T::BoldColorIndex},
    {"LineClrOpt", &T::LineClrOpt},             {"CellScaleIndex", &T::CellScaleIndex},
    {"CellScaleOpt", &T::CellScaleOpt},         {"UseFontOpt", &T::UseFontOpt},
    {"FontScaleIndex", &T::FontScaleIndex},     {"FontScaleOpt", &T::FontScaleOpt},
    {"MediumColorIndex", &T::MediumColorIndex}, {"LinkPathType", &T::LinkPathType},
    {"RegularColorIndex", &T::RegularColorIndex}, {"TextClrOpt", &T::TextClrOpt},
    {"ThickColorIndex", &T::ThickColorIndex},   {"ThinColorIndex", &T::ThinColorIndex},
    {"BoldLineWeight", &T::BoldLineWeight},     {"BorderMediumWeight", &T::BorderMediumWeight},
    {"DefaultTextWeight", &T::DefaultTextWeight}, {"BorderThickWeight", &T::BorderThickWeight},
    {"BorderThinWeight", &T::BorderThinWeight},
};
constexpr NamedReal kRegistryReals[] = {
    {"CellDrawingUnits", &T::CellDrawingUnits}, {"CellExcelPoints", &T::CellExcelPoints},
    {"FontDrawingUnits", &T::FontDrawingUnits}, {"FontExcelPoints", &T::FontExcelPoints},
    {"ShiftPoints", &T::ShiftPoints},           {"RotationDegree", &T::RotationDegree},
};
constexpr NamedText kRegistryTexts[] = {
    {"BoldTextLevel", &T::BoldTextLevel},   {"ItalicTextLevel", &T::ItalicTextLevel},
    {"MediumBorderLevel", &T::MediumBorderLevel}, {"PicturesFolder", &T::PicturesFolder},
    {"TextLayer", &T::TextLayer},           {"PatternLevel", &T::PatternLevel},
    {"AutoShapeLayer", &T::AutoShapeLayer}, {"ShiftChar", &T::ShiftChar},
    {"ThickBorderLevel", &T::ThickBorderLevel}, {"BorderLayer", &T::BorderLayer},
    {"ColumnWidths", &T::ColumnWidths},     {"RowHeights", &T::RowHeights},
    {"FontSizes", &T::FontSizes},
};

// The import flags in bit order: Border is bit 0, Chart bit 6.
constexpr int CTableOptions::* kImportFlags[kImportFlagCount] = {
    &T::ImportBorder,    &T::ImportText,    &T::ImportPattern, &T::ImportShading,
    &T::ImportAutoShape, &T::ImportPicture, &T::ImportChart,
};

}  // namespace

// The default object carries the current version, so Serialize on it would read the full body.
CTableOptions::CTableOptions() : CTableOptions(kOptionsFileVersion) {}

CTableOptions::CTableOptions(int fileVersion) : version(fileVersion) { Init(); }

void CTableOptions::Init() {
  // These defaults stand for the version 3 items when an older template is loaded, because
  // Serialize skips those items and the rest of the class starts at zero.
  BorderOnOneLevel = 1;
  BorderThinWeight = 0;
  BorderMediumWeight = 2;
  BorderThickWeight = 4;
  MediumColorIndex = 0;
  TextOnOneLevel = 1;
  DefaultTextWeight = -1;
  BoldLineWeight = -1;
}

void CTableOptions::Serialize(CArchive& archive) {
  const bool loading = archive.IsLoading() != FALSE;
  // A negative version, which ReadOptionsFileHeader lets through, reads as version 0.
  const int readVersion = version < 0 ? 0 : version;
  for (const BodyItem& item : kBody) {
    // Skipped items keep what the constructor and Init gave them: a version 2 template leaves
    // BorderThickWeight at 4 and ColumnWidths empty. Storing ignores the version, so every item is
    // written, including both copies of RotationDegree and AutoShapeLayer.
    if (loading && item.from > readVersion) continue;
    if (loading) Load(archive, *this, item);
    else Store(archive, *this, item);
  }
}

void CTableOptions::SaveToRegistry(int toAutoOptions) const {
  const char* section = toAutoOptions ? kAutoOptionsSection : kMainSection;
  for (const NamedInt& value : kRegistryInts) CRegistry::SetInt(section, value.name, this->*value.field);
  DWORD importObj = 0;
  // Bit i is set when kImportFlags[i] is non-zero: ImportBorder and ImportChart set alone give 1 |
  // 64 = 65. The flags have no registry entries of their own.
  for (int bit = 0; bit < kImportFlagCount; ++bit)
    if (this->*kImportFlags[bit] != 0) importObj |= 1u << bit;
  CRegistry::SetInt(section, "ImportObj", static_cast<int>(importObj));
  // Reals are written as texts made by FormatRegistryReal, not as registry numbers.
  for (const NamedReal& value : kRegistryReals)
    CRegistry::SetString(section, value.name, FormatRegistryReal(this->*value.field).c_str());
  for (const NamedText& value : kRegistryTexts) CRegistry::SetString(section, value.name, (this->*value.field).c_str());
}

bool ReadOptionsFileHeader(CArchive& archive, int& fileVersion) {
  std::string signature;
  LONG number = 0;
  // Both values are read before the signature is checked, so a rejected header has still consumed
  // them and still sets fileVersion.
  archive >> signature >> number;
  fileVersion = number;
  return plat::EqualsNoCase(signature, kOptionsFileSignature) && number <= kOptionsFileVersion;
}

void WriteOptionsFileHeader(CArchive& archive) {
  archive << std::string_view(kOptionsFileSignature) << static_cast<LONG>(kOptionsFileVersion);
}

bool ReadOptionsTemplate(CArchive& archive, CTableOptions& options) {
  int fileVersion = 0;
  if (!ReadOptionsFileHeader(archive, fileVersion)) return false;
  // A fresh object of the file's version gets Init's defaults for the items the file lacks.
  // Assigning it only after the whole body is read keeps `options` unchanged when the archive ends
  // early. The assignment also copies the file's version into `options`.
  CTableOptions read(fileVersion);
  read.Serialize(archive);
  options = read;
  return true;
}

void WriteOptionsTemplate(CArchive& archive, const CTableOptions& options) {
  WriteOptionsFileHeader(archive);
  CTableOptions copy = options;  // Serialize is the one entry for both directions
  copy.Serialize(archive);
}
