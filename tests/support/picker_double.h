#pragma once
// The stand-in for the document-management component's pickers
// (tests/fixtures/pw_picker_double.cpp): installed under the component's file
// name, it answers from the user's registry key
// "Software\GridoraTests\PickerDouble" and notes there how it was called.
#include <filesystem>
#include <string>

#include "platform/win/registry.h"

namespace gridora::testing {

inline constexpr char kPickerDoubleKey[] = "Software\\GridoraTests\\PickerDouble";

// Copies a built module ("pw_picker_double", or another to see a component
// without the pickers) into `folder` (a host folder) as GridoraPW.dll.
inline void InstallAsComponent(const char* module, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(GRIDORA_BIN_DIR) + "/" + module + ".so", folder / "GridoraPW.dll",
                             std::filesystem::copy_options::overwrite_existing);
}

// What the double's next calls answer: the result and the text put in the
// caller's buffer.
inline void SetPickerAnswer(DWORD result, const std::string& fileName) {
  HKEY key = nullptr;
  RegCreateKeyEx(HKEY_CURRENT_USER, kPickerDoubleKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueEx(key, "Result", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&result), sizeof result);
  RegSetValueEx(key, "FileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(fileName.c_str()),
                static_cast<DWORD>(fileName.size() + 1));
  RegCloseKey(key);
}

// How the double was last called: "SeenMode" or "SeenSize"; 0 before any call.
inline DWORD PickerSeen(const char* name) {
  HKEY key = nullptr;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kPickerDoubleKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
  }
  return value;
}

}  // namespace gridora::testing
