// fuzz-links: qnlGridora_static
// Excel's Resiliency values hold whatever Excel wrote. A value goes through
// the session's clearing as it would from the registry: the search must stay
// inside the data, agree with a plain search of both text forms, and the
// value must be removed exactly when it names the add-in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cad/excel/excel_environment.h"
#include "cad/excel/resiliency_search.h"
#include "fuzz/fuzz_machine.h"
#include "platform/core/textconv.h"
#include "platform/win/registry.h"

namespace {

constexpr char kKey[] = "Software\\Microsoft\\Office\\16.0\\Excel\\Resiliency\\DisabledItems";
constexpr char kValue[] = "fuzz";
constexpr std::size_t kReadLimit = 1024;

bool Contains(const std::string& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The same question asked the plain way: both forms, lower-cased.
bool Expected(const std::string& data) {
  const std::string folded = plat::ToLowerAscii(data);
  const std::string narrow = plat::ToLowerAscii(kAddinName);
  std::string wide;
  for (char ch : narrow) wide += std::string{ch, '\0'};
  return Contains(folded, narrow) || Contains(folded, wide);
}

bool ValueExists(HKEY key) {
  return RegQueryValueEx(key, kValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  // An exact-size heap copy, so the sanitizer sees any read past the value.
  const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                     reinterpret_cast<const std::byte*>(data) + size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool names = Expected(text);
  if (ResiliencyDataNames(bytes, kAddinName) != names) std::abort();

  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    std::abort();
  RegSetValueEx(key, kValue, 0, REG_BINARY, data, static_cast<DWORD>(size));
  ClearExcelResiliency(kAddinName);
  // Longer values cannot be read whole and are left alone.
  if (ValueExists(key) == (names && size <= kReadLimit)) std::abort();
  RegDeleteValue(key, kValue);
  RegCloseKey(key);
  return 0;
}
