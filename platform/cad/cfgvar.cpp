/*
 * Stores configuration variables in a map keyed by lower-cased name, which a machine reset clears,
 * and expands $(NAME) references on demand. Expand and ExpandReference call each other, sharing
 * one Budget per top-level call. The Budget counts the references still allowed and records
 * whether a failure came from depth or from size. Each nested variable adds one level of depth. A
 * successful expansion is copied into the caller's buffer or into a new[] buffer.
 */
#include "platform/cad/cfgvar.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"

namespace {

// Deeper nesting than this can only come from a variable that refers to itself.
constexpr int kMaxDepth = 32;

// Keyed by the lower-case name: names compare without regard to case.
std::map<std::string, std::string>& Variables() {
  static std::map<std::string, std::string> variables;
  return variables;
}

const int cfgvarRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Variables().clear(); });
  return 0;
}();

enum class Failure { None, Recursive, TooLarge };

// One expansion's allowance: its text and the references it follows are
// bounded, so a few doubling variables cannot take gigabytes (or references
// to empty ones exponential time).
struct Budget {
  // One Budget serves the whole recursion, so the 65536 references are a total over all levels,
  // not a limit per level.
  std::size_t references = kMaxCfgVarReferences;
  Failure failure = Failure::None;
};

std::optional<std::string> Expand(const std::string& text, int depth, Budget& budget);

// The expanded value of one reference; empty for an undefined variable.
std::optional<std::string> ExpandReference(const std::string& name, int depth, Budget& budget) {
  // The allowance is spent before the lookup, so references to undefined variables count too; this
  // bounds the time that many empty references could take.
  if (budget.references == 0) {
    budget.failure = Failure::TooLarge;
    return std::nullopt;
  }
  --budget.references;
  auto it = Variables().find(plat::ToLowerAscii(name));
  if (it == Variables().end()) return std::string();
  // Only the stored value is expanded further, one level deeper; an undefined name contributes an
  // empty string.
  return Expand(it->second, depth + 1, budget);
}

std::optional<std::string> Expand(const std::string& text, int depth, Budget& budget) {
  // A self-reference such as A = $(A) recurses until depth 33 and is reported as Recursive.
  if (depth > kMaxDepth) {
    budget.failure = Failure::Recursive;
    return std::nullopt;
  }
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find("$(", pos);
    // Without a closing ')' after "$(", the rest of the text is copied literally: "a$(b" expands
    // to "a$(b".
    const std::size_t end = start == std::string::npos ? start : text.find(')', start + 2);
    if (end == std::string::npos) {
      out += text.substr(pos);
      break;
    }
    out += text.substr(pos, start - pos);
    auto value = ExpandReference(text.substr(start + 2, end - start - 2), depth, budget);
    if (!value) return std::nullopt;
    out += *value;
    pos = end + 1;
    // Stopping here avoids following further references once the output is already too long; the
    // check below then reports TooLarge.
    if (out.size() > kMaxCfgVarExpansion) break;
  }
  if (out.size() <= kMaxCfgVarExpansion) return out;
  budget.failure = Failure::TooLarge;
  return std::nullopt;
}

}  // namespace

char* mdlSystem_getExpandedCfgVar(const char* name) {
  if (name == nullptr) return nullptr;
  auto it = Variables().find(plat::ToLowerAscii(name));
  if (it == Variables().end()) return nullptr;
  Budget budget;
  // Starts at depth 1 because the variable's own value is already one level in, whereas
  // mdlSystem_expandCfgVar starts free text at 0.
  auto value = Expand(it->second, 1, budget);
  if (!value) return nullptr;
  // Allocated with new[], so the caller must release it with mdlSystem_freeCfgVarBuffer, which
  // uses delete[].
  char* buffer = new char[value->size() + 1];
  std::memcpy(buffer, value->c_str(), value->size() + 1);
  return buffer;
}

void mdlSystem_freeCfgVarBuffer(char* buffer) { delete[] buffer; }

int mdlSystem_expandCfgVar(char* expanded, int maxChars, const char* text) {
  if (expanded == nullptr || text == nullptr || maxChars <= 0) return ERROR;
  // Emptied first so that every error return after the argument checks leaves an empty string.
  expanded[0] = '\0';
  Budget budget;
  auto value = Expand(text, 0, budget);
  // Any failure that is not TooLarge was set by the depth check, so it maps to
  // MDLERR_CFGVARRECURSIVE.
  if (!value) return budget.failure == Failure::TooLarge ? MDLERR_CFGVARTOOLARGE : MDLERR_CFGVARRECURSIVE;
  // The terminating zero needs room too: "abc" needs maxChars of at least 4.
  if (value->size() + 1 > static_cast<std::size_t>(maxChars)) return MDLERR_BUFFERTOOSMALL;
  std::memcpy(expanded, value->c_str(), value->size() + 1);
  return SUCCESS;
}

int mdlSystem_defineCfgVar(const char* name, const char* value) {
  if (name == nullptr || *name == '\0' || value == nullptr) return ERROR;
  // The value is stored unexpanded, so later changes to the variables it refers to show up at the
  // next expansion.
  Variables()[plat::ToLowerAscii(name)] = value;
  return SUCCESS;
}

int mdlSystem_undefineCfgVar(const char* name) {
  if (name == nullptr || Variables().erase(plat::ToLowerAscii(name)) == 0) return MDLERR_CFGVARNOTFOUND;
  return SUCCESS;
}
