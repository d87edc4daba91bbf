/*
 * Provides fake device contexts: each handle is a key into a table of Recording entries, and CDC
 * drawing calls append DcCall records to the entry instead of painting. Text calls are stamped
 * with the entry's colours and background mode at the moment they are made. A caller creates a
 * handle, wraps it with FromHandle or Attach, draws, reads the calls with RecordedCalls and
 * releases the handle. A handle that is unknown, released or cleared by a machine reset records
 * nothing and reads back default values.
 */
#include "platform/dialogs/dc.h"

#include <map>
#include <memory>

#include "platform/core/machine.h"

namespace {

// Handles count up from here in steps of 4 (0x30010, 0x30014, …) and are not reused until a reset.
constexpr std::uintptr_t kFirstDc = 0x30010;
constexpr std::uintptr_t kDcStep = 4;

// A recording context: the state drawing calls use, and what they drew.
struct Recording {
  COLORREF text = 0;
  // The defaults for a new context are black text on an opaque white background and no font.
  COLORREF background = RGB(255, 255, 255);
  int mode = OPAQUE;
  HFONT font = nullptr;
  std::vector<plat::DcCall> calls;
  // Owned by the entry, so it is destroyed on release or reset and CDC pointers from FromHandle
  // become invalid then.
  std::unique_ptr<CDC> wrapper;
};

struct DcTable {
  std::map<std::uintptr_t, Recording> contexts;
  std::uintptr_t next = kFirstDc;
};

DcTable& DeviceContexts() {
  static DcTable table;
  return table;
}

const bool kDcRegistered = [] {
  // Replaces the whole table, counter included, so handles start again at kFirstDc.
  plat::RegisterResetHook([](const plat::MachineOptions&) { DeviceContexts() = DcTable{}; });
  return true;
}();

Recording* Find(HDC dc) {
  auto it = DeviceContexts().contexts.find(reinterpret_cast<std::uintptr_t>(dc));
  return it == DeviceContexts().contexts.end() ? nullptr : &it->second;
}

COLORREF BrushColourOf(CBrush* brush) {
  COLORREF colour = 0;
  // A null brush records colour 0.
  if (brush) plat::BrushColour(brush->m_hObject, &colour);
  return colour;
}

}  // namespace

namespace plat {

HDC CreateRecordingDC() {
  const std::uintptr_t key = DeviceContexts().next;
  DeviceContexts().next += kDcStep;
  // operator[] default-constructs the entry, which makes the handle live.
  DeviceContexts().contexts[key];
  return reinterpret_cast<HDC>(key);
}

const std::vector<DcCall>& RecordedCalls(HDC dc) {
  static const std::vector<DcCall> kNone;
  Recording* recording = Find(dc);
  // An unknown handle gets a shared empty list; otherwise the reference stays valid until the
  // handle is released or reset.
  return recording ? recording->calls : kNone;
}

void ReleaseRecordingDC(HDC dc) { DeviceContexts().contexts.erase(reinterpret_cast<std::uintptr_t>(dc)); }

}  // namespace plat

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC dc) {
  Recording* recording = Find(dc);
  if (!recording) return nullptr;
  // Created once per context, so every FromHandle call for the same handle returns the same
  // object.
  if (!recording->wrapper) {
    recording->wrapper = std::make_unique<CDC>();
    recording->wrapper->m_hDC = dc;
  }
  return recording->wrapper.get();
}

BOOL CDC::Attach(HDC dc) {
  // Refuses when this object already holds a context or the handle is not live.
  if (m_hDC || !Find(dc)) return FALSE;
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  // Only forgets the handle; the recording stays until ReleaseRecordingDC.
  m_hDC = nullptr;
  return dc;
}

namespace {

// Records a call with the context's text state; nothing for a dead context.
void Record(HDC dc, plat::DcCall call) {
  Recording* recording = Find(dc);
  if (!recording) return;
  // Only text calls take the colour state; fill and frame calls carry their own colour.
  if (call.kind == plat::DcCallKind::TextOut || call.kind == plat::DcCallKind::DrawText) {
    call.colour = recording->text;
    call.background = recording->background;
    call.backgroundMode = recording->mode;
  }
  recording->calls.push_back(std::move(call));
}

template <class T>
T Swap(HDC dc, T Recording::*field, T value) {
  Recording* recording = Find(dc);
  // A dead context stores nothing and returns T{} as the previous value.
  if (!recording) return T{};
  T old = recording->*field;
  recording->*field = value;
  return old;
}

template <class T>
T Read(HDC dc, T Recording::*field) {
  Recording* recording = Find(dc);
  return recording ? recording->*field : T{};
}

}  // namespace

COLORREF CDC::SetTextColor(COLORREF colour) { return Swap(m_hDC, &Recording::text, colour); }
COLORREF CDC::SetBkColor(COLORREF colour) { return Swap(m_hDC, &Recording::background, colour); }
int CDC::SetBkMode(int mode) { return Swap(m_hDC, &Recording::mode, mode); }
COLORREF CDC::GetTextColor() const { return Read(m_hDC, &Recording::text); }
COLORREF CDC::GetBkColor() const { return Read(m_hDC, &Recording::background); }
int CDC::GetBkMode() const { return Read(m_hDC, &Recording::mode); }

CFont* CDC::SelectObject(CFont* font) {
  // A null font stores nullptr; the previous font comes back wrapped by CFont::FromHandle.
  return CFont::FromHandle(Swap(m_hDC, &Recording::font, font ? static_cast<HFONT>(font->m_hObject) : nullptr));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
  if (!rect) return;
  plat::DcCall call;
  call.kind = plat::DcCallKind::FillSolidRect;
  call.rect = *rect;
  call.colour = colour;
  Record(m_hDC, call);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
  // Width and height become right and bottom, e.g. (10, 20, 30, 40) gives {10, 20, 40, 60}.
  const RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, colour);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
  if (!rect) return;
  plat::DcCall call;
  call.kind = plat::DcCallKind::FillRect;
  call.rect = *rect;
  call.colour = BrushColourOf(brush);
  Record(m_hDC, call);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  if (!rect) return;
  plat::DcCall call;
  call.kind = plat::DcCallKind::FrameRect;
  call.rect = *rect;
  call.colour = BrushColourOf(brush);
  Record(m_hDC, call);
}

void CDC::DrawFocusRect(const RECT* rect) {
  if (!rect) return;
  plat::DcCall call;
  call.kind = plat::DcCallKind::DrawFocusRect;
  call.rect = *rect;
  Record(m_hDC, call);
}

BOOL CDC::TextOut(int x, int y, const char* text, int length) {
  if (!Find(m_hDC)) return FALSE;
  plat::DcCall call;
  call.kind = plat::DcCallKind::TextOut;
  call.x = x;
  call.y = y;
  // A negative length takes the text up to its terminator; a null text records "".
  call.text = !text ? "" : length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  Record(m_hDC, call);
  return TRUE;
}

int CDC::DrawText(const char* text, RECT* rect, UINT format) {
  if (!rect || !Find(m_hDC)) return 0;
  const SIZE extent = plat::TextExtent(text);
  // Measuring only resizes the rectangle from its left and top corner; nothing is recorded.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + extent.cx;
    rect->bottom = rect->top + extent.cy;
    return extent.cy;
  }
  plat::DcCall call;
  call.kind = plat::DcCallKind::DrawText;
  call.rect = *rect;
  call.text = text ? text : "";
  call.format = format;
  Record(m_hDC, call);
  return extent.cy;
}

SIZE CDC::GetTextExtent(const char* text, int length) const { return plat::TextExtent(text, length); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!metrics) return FALSE;
  *metrics = TEXTMETRIC{plat::kFontHeight, plat::kFontAscent, plat::kFontHeight - plat::kFontAscent, 0, 0,
                        plat::kFontCharWidth, plat::kFontCharWidth};
  return TRUE;
}
