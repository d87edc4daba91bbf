// fuzz-links: qnlGridora_static
// A table's font map is read back from Base64 text stored in the drawing.
// Decoding any text must stay in bounds, and a successful decode must
// re-encode to a text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/model/util/base64.h"
#include "fuzz/fuzz_machine.h"
#include "platform/cad/transcript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  std::u16string wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  for (const bool useWide : {false, true}) {
    std::vector<std::uint8_t> bytes;
    const int ok = useWide ? CBase64::decode(std::u16string_view(wide), bytes)
                           : CBase64::decode(std::string_view(narrow), bytes);
    if (!ok) continue;
    const std::u16string again = CBase64::encodeWide(bytes.data(), bytes.size());
    std::vector<std::uint8_t> back;
    if (CBase64::decode(std::u16string_view(again), back) != 1 || back != bytes) std::abort();
  }
  plat::cad::ClearTranscript();  // each failed decode records its message box
  return 0;
}
