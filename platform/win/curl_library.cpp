#include "platform/win/curl_library.h"

#include <dlfcn.h>

#include "platform/core/loaded_library.h"

namespace plat {
namespace {

constexpr const char* kCurlSoname = "libcurl.so.4";

// Null when the library or one of its calls is missing.
const CurlLibrary* Load() {
  static CurlLibrary curl{};
  void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  using GlobalInit = CURLcode (*)(long);
  GlobalInit globalInit = nullptr;
  const bool bound = BindSymbol(library, "curl_global_init", globalInit) &&
                     BindSymbol(library, "curl_easy_init", curl.easyInit) &&
                     BindSymbol(library, "curl_easy_setopt", curl.easySetopt) &&
                     BindSymbol(library, "curl_easy_perform", curl.easyPerform) &&
                     BindSymbol(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                     BindSymbol(library, "curl_easy_cleanup", curl.easyCleanup) &&
                     BindSymbol(library, "curl_slist_append", curl.slistAppend) &&
                     BindSymbol(library, "curl_slist_free_all", curl.slistFreeAll);
  if (!bound || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;  // kept loaded to the end of the program, as a linked library would be
}

}  // namespace

const CurlLibrary* Curl() {
  static const CurlLibrary* const loaded = Load();
  return loaded;
}

}  // namespace plat
