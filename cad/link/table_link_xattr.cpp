// The link and options of a table read from its XAttributes (handler 3900, 0),
// which take precedence over the string linkages.
#include <string>

#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/xls_link_info.h"
#include "cad/link/link_rewrite.h"
#include "cad/link/table_link_records.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/design_file.h"
#include "platform/cad/message_box.h"
#include "platform/cad/xattributes.h"

namespace {

// Prefix of the message for a properties record that does not decode; ShowCorrupted appends the
// element id and a full stop.
constexpr char kPropertiesCorrupted[] = "The properties of the table corrupted. Element Id: ";

// Both records sit under this one handler and are told apart by the XAttribute id: 0 for the link,
// 1 for the properties.
const XAttributeHandlerId kHandler(kTableXAttributeMajor, kTableXAttributeMinor);

// For id 42 the box reads the prefix followed by "42."; it only reports, and the caller still
// returns 0 afterwards.
void ShowCorrupted(const char* text, ElementID id) {
  const std::string message = text + std::to_string(static_cast<long long>(id)) + ".";
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, message.c_str(), MSGBOX_ICON_CRITICAL);
}

// A span does not own what it views, so the decoders read the attribute's bytes in place while the
// handle is in scope.
std::span<const std::uint8_t> DataOf(const XAttributeHandle& handle) {
  return {static_cast<const std::uint8_t*>(handle.PeekData()), handle.GetSize()};
}

// An attribute of size 0 counts as absent, so the caller behaves as if there were none.
bool HasData(const XAttributeHandle& handle) { return handle.IsValid() && handle.GetSize() > 0; }

// Level ids in the record's id order, names in its name order.
void CopyLevels(const TablePropertiesRecord& r, GridoraSetup& o) {
  // This list follows the record's kLevelIds order and the names list follows kLevelNames order;
  // both orders must hold, or ids and names land on the wrong levels.
  LevelID* ids[] = {&o.autoShapeLevelId, &o.patternLevelId,      &o.borderLevelId,
                    &o.mediumBorderLevelId, &o.thickBorderLevelId, &o.textLevelId,
                    &o.boldTextLevelId,  &o.italicTextLevelId};
  std::string* names[] = {&o.borderLayer,   &o.mediumBorderLevel, &o.thickBorderLevel,
                          &o.textLayer,     &o.boldTextLevel,     &o.italicTextLevel,
                          &o.autoShapeLayer, &o.patternLevel};
  for (std::size_t i = 0; i < table_properties_record::kLevelCount; ++i) {
    *ids[i] = static_cast<LevelID>(r.levelIds[i]);
    *names[i] = r.levelNames[i];
  }
}

}  // namespace

// Overwrites the current setup with every decoded field; the level ids and names go through
// CopyLevels because the record stores them in two different orders.
void CZQUtiMStation::CopyStoredProperties(const TablePropertiesRecord& r, GridoraSetup& o) {
  o.version = r.version;
  o.useFontOpt = r.useFontOpt;
  o.onlyPrintArea = r.onlyPrintArea;
  o.borderOnOneLevel = r.borderOnOneLevel;
  o.textOnOneLevel = r.textOnOneLevel;
  o.cellExcelPoints = r.cellExcelPoints;
  o.cellDrawingUnits = r.cellDrawingUnits;
  o.fontExcelPoints = r.fontExcelPoints;
  o.fontDrawingUnits = r.fontDrawingUnits;
  o.textWFactor = r.textWFactor;
  o.cellScaleIndex = r.cellScaleIndex;
  o.fontScaleIndex = r.fontScaleIndex;
  o.cellScaleOpt = r.cellScaleOpt;
  o.fontScaleOpt = r.fontScaleOpt;
  o.borderThinWeight = r.borderThinWeight;
  o.borderMediumWeight = r.borderMediumWeight;
  o.borderThickWeight = r.borderThickWeight;
  o.defaultTextWeight = r.defaultTextWeight;
  o.boldLineWeight = r.boldLineWeight;
  o.thinColorIndex = r.thinColorIndex;
  o.mediumColorIndex = r.mediumColorIndex;
  o.thickColorIndex = r.thickColorIndex;
  o.regularColorIndex = r.regularColorIndex;
  o.boldColorIndex = r.boldColorIndex;
  o.lineClrOpt = r.lineClrOpt;
  o.textClrOpt = r.textClrOpt;
  o.importObj = r.importObj;
  CopyLevels(r, o);
  o.fontSizes = r.fontSizes;
  o.columnWidths = r.columnWidths;
  o.rowHeights = r.rowHeights;
}

// False for a null element; otherwise whether an attribute with this handler and id exists, even
// an empty one.
bool CZQUtiMStation::HasXAttribute(ElementRef element, XAttributeHandlerId handler, UInt32 xattrId) {
  return element && XAttributeHandle(element, handler, xattrId).IsValid();
}

// Returns 1 when a link was read, either from the attribute or through ReadXlsInfoFromLinkage when
// there is none, and 0 for null arguments or a record that does not decode.
int CZQUtiMStation::ReadTableLinkData(const MSElement* cell, xlslinkinfo* link, bool applyOptions) {
  if (!link || !cell) return 0;
  const ElementID id = mdlElement_getID(cell);
  // The attributes are read from the cached element of the active model, which is found again by
  // the cell's element id.
  const ElementRef element = dgnCache_findElemByID(mdlModelRef_getCache(mdlModelRef_getActive()), id);
  const XAttributeHandle linkAttribute(element, kHandler, kTableLinkXAttributeId);
  // An empty attribute carries no link: the linkages are read instead.
  if (!element || !HasData(linkAttribute)) return ReadXlsInfoFromLinkage(cell, link, applyOptions);
  // Any size other than exactly 2,088 bytes gives nullopt and is reported as corrupted.
  const auto record = DecodeTableLinkRecord(DataOf(linkAttribute));
  if (!record) {
    ShowLinkCorrupted(id);
    return 0;
  }
  // Keeps only the text before the first '|': "C:\a.xlsx|x" becomes "C:\a.xlsx"; when there is no
  // '|', find returns npos and the whole path is kept.
  link->workbookPath = record->workbookPath.substr(0, record->workbookPath.find('|'));
  link->range = record->range;
  link->sheet = record->sheetName;
  // A date text that does not parse leaves the time marked invalid rather than holding some
  // earlier value.
  if (!link->lastSaveTime.ParseDateTime(record->lastSaveTime.c_str()))
    link->lastSaveTime.SetStatus(COleDateTime::invalid);
  GridoraSetup* options = GetCurrentSetup();
  // The link is already filled in at this point, so a missing setup or applyOptions false still
  // returns success.
  if (!applyOptions || !options) return 1;
  const XAttributeHandle properties(element, kHandler, kTablePropertiesXAttributeId);
  // With no properties attribute, or an empty one, the current options are kept and the call still
  // succeeds.
  if (!HasData(properties)) return 1;
  const auto stored = DecodeTablePropertiesRecord(DataOf(properties));
  if (!stored) {
    // A damaged properties record returns 0 even though the link fields above have already been
    // written.
    ShowCorrupted(kPropertiesCorrupted, id);
    return 0;
  }
  CopyStoredProperties(*stored, *options);
  return 1;
}
