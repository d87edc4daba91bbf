#pragma once
// Profile values of the product below one process-wide root key and
// company-and-product path ("Velmora\VelmoraQNV8i" below HKEY_CURRENT_USER in
// practice): HKCU\software\<path>\<section>\<name>. Registry failures never
// reach the user: reads give their defaults, writes give 0. Every operation
// below the path fails at once while the path is empty. Opening a section
// creates it, for reads as well as writes.
//
// The CAD library and the spreadsheet add-in each carry their own copy of this
// class (and so of its root and path).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

class CRegistry {
 public:
  // Sets the root key and the company-and-product path used from now on.
  static void SetRoot(HKEY root, const char* path);

  // <root>\software\<path>, created when missing; null on failure. The caller
  // closes it.
  static HKEY OpenProductKey();
  // The product key for an empty (or null) section, else its section key,
  // created when missing; null on failure. The caller closes it.
  static HKEY OpenSectionKey(const char* section);

  // The value's DWORD; the default when the value is missing, cannot be read
  // or is not exactly 4 bytes long.
  static int GetInt(const char* section, const char* name, int defaultValue);
  // The value's text; the default on any failure (also for a value that is
  // not text).
  static std::string GetString(const char* section, const char* name, const char* defaultValue);
  // The value's bytes in a buffer of their own; 1 on success, else 0 with a
  // null buffer and size 0.
  static BOOL GetBinary(const char* section, const char* name, std::unique_ptr<BYTE[]>& data, UINT& size);

  // A REG_DWORD of 4 bytes; 1 on success.
  static BOOL SetInt(const char* section, const char* name, int value);
  // A REG_SZ with the text and its terminator. A null name deletes the whole
  // section key; a null text deletes the value. 1 on success.
  static BOOL SetString(const char* section, const char* name, const char* text);
  // A REG_BINARY; 1 on success.
  static BOOL SetBinary(const char* section, const char* name, const BYTE* data, UINT size);

  // Opens root\keyPath for reading. With `subkeys` set, appends the names of
  // all its subkeys to `names`; otherwise appends, for every REG_SZ value, its
  // name to `names` and its text to `data` (names and texts of up to 259
  // characters; other types, and longer entries, are skipped). 1 when the key
  // could be opened.
  static BOOL EnumValues(HKEY root, const char* keyPath, BOOL subkeys, std::vector<std::string>& names,
                         std::vector<std::string>& data);

  static BOOL DeleteValue(const char* section, const char* name);
  // Deletes the section key below the product key (not one that has subkeys).
  static BOOL DeleteKey(const char* section);
  // 1 when HKLM\SOFTWARE\<path> opens with query and set-value rights.
  static BOOL IsMachineKeyWritable(const char* path);
};
