// The clipboard's data object: every call opens the clipboard for its own
// span, as the real one does, so a locked or busy clipboard fails the call
// with CLIPBRD_E_CANT_OPEN and later changes are seen.
#include "platform/com/data_object.h"
#include "platform/core/machine.h"
#include "platform/win/clipboard.h"

namespace {

// The medium each predefined format travels in; every other format is a
// global block.
DWORD MediumOf(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
      return TYMED_GDI;
    case CF_METAFILEPICT:
      return TYMED_MFPICT;
    case CF_ENHMETAFILE:
      return TYMED_ENHMF;
    default:
      return TYMED_HGLOBAL;
  }
}

// Opens the clipboard for one scope and closes it only if the open succeeded. Copying is deleted
// so that the close cannot run twice.
class OpenedClipboard {
 public:
  OpenedClipboard() : opened_(OpenClipboard(nullptr) != FALSE) {}
  ~OpenedClipboard() {
    if (opened_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool Opened() const { return opened_; }

 private:
  bool opened_;
};

// Holds no clipboard state of its own. Each method reopens the clipboard, so one object stays
// usable and sees changes made after OleGetClipboard.
class ClipboardDataObject final : public plat::RefCounted<IDataObject> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only IUnknown and IDataObject are answered; the out pointer was nulled first, so a refusal
    // leaves it null.
    if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
    *object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    OpenedClipboard clipboard;
    if (!clipboard.Opened()) return CLIPBRD_E_CANT_OPEN;
    // Aspect, index, availability and medium are all checked before the handle is asked for, so a
    // wrong description fails with its specific DV_E code.
    if (const HRESULT offered = Offered(*format); FAILED(offered)) return offered;
    const HANDLE data = GetClipboardData(format->cfFormat);
    if (data == nullptr) return DV_E_FORMATETC;  // delayed and not rendered
    // Only global blocks are copied; bitmap and metafile formats are logged and refused.
    if (MediumOf(format->cfFormat) != TYMED_HGLOBAL) {
      plat::LogNotImplemented("IDataObject::GetData of a bitmap or metafile");
      return E_NOTIMPL;
    }
    medium->tymed = TYMED_HGLOBAL;
    // The clipboard keeps its own block, and the caller receives a copy. With pUnkForRelease null,
    // the caller frees that copy itself.
    medium->hGlobal = plat::GlobalCopy(reinterpret_cast<HGLOBAL>(data));
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }

  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    OpenedClipboard clipboard;
    // The clipboard closes again as soon as `clipboard` leaves scope, right after the check.
    return clipboard.Opened() ? Offered(*format) : CLIPBRD_E_CANT_OPEN;
  }

  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET) return NotImplemented("IDataObject::EnumFormatEtc(DATADIR_SET)");
    OpenedClipboard clipboard;
    if (!clipboard.Opened()) return CLIPBRD_E_CANT_OPEN;
    std::vector<FORMATETC> offered;
    // EnumClipboardFormats(0) starts the walk and a return of 0 ends it. The formats are copied
    // into the vector while the clipboard is open, so the enumerator does not need it afterwards.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
      offered.push_back({static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, MediumOf(format)});
    *formats = plat::NewFormatEnumerator(std::move(offered));
    return S_OK;
  }

  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return NotImplemented("IDataObject::GetDataHere"); }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
    return NotImplemented("IDataObject::GetCanonicalFormatEtc");
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return NotImplemented("IDataObject::SetData"); }

 private:
  static HRESULT NotImplemented(const char* operation) {
    plat::LogNotImplemented(operation);
    return E_NOTIMPL;
  }

  // Whether the open clipboard offers `format` in the asked aspect and medium.
  static HRESULT Offered(const FORMATETC& format) {
    if (format.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (format.lindex != -1) return DV_E_LINDEX;
    if (!IsClipboardFormatAvailable(format.cfFormat)) return DV_E_FORMATETC;
    // tymed is a mask, so a caller asking for TYMED_HGLOBAL | TYMED_GDI matches CF_BITMAP through
    // its GDI bit.
    if ((format.tymed & MediumOf(format.cfFormat)) == 0) return DV_E_TYMED;
    return S_OK;
  }
};

}  // namespace

HRESULT OleGetClipboard(IDataObject** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  // A locked clipboard is refused at once. Otherwise the object is created, and each later call
  // can still fail on its own open.
  if (plat::ClipboardLocked()) return CLIPBRD_E_CANT_OPEN;
  *object = new ClipboardDataObject();
  return S_OK;
}
