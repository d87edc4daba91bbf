#pragma once
// The class library's wrapper of a data object: attaches to one (the
// clipboard's, usually), walks its formats and fetches data as global memory.
#include "platform/com/data_object.h"
#include "platform/core/export.h"

class PLATFORM_API COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // Takes `object`; with `autoRelease` its reference is released with the
  // wrapper (or by Release).
  void Attach(IDataObject* object, BOOL autoRelease = TRUE);
  // Gives the object back without releasing it.
  IDataObject* Detach();
  // Drops the object (and any enumeration).
  void Release();
  // Attaches to the clipboard's data object; FALSE when it cannot be had.
  BOOL AttachClipboard();

  // Starts a walk of the offered formats; GetNextFormat gives them in order
  // and FALSE after the last (or when the walk could not start).
  void BeginEnumFormats();
  BOOL GetNextFormat(FORMATETC* format);

  BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* description = nullptr);
  // The data in a medium the caller releases (ReleaseStgMedium).
  BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* description = nullptr);
  // The data as a global block the caller frees (GlobalFree); null when the
  // format cannot be fetched as global memory.
  HGLOBAL GetGlobalData(CLIPFORMAT format, FORMATETC* description = nullptr);

 private:
  void EndEnumFormats();

  IDataObject* object_ = nullptr;
  IEnumFORMATETC* formats_ = nullptr;
  BOOL autoRelease_ = TRUE;
};
