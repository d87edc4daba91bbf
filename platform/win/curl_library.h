#pragma once
// libcurl's calls, the library loaded when the first request goes out: a run
// that makes none (an import, say) neither loads it nor the thirty libraries
// it needs, which cost a good part of a short run's start. Private to the
// platform.
#include <curl/curl.h>

namespace plat {

struct CurlLibrary {
  CURL* (*easyInit)();
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  void (*easyCleanup)(CURL*);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);
};

// Loaded and initialised once; null when libcurl cannot be loaded.
const CurlLibrary* Curl();

}  // namespace plat
