// fuzz-links:
// Reads arbitrary date texts. A text that reads as a valid date must format
// to a text that reads back as the same date.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "platform/win/ole_date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::string text(reinterpret_cast<const char*>(data), size);
  COleDateTime value;
  if (!value.ParseDateTime(text.c_str()) || value.GetStatus() != COleDateTime::valid) return 0;
  COleDateTime again;
  if (!again.ParseDateTime(value.Format().c_str()) || again != value) std::abort();
  return 0;
}
