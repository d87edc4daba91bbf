#pragma once
// Drawing objects of the class library: thin owners of a handle. FromHandle
// gives a wrapper object (kept until the machine is reset) for a handle that
// no object owns.
#include "platform/core/export.h"
#include "platform/win/gdi.h"

class PLATFORM_API CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Frees the object it owns.
  BOOL DeleteObject();
  HGDIOBJ Detach();

  HGDIOBJ m_hObject = nullptr;

 protected:
  bool owned_ = false;  // wrappers do not free their handle
};

class PLATFORM_API CFont : public CGdiObject {
 public:
  operator HFONT() const { return m_hObject; }
  static CFont* FromHandle(HFONT font);
};

class PLATFORM_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour);
  BOOL CreateSolidBrush(COLORREF colour);
  operator HBRUSH() const { return m_hObject; }
  static CBrush* FromHandle(HBRUSH brush);
};
