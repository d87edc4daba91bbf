/*
 * Reads a host configuration variable, expanded, and falls back to the default when it is
 * undefined or empty; the host's buffer is released through the host's own free function.
 */
#include "cad/app/product_settings.h"

#include <memory>

#include "platform/cad/cfgvar.h"

std::string ProductSetting(const char* cfgVar, const char* fallback) {
  std::unique_ptr<char, decltype(&mdlSystem_freeCfgVarBuffer)> value(mdlSystem_getExpandedCfgVar(cfgVar),
                                                                     &mdlSystem_freeCfgVarBuffer);
  if (value && *value) return value.get();
  return fallback;
}
