/*
 * Keeps the wrappers that FromHandle hands out in one map per type, keyed by handle, and a machine
 * reset clears them. A brush made through CreateSolidBrush owns its handle and frees it in
 * DeleteObject or in the destructor. A wrapper never frees the handle it holds.
 */
#include "platform/dialogs/gdi_objects.h"

#include <map>
#include <memory>

#include "platform/core/machine.h"

namespace {

template <class T>
std::map<HGDIOBJ, std::unique_ptr<T>>& Wrappers() {
  static std::map<HGDIOBJ, std::unique_ptr<T>> wrappers;
  return wrappers;
}

const bool kGdiObjectsRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    // Clearing destroys every wrapper, so any pointer that FromHandle returned before the reset
    // must not be used afterwards.
    Wrappers<CFont>().clear();
    Wrappers<CBrush>().clear();
  });
  return true;
}();

template <class T>
T* Wrapper(HGDIOBJ handle) {
  if (!handle) return nullptr;
  // operator[] creates an empty slot on the first lookup, so each handle gets one wrapper and
  // later calls return the same pointer.
  auto& wrapper = Wrappers<T>()[handle];
  if (!wrapper) {
    wrapper = std::make_unique<T>();
    wrapper->m_hObject = handle;
  }
  return wrapper.get();
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // A wrapper only forgets its handle and reports TRUE.
  const BOOL deleted = owned_ ? ::DeleteObject(m_hObject) : TRUE;
  m_hObject = nullptr;
  owned_ = false;
  return deleted;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  owned_ = false;
  return handle;
}

CFont* CFont::FromHandle(HFONT font) { return Wrapper<CFont>(font); }

CBrush::CBrush(COLORREF colour) { CreateSolidBrush(colour); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  // An object that already holds a handle returns FALSE and keeps that handle.
  if (m_hObject) return FALSE;
  m_hObject = ::CreateSolidBrush(colour);
  owned_ = true;
  return m_hObject ? TRUE : FALSE;
}

CBrush* CBrush::FromHandle(HBRUSH brush) { return Wrapper<CBrush>(brush); }
