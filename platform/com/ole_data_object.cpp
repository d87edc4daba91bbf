/*
 * Wraps one IDataObject and an optional format enumerator over it. Release, Detach and Attach all
 * end any enumeration first, so formats_ never outlives the object it came from. Each query builds
 * a FORMATETC for the asked format, defaulting to content in global memory. GetGlobalData turns a
 * fetched medium into a block the caller owns.
 */
#include "platform/com/ole_data_object.h"

namespace {

// The description asked for when the caller gives none: the content as
// global memory.
FORMATETC GlobalDescription(CLIPFORMAT format, const FORMATETC* description) {
  // A given description keeps its aspect, index and media, but its cfFormat is overwritten with
  // `format`.
  FORMATETC asked = description ? *description : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  asked.cfFormat = format;
  return asked;
}

}  // namespace

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Attach(IDataObject* object, BOOL autoRelease) {
  // The previous object is released, when owned, before the new one is taken.
  Release();
  object_ = object;
  autoRelease_ = autoRelease;
}

IDataObject* COleDataObject::Detach() {
  EndEnumFormats();
  IDataObject* object = object_;
  // Nulled so that the destructor's Release does not also release the object handed back.
  object_ = nullptr;
  return object;
}

void COleDataObject::Release() {
  EndEnumFormats();
  if (object_ && autoRelease_) object_->Release();
  object_ = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
  Release();
  IDataObject* clipboard = nullptr;
  if (FAILED(OleGetClipboard(&clipboard))) return FALSE;
  Attach(clipboard, TRUE);
  return TRUE;
}

void COleDataObject::BeginEnumFormats() {
  EndEnumFormats();
  // If EnumFormatEtc leaves formats_ null, GetNextFormat returns FALSE at once.
  if (object_) object_->EnumFormatEtc(DATADIR_GET, &formats_);
}

BOOL COleDataObject::GetNextFormat(FORMATETC* format) {
  if (!formats_ || !format) return FALSE;
  ULONG fetched = 0;
  return formats_->Next(1, format, &fetched) == S_OK && fetched == 1 ? TRUE : FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, FORMATETC* description) {
  if (!object_) return FALSE;
  FORMATETC asked = GlobalDescription(format, description);
  // Without a description any medium is accepted, so a bitmap counts as available even though
  // GetData would ask for global memory only.
  if (!description) asked.tymed = TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF;
  return object_->QueryGetData(&asked) == S_OK ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* description) {
  if (!object_ || !medium) return FALSE;
  FORMATETC asked = GlobalDescription(format, description);
  return SUCCEEDED(object_->GetData(&asked, medium)) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, FORMATETC* description) {
  STGMEDIUM medium;
  if (!GetData(format, &medium, description)) return nullptr;
  // A medium of another type is released and refused, since its handle cannot be returned as an
  // HGLOBAL.
  if (medium.tymed != TYMED_HGLOBAL) {
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // With no pUnkForRelease, the block is already the caller's to free.
  if (!medium.pUnkForRelease) return medium.hGlobal;
  // The block belongs to someone else: the caller gets a copy of its own.
  HGLOBAL copy = plat::GlobalCopy(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return copy;
}

void COleDataObject::EndEnumFormats() {
  if (formats_) formats_->Release();
  formats_ = nullptr;
}
