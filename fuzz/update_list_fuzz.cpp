// fuzz-links: qnlGridora_static
// Turns arbitrary server answers into the update check's outcome: the first
// byte picks the HTTP status, the rest is the body. A version read from a line
// is never empty and never starts or ends with white space; only a read
// version shows the download link; the status line is never empty.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cad/dialogs/update_list.h"
#include "fuzz/fuzz_machine.h"

namespace {

constexpr DWORD kStatuses[] = {200, 404, 500, 0};

gridora::LineReader Lines(const std::string& body) {
  auto stream = std::make_shared<std::istringstream>(body);
  return [stream](std::string& line) { return static_cast<bool>(std::getline(*stream, line)); };
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  if (size == 0) return 0;
  const DWORD status = kStatuses[data[0] % std::size(kStatuses)];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string listed = gridora::ReadListedVersion(Lines(body));
  if (!listed.empty() && (IsBlank(listed.front()) || IsBlank(listed.back()))) std::abort();
  const gridora::UpdateCheckOutcome outcome = gridora::EvaluateUpdateAnswer(status, Lines(body));
  if (outcome.status.empty()) std::abort();
  if (outcome.result == 1 && (status != 200 || listed.empty())) std::abort();
  if (outcome.showLink && outcome.result != 1) std::abort();
  if (outcome.showLink == (gridora::IsVersionCurrent(listed) == 1) && outcome.result == 1) std::abort();
  return 0;
}
