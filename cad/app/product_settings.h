#pragma once
// The maker's addresses, each a configuration variable of the host with a
// default: the support mail address, the update server (host[:port]) and the
// download page the update check links to.
#include <string>

inline constexpr char kSupportAddressCfgVar[] = "VELMORA_ZQ_SUPPORT";
inline constexpr char kDefaultSupportAddress[] = "support@gridora.example";
inline constexpr char kUpdateServerCfgVar[] = "VELMORA_ZQ_UPDATE_SERVER";
inline constexpr char kDefaultUpdateServer[] = "updates.gridora.example";
inline constexpr char kDownloadPageCfgVar[] = "VELMORA_ZQ_DOWNLOAD_PAGE";
inline constexpr char kDefaultDownloadPage[] = "http://www.gridora.example/download";

// The expanded value of `cfgVar`, or `fallback` when it is undefined or empty.
std::string ProductSetting(const char* cfgVar, const char* fallback);
