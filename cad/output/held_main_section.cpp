/*
 * Reads the options' main section through a stack of held keys. Each HeldMainSection puts itself
 * in front of the previous one and restores that one when destroyed, so holders must end in
 * reverse order of creation. MainSectionInt reads through the innermost holder's key, opened once
 * on first use. With no holder, or a key that cannot be opened, it falls back to a full registry
 * read.
 */
#include "cad/output/held_main_section.h"

#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/win/registry.h"

namespace {

// A value is accepted only when the query reports exactly this many bytes.
constexpr DWORD kHeldDwordSize = sizeof(DWORD);

// The innermost HeldMainSection; null when none.
constinit HeldMainSection* held = nullptr;

}  // namespace

// The new holder becomes the innermost one; the previous innermost is remembered so the destructor
// can restore it.
HeldMainSection::HeldMainSection() : outer_(held) { held = this; }

HeldMainSection::~HeldMainSection() {
  held = outer_;
  if (key_) RegCloseKey(key_);
}

HKEY HeldMainSection::Key() {
  // opened_ is set before the open, so a failed open is not retried and Key keeps returning null.
  if (!opened_) {
    opened_ = true;
    SetOptionsRegistryRoot();
    key_ = CRegistry::OpenSectionKey(kMainSection);
  }
  return key_;
}

int MainSectionInt(const char* name, int defaultValue) {
  const HKEY key = held ? held->Key() : nullptr;
  if (!key) {
    SetOptionsRegistryRoot();
    return CRegistry::GetInt(kMainSection, name, defaultValue);
  }
  DWORD value = 0;
  DWORD size = kHeldDwordSize;
  DWORD type = REG_NONE;
  // A missing value, or one whose size is not four bytes, gives defaultValue rather than a partial
  // read.
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      size != kHeldDwordSize)
    return defaultValue;
  return static_cast<int>(value);
}
