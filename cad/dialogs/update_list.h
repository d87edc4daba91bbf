#pragma once
// The maker's update list as the update check reads it: the server's answer
// (its status and the lines of its body) becomes the outcome the dialog shows.
// The list names the current version on a line holding the key
// "qn*gridora:" (any letter case), followed by the version.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/wintypes.h"

namespace gridora {

// Gives the next line of the answer's body (without its LF); false at the end.
using LineReader = std::function<bool(std::string&)>;

struct UpdateCheckOutcome {
  int result = 0;      // 1 when the list gave a version, 0 otherwise
  std::string status;  // the status line's text
  bool showLink = false;
};

// The text after the key on the first line holding it, trimmed of white space
// at both ends; empty when no line holds the key.
std::string ReadListedVersion(const LineReader& nextLine);
// 1 when the built-in version is not older than `listed`: every dot-separated
// part is compared as a number, a part one side lacks counting as 0.
int IsVersionCurrent(const std::string& listed);
// The version as the status line shows it: a listed text longer than
// kMaxShownVersionBytes (a real version is a few dot-separated numbers) is cut
// there, before a UTF-8 sequence it would split, and marked with "...".
inline constexpr std::size_t kMaxShownVersionBytes = 32;
std::string ShownVersion(const std::string& listed);
// The outcome of an answer with HTTP status `status`.
UpdateCheckOutcome EvaluateUpdateAnswer(DWORD status, const LineReader& nextLine);

}  // namespace gridora
