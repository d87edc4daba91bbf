// fuzz-links:
// Text that arrives from a workbook or a caller: conversions from a BSTR to
// every scalar type, date parsing and GUID parsing. Nothing may crash, leak
// or read out of bounds, and a parsed date must read back from its own text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/com/variant_convert.h"
#include "platform/core/textconv.h"

namespace {

constexpr VARTYPE kTargets[] = {VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT,
                                VT_R4, VT_R8,  VT_CY, VT_DATE, VT_BOOL, VT_BSTR, VT_NULL, VT_DISPATCH};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  std::string text(reinterpret_cast<const char*>(data), size);
  VARIANT source = plat::MakeVariantBstr(text);
  for (VARTYPE target : kTargets) {
    VARIANT result;
    VariantInit(&result);
    if (SUCCEEDED(VariantChangeType(&result, &source, 0, target)) && result.vt != target) std::abort();
    VariantClear(&result);
  }
  VariantClear(&source);

  if (auto date = plat::ParseVariantDate(text)) {
    auto again = plat::ParseVariantDate(plat::FormatVariantDate(*date));
    if (!again || std::fabs(*again - *date) > 1.0 / 86400) std::abort();
  }
  GUID guid;
  if (plat::ParseGuid(text, &guid) && !plat::EqualsNoCase(plat::GuidToString(guid), text)) std::abort();
  return 0;
}
