#pragma once
// Data transfer objects: a format description (FORMATETC), a storage medium
// holding the data (STGMEDIUM), the data object that offers formats and the
// enumerator of its formats. Only global memory is handed out as a medium
// here.
#include <vector>

#include "platform/com/stream.h"
#include "platform/com/unknown.h"
#include "platform/core/export.h"
#include "platform/win/global_memory.h"

using CLIPFORMAT = WORD;

// {0000010E-0000-0000-C000-000000000046}
inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000103-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Media (TYMED).
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
inline constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068u);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
inline constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
inline constexpr HRESULT CLIPBRD_E_CANT_OPEN = static_cast<HRESULT>(0x800401D0u);

struct DVTARGETDEVICE;

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;  // always null here: no device-specific renderings
  DWORD dwAspect = DVASPECT_CONTENT;
  LONG lindex = -1;
  DWORD tymed = TYMED_NULL;
};

struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    HANDLE hHandle;  // a bitmap or metafile of TYMED_GDI / _MFPICT / _ENHMF
    IStream* pstm;
  };
  // When set, ReleaseStgMedium releases it instead of freeing the data.
  IUnknown* pUnkForRelease = nullptr;

  STGMEDIUM() : hGlobal(nullptr) {}
};

struct PLATFORM_API IEnumFORMATETC : IUnknown {
  // Copies up to `count` descriptions; S_FALSE when fewer were left.
  // `fetched` (optional) gets the number copied.
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  // S_FALSE when fewer than `count` were left to pass over.
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  // A new enumerator at the same place.
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

struct PLATFORM_API IDataObject : IUnknown {
  // The data in a new medium the caller releases with ReleaseStgMedium.
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // The data into the caller's medium.
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  // S_OK when GetData would succeed for `format`, else why not.
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  // The formats offered, in the object's order (DATADIR_GET).
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;

 protected:
  ~IDataObject() = default;
};

// Frees a medium's data by its kind (global block, stream), or releases
// pUnkForRelease instead when set; leaves the medium TYMED_NULL.
PLATFORM_API void ReleaseStgMedium(STGMEDIUM* medium);

// The clipboard as a data object (one that reads the clipboard when asked, so
// it sees later changes). CLIPBRD_E_CANT_OPEN while the clipboard is locked
// by another program, with a null *object.
PLATFORM_API HRESULT OleGetClipboard(IDataObject** object);

namespace plat {

// An enumerator over a fixed list of descriptions.
PLATFORM_API IEnumFORMATETC* NewFormatEnumerator(std::vector<FORMATETC> formats);

}  // namespace plat
