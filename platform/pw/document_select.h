#pragma once
// The parameter block of the document selection dialog (aaApi_DocumentSelectDlg),
// laid out as the 64-bit client library lays it out: 144 bytes, the caller
// zeroes it and sets the request fields; the dialog fills the result arrays.
#include <cstddef>

#include "platform/com/guid.h"
#include "platform/core/wintypes.h"

// Request flags at offset 0.
inline constexpr DWORD AADOCSEL_LOCAL_FILES = 0x80;      // give the local files of the documents
inline constexpr DWORD AADOCSEL_EXPORT = 0x100;          // with 0x80: fresh exports in the temporary folder
inline constexpr DWORD AADOCSEL_GUIDS = 0x10000;         // give the documents' GUIDs, fetch nothing
// Request flag at offset 4.
inline constexpr DWORD AADOCSEL_SINGLE_DOCUMENT = 0x400;  // one document only

struct AADOCSELECT_PARAM {
  DWORD flags;              // 0
  DWORD flags2;             // 4
  BYTE reserved8[48];       // 8
  WCHAR** fileNames;        // 56: out, null-terminated array, freed with aaApi_Free
  LONG exportMode;          // 64: set to 1 by callers that ask for exports
  BYTE reserved68[52];      // 68
  GUID* guids;              // 120: out, array ended by GUID_NULL, freed with aaApi_Free
  BYTE reserved128[16];     // 128
};

static_assert(sizeof(AADOCSELECT_PARAM) == 144);
static_assert(offsetof(AADOCSELECT_PARAM, flags) == 0);
static_assert(offsetof(AADOCSELECT_PARAM, flags2) == 4);
static_assert(offsetof(AADOCSELECT_PARAM, fileNames) == 56);
static_assert(offsetof(AADOCSELECT_PARAM, exportMode) == 64);
static_assert(offsetof(AADOCSELECT_PARAM, guids) == 120);
