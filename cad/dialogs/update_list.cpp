/*
 * Turns the update server's answer into the dialog's outcome. EvaluateUpdateAnswer checks the HTTP
 * status, and ReadListedVersion pulls the version from the body through the caller's line reader.
 * IsVersionCurrent then compares that version with the built-in one part by part, and ShownVersion
 * shortens a long version for the status line. Nothing here touches the network or the window.
 */
#include "cad/dialogs/update_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <vector>

#include "cad/model/util/product_texts.h"
#include "cad/model/util/trimmed_text.h"
#include "cad/model/util/uti_func.h"
#include "platform/core/textconv.h"

namespace gridora {
namespace {

constexpr DWORD kHttpOk = 200;
constexpr char kKeyFormat[] = "%s*%s:";
constexpr char kKeyMaker[] = "QN";
constexpr char kPartSeparator[] = ".";
constexpr char kFailedStatusFormat[] = "Network connection failed: %ld.";
constexpr char kNoVersionStatus[] = "The update list has no version information.";
constexpr char kCurrentStatus[] = "Gridora version is current and up-to-date.";
constexpr char kNewVersionFormat[] = "The new version %s is available.\nPlease download the new version by visiting";
constexpr char kCutMark[] = "...";

std::string ListKey() {
  char key[64];
  std::snprintf(key, sizeof key, kKeyFormat, kKeyMaker, kProductName);
  // The key is lowered because ReadListedVersion lowers each line before searching it, so a match
  // works in any letter case.
  return plat::ToLowerAscii(key);
}

// A part's number as atoi reads it (leading blanks, a sign, digits), held at
// the long range instead of overflowing.
long PartValue(const std::string& part) {
  std::size_t at = 0;
  while (at < part.size() && std::isspace(static_cast<unsigned char>(part[at]))) ++at;
  const bool negative = at < part.size() && part[at] == '-';
  if (at < part.size() && (part[at] == '-' || part[at] == '+')) ++at;
  long value = 0;
  // While value is below kLimit, value * 10 + 9 still fits in a long; once it reaches kLimit it
  // stays there.
  constexpr long kLimit = std::numeric_limits<long>::max() / 10 - 9;
  for (; at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])); ++at)
    value = value < kLimit ? value * 10 + (part[at] - '0') : kLimit;
  return negative ? -value : value;
}

std::vector<std::string> Parts(const std::string& version) {
  std::vector<std::string> parts;
  CUtiFunc::SplitString(version, kPartSeparator, parts);
  return parts;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ShownVersion(const std::string& listed) {
  if (listed.size() <= kMaxShownVersionBytes) return listed;
  std::size_t end = kMaxShownVersionBytes;
  while (end > 0 && IsUtf8Continuation(listed[end])) --end;
  return listed.substr(0, end) + kCutMark;
}

std::string ReadListedVersion(const LineReader& nextLine) {
  const std::string key = ListKey();
  for (std::string line; nextLine(line);) {
    const std::size_t at = plat::ToLowerAscii(line).find(key);
    // The position found in the lowered line is applied to the original line, so the returned
    // version keeps its letter case.
    if (at != std::string::npos) return TrimmedText(std::string_view(line).substr(at + key.size()));
  }
  return {};
}

int IsVersionCurrent(const std::string& listed) {
  const std::vector<std::string> builtIn = Parts(kProductVersion);
  const std::vector<std::string> other = Parts(listed);
  for (std::size_t i = 0; i < std::max(builtIn.size(), other.size()); ++i) {
    const long mine = i < builtIn.size() ? PartValue(builtIn[i]) : 0;
    const long theirs = i < other.size() ? PartValue(other[i]) : 0;
    if (theirs > mine) return 0;
    if (theirs < mine) return 1;
  }
  return 1;
}

UpdateCheckOutcome EvaluateUpdateAnswer(DWORD status, const LineReader& nextLine) {
  if (status != kHttpOk) {
    char text[96];
    std::snprintf(text, sizeof text, kFailedStatusFormat, static_cast<long>(status));
    return {0, text, false};
  }
  const std::string listed = ReadListedVersion(nextLine);
  if (listed.empty()) return {0, kNoVersionStatus, false};
  if (IsVersionCurrent(listed)) return {1, kCurrentStatus, false};
  const std::string shown = ShownVersion(listed);
  // sizeof counts the format's "%s" and its terminator, so adding the version's length gives
  // enough room.
  std::vector<char> text(sizeof kNewVersionFormat + shown.size());
  std::snprintf(text.data(), text.size(), kNewVersionFormat, shown.c_str());
  return {1, text.data(), true};
}

}  // namespace gridora
