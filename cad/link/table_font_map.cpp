// The font map of a table on its cell: string linkages 21 and 20 (the
// Base64 text and its length) or XAttribute id 2 (the archived bytes).
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/model/util/base64.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/uti_func.h"
#include "cad/link/linkage_text.h"
#include "cad/link/table_link_records.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/archive/archive.h"
#include "platform/cad/design_file.h"
#include "platform/cad/linkages.h"
#include "platform/cad/message_box.h"
#include "platform/cad/xattributes.h"

namespace {

constexpr char kFontMapCorrupted[] = "The font map in the table corrupted. Element Id: ";
constexpr int kLengthChars = 260;

void ShowCorrupted(ElementID id) {
  const std::string text = kFontMapCorrupted + std::to_string(static_cast<long long>(id)) + ".";
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text.c_str(), MSGBOX_ICON_CRITICAL);
}

// Loads archived bytes over a copy of the map, so a bad archive changes nothing.
bool LoadArchivedFontMap(std::span<const BYTE> bytes, ExcelFontMapArray& map) {
  ExcelFontMapArray loaded = map;
  try {
    CArchive archive(bytes);
    loaded.Serialize(archive);
  } catch (const CArchiveException&) {
    return false;
  }
  map = std::move(loaded);
  return true;
}

// The number stored under key 21; 0 when there is none.
long StoredLength(const MSElement* cell) {
  std::u16string text(kLengthChars + 1, u'\0');
  if (mdlLinkage_extractNamedStringLinkageByIndex(text.data(), kLengthChars, cell,
                                                  table_link_key::kFontMapLength, 0) != SUCCESS) {
    return 0;
  }
  std::string narrow(text.begin(), text.begin() + static_cast<long>(text.find(u'\0')));
  errno = 0;
  return std::strtol(narrow.c_str(), nullptr, 10);
}

}  // namespace

int CZQUtiMStation::WriteFontMapLinkage(MSElement* cell) {
  GridoraSetup* setup = GetCurrentSetup();
  if (!cell || !setup || setup->useFontOpt != 0) return 0;
  std::vector<BYTE> bytes;
  {
    CArchive archive(bytes, CArchive::store);
    setup->fontMap.Serialize(archive);
    archive.Close();
  }
  return CUtiFunc::AppendDataLinkage(cell, bytes.data(), bytes.size(), table_link_key::kFontMapLength,
                                     table_link_key::kFontMapText);
}

int CZQUtiMStation::ReadFontMapLinkage(const MSElement* cell) {
  GridoraSetup* setup = GetCurrentSetup();
  if (!setup) return 0;
  if (setup->useFontOpt != 0) return 1;
  const long length = StoredLength(cell);
  if (length <= 0) return 1;
  std::string text;
  // A length beyond the text present is damage, not a reason to allocate.
  if (!ReadWholeNamedLinkage(cell, table_link_key::kFontMapText, text) ||
      static_cast<unsigned long>(length) > text.size()) {
    ShowCorrupted(mdlElement_getID(cell));
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  // A text that does not decode has been reported by the decoder.
  if (!CBase64::decode(std::string_view(text).substr(0, static_cast<std::size_t>(length)), bytes)) return 0;
  if (!LoadArchivedFontMap(bytes, setup->fontMap)) {
    ShowCorrupted(mdlElement_getID(cell));
    return 0;
  }
  return 1;
}

int CZQUtiMStation::ReadTableFontMap(ElementRef element) {
  GridoraSetup* setup = GetCurrentSetup();
  if (!element || !setup || setup->useFontOpt != 0) return 0;
  XAttributeHandle handle(element, XAttributeHandlerId(kTableXAttributeMajor, kTableXAttributeMinor),
                          kTableFontMapXAttributeId);
  if (handle.IsValid() && handle.GetSize() > 0) {
    const auto* data = static_cast<const BYTE*>(handle.PeekData());
    if (LoadArchivedFontMap({data, handle.GetSize()}, setup->fontMap)) return 1;
  }
  ShowCorrupted(elementRef_getElemID(element));
  return 0;
}
