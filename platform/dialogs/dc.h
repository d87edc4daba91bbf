#pragma once
// Device contexts. Nothing is painted on the desktop: a device context
// records every drawing call, in order, with the state it was made in, so a
// test (or the user driver rendering an owner-drawn item) reads what was
// drawn. Text is measured with the one metric of gdi.h.
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/gdi_objects.h"
#include "platform/win/windows.h"

namespace plat {

enum class DcCallKind {
  FillSolidRect,  // rect, colour
  FillRect,       // rect, colour (the brush's)
  FrameRect,      // rect, colour (the brush's)
  DrawFocusRect,  // rect
  TextOut,        // x, y, text, colour (text colour), background colour, mode
  DrawText,       // rect, text, format, colour (text colour)
};

// One recorded call.
struct PLATFORM_API DcCall {
  DcCallKind kind = DcCallKind::FillSolidRect;
  RECT rect{};
  int x = 0;
  int y = 0;
  std::string text{};
  COLORREF colour = 0;      // fill, frame or text colour
  COLORREF background = 0;  // TextOut/DrawText: the background colour
  int backgroundMode = 0;   // TextOut/DrawText: OPAQUE or TRANSPARENT
  UINT format = 0;          // DrawText
};

// Makes a recording device context; its handle works with CDC::FromHandle
// until it is released. The calls recorded on it so far.
PLATFORM_API HDC CreateRecordingDC();
PLATFORM_API const std::vector<DcCall>& RecordedCalls(HDC dc);
PLATFORM_API void ReleaseRecordingDC(HDC dc);

}  // namespace plat

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_CALCRECT = 0x0400;

class PLATFORM_API CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // The object for a recording context (a wrapper kept until release).
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();
  HDC GetSafeHdc() const { return m_hDC; }

  // Each answers the previous value.
  COLORREF SetTextColor(COLORREF colour);
  COLORREF SetBkColor(COLORREF colour);
  int SetBkMode(int mode);
  COLORREF GetTextColor() const;
  COLORREF GetBkColor() const;
  int GetBkMode() const;
  // The font selected before; fonts only change nothing in the metric.
  CFont* SelectObject(CFont* font);

  void FillSolidRect(const RECT* rect, COLORREF colour);
  void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
  void FillRect(const RECT* rect, CBrush* brush);
  void FrameRect(const RECT* rect, CBrush* brush);
  void DrawFocusRect(const RECT* rect);
  BOOL TextOut(int x, int y, const char* text, int length = -1);
  // Records the text in the rectangle; with DT_CALCRECT only measures it
  // (the rectangle's right and bottom set by the extent). The text height.
  int DrawText(const char* text, RECT* rect, UINT format);

  SIZE GetTextExtent(const char* text, int length = -1) const;
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

  HDC m_hDC = nullptr;
};
