/*
 * Builds a support mail address and hands it to the shell. The three version texts are
 * percent-encoded and put into a fixed body template, which is appended after the configured
 * support address. SendSupportMail gathers the versions and runs the whole step under
 * GuardOperation with this file's operation name and error text.
 */
#include "cad/app/support_mail.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/app/crash_handler.h"
#include "cad/app/product_settings.h"
#include "cad/excel/excel_utils.h"
#include "cad/model/util/product_texts.h"
#include "cad/model/util/uti_func.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"

namespace {

constexpr char kMailScheme[] = "mailto:";
constexpr char kBodyField[] = "?body=";
constexpr char kUnreservedMarks[] = " -._~";
constexpr char kHexDigits[] = "0123456789ABCDEF";
// After snprintf each %%0a%%0d becomes %0a%0d, an encoded line break inside the body; the five %s
// take, in order, the encoded Windows, host and Excel texts, then the product name and version.
constexpr char kBodyFormat[] =
    " Please provide the following info to help us troubleshooting. Thanks. %%0a%%0d Operation System: %s "
    "%%0a%%0d CAD Platform Version: %s %%0a%%0d Excel Version: %s %%0a%%0d Product Name: %s %%0a%%0d Product "
    "Version: %s %%0a%%0d Problem Description: (Step by Step) %%0a%%0d Screenshot(s): (Optional) %%0a%%0d "
    "Please attach sample files (.dwg and/or .xls) to help us troubleshooting if applicable. %%0a%%0d We will "
    "working on your problem and give you answers ASAP.";
constexpr char kSupportOperation[] = "Product_Support";
constexpr char kSupportErrorText[] = "Error raise in Product_Support";

bool Unreserved(unsigned char c) {
  // The c != 0 test matters: strchr also matches the terminating null, so without it byte 0 would
  // pass through unencoded.
  return std::isalnum(c) || (c != 0 && std::strchr(kUnreservedMarks, c) != nullptr);
}

}  // namespace

std::string PercentEncoded(const std::string& text) {
  std::string encoded;
  for (const unsigned char c : text) {
    // The c < 0x80 test keeps every non-ASCII byte encoded even where the locale's isalnum accepts
    // it; a UTF-8 lead byte 0xC3 becomes %C3.
    if (Unreserved(c) && c < 0x80) {
      encoded += static_cast<char>(c);
      continue;
    }
    encoded += '%';
    // High nibble first, then low: '/' (0x2F) becomes %2F and '&' (0x26) becomes %26.
    encoded += kHexDigits[c >> 4];
    encoded += kHexDigits[c & 0xF];
  }
  return encoded;
}

std::string SupportMailAddress(const std::string& windowsText, const std::string& hostText,
                               const std::string& excelText) {
  const std::string windows = PercentEncoded(windowsText);
  const std::string host = PercentEncoded(hostText);
  const std::string excel = PercentEncoded(excelText);
  // Each sizeof also counts a terminating null, and the format's own %s and %% markers only shrink
  // when expanded, so the buffer is always larger than the finished body.
  std::vector<char> body(sizeof kBodyFormat + windows.size() + host.size() + excel.size() +
                         sizeof gridora::kProductName + sizeof gridora::kProductVersion);
  std::snprintf(body.data(), body.size(), kBodyFormat, windows.c_str(), host.c_str(), excel.c_str(),
                gridora::kProductName, gridora::kProductVersion);
  return kMailScheme + ProductSetting(kSupportAddressCfgVar, kDefaultSupportAddress) + kBodyField + body.data();
}

void SendSupportMail() {
  GuardOperation(kSupportOperation, kSupportErrorText, [] {
    const std::string excel = ExcelUtils::GetExcelVersion();
    const std::string host = CUtiFunc::GetHostVersionText();
    const std::string windows = CUtiFunc::GetWindowsVersionText();
    const std::string address = SupportMailAddress(windows, host, excel);
    // Opening a mailto address through the shell passes it to the user's default mail program.
    ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  });
}
