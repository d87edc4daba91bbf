#pragma once
// Pictures made from image bytes: OleLoadPicture reads a Windows bitmap file
// (with its file header) from a stream and gives a picture object answering
// IPicture and IPictureDisp. Its automation members are IPictureDisp's:
// Handle (the bitmap's handle), hPal (0), Type (PICTYPE_BITMAP), Width and
// Height in HIMETRIC (0.01 mm; a pixel is 2540/96 of them, rounded). Other
// image formats, and bitmaps whose header or pixel data do not hold
// together, are CTL_E_INVALIDPICTURE.
#include "platform/com/dispatch.h"
#include "platform/com/stream.h"
#include "platform/core/export.h"

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
inline constexpr IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
// {7BF80981-BF32-101A-8BBB-00AA00300CAB}
inline constexpr IID IID_IPictureDisp = {0x7BF80981, 0xBF32, 0x101A,
                                         {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

inline constexpr DISPID DISPID_PICT_HANDLE = 0;
inline constexpr DISPID DISPID_PICT_HPAL = 2;
inline constexpr DISPID DISPID_PICT_TYPE = 3;
inline constexpr DISPID DISPID_PICT_WIDTH = 4;
inline constexpr DISPID DISPID_PICT_HEIGHT = 5;

inline constexpr short PICTYPE_BITMAP = 1;
inline constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1u);

// HIMETRIC units per inch, and the pixels per inch of the desktop's screen.
inline constexpr int kHimetricPerInch = 2540;
inline constexpr int kScreenPixelsPerInch = 96;

// Reads `size` bytes of the stream (0: to its end) as a picture and gives its
// interface `iid` in *picture (null on failure). E_POINTER for a null stream
// or out pointer; E_NOINTERFACE for an interface pictures do not answer.
PLATFORM_API HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** picture);
