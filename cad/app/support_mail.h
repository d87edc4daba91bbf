#pragma once
// The support mail: an address the user's mail program opens with a body
// that holds the versions of the machine, the host and Excel.
#include <string>

// UTF-8 bytes other than letters, digits, blank and "-._~" as %XX, so a text
// cannot end the body or add a field of the address.
std::string PercentEncoded(const std::string& text);
// "mailto:<support address>?body=<body>" with the three texts encoded.
std::string SupportMailAddress(const std::string& windowsText, const std::string& hostText,
                               const std::string& excelText);
