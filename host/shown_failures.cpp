/*
 * Judges transcript records as failures by their kind and by a fixed set of opening phrases, and
 * renders a record as the one-line text kept in failure lists.
 */
#include "host/shown_failures.h"

#include <algorithm>
#include <string_view>

namespace gridora::host {
namespace {

// How the libraries' texts that report a failure begin.
constexpr std::string_view kFailurePrefixes[] = {"Unable to", "Cannot ", "Failed", "Unknown error"};

}  // namespace

// Matching is case-sensitive and only at the start, so "cannot open" or "File: Cannot open" do not
// count.
bool SaysFailure(const std::string& text) {
  return std::any_of(std::begin(kFailurePrefixes), std::end(kFailurePrefixes),
                     [&](std::string_view prefix) { return text.starts_with(prefix); });
}

bool ReportsFailure(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  switch (record.kind) {
    // Any non-empty error field counts, whatever its words; prompts and status never do.
    case OutputKind::Error: return !record.text.empty();
    case OutputKind::Message:
    case OutputKind::MessageBox:
    case OutputKind::AdvisoryBox:
    case OutputKind::MessageCenter: return SaysFailure(record.text) || SaysFailure(record.detail);
    default: return false;
  }
}

std::string ShownText(const plat::cad::OutputRecord& record) {
  // For example, text "Cannot open" with detail "a.dgn\n" gives "Cannot open: a.dgn".
  std::string text = record.detail.empty() ? record.text : record.text + ": " + record.detail;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace gridora::host
