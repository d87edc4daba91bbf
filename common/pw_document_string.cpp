/*
 * ParseDocumentString trims the text, splits it at its first "*" and checks the part after it with
 * ParseBracedGuid's own hex reader. The outcome comes back as a DocumentParse value that
 * DocumentParseMessage turns into text. BracedGuidText and MakeDocumentString build the same form
 * in the other direction. FailureMessageOf reads strings that begin with "*".
 */
#include "common/pw_document_string.h"

#include <cstdio>

#include "platform/core/textconv.h"

namespace {

constexpr char kSeparator = '*';
// The length is 1 + 8 + 1 + 4 + 1 + 4 + 1 + 4 + 1 + 12 + 1 = 38: the braces, five hex groups and
// four dashes.
constexpr std::size_t kBracedGuidLength = 38;
constexpr char kWhiteSpace[] = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at `at` into `value`.
bool ReadHex(std::string_view text, std::size_t at, int digits, unsigned long long& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = HexDigit(text[at + i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

}  // namespace

bool ParseBracedGuid(std::string_view text, GUID& guid) {
  if (text.size() != kBracedGuidLength || text.front() != '{' || text.back() != '}') return false;
  // In "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" the dashes fall at 9, 14, 19 and 24.
  for (std::size_t dash : {9u, 14u, 19u, 24u})
    if (text[dash] != '-') return false;
  unsigned long long value = 0;
  GUID read{};
  if (!ReadHex(text, 1, 8, value)) return false;
  read.Data1 = static_cast<DWORD>(value);
  if (!ReadHex(text, 10, 4, value)) return false;
  read.Data2 = static_cast<WORD>(value);
  if (!ReadHex(text, 15, 4, value)) return false;
  read.Data3 = static_cast<WORD>(value);
  // Data4 takes two bytes from the fourth group (positions 20 and 22) and six from the last (25 to
  // 35).
  constexpr std::size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kByteAt[i], 2, value)) return false;
    read.Data4[i] = static_cast<BYTE>(value);
  }
  // guid is written only after every digit has been read.
  guid = read;
  return true;
}

std::string BracedGuidText(const GUID& guid) {
  OLECHAR text[kBracedGuidLength + 1] = {};
  // The buffer holds 39 characters: the 38 of the text and its terminator.
  StringFromGUID2(guid, text, static_cast<int>(kBracedGuidLength + 1));
  return plat::Utf16ToUtf8(text);
}

std::string MakeDocumentString(const std::string& datasource, const std::string& guidText) {
  return datasource + kSeparator + guidText;
}

DocumentParse ParseDocumentString(std::string_view text, DocumentString& parsed) {
  // Everything is reset first so that no field from an earlier parse remains. trimmed is filled
  // before any check so that the messages can quote it.
  parsed = DocumentString{};
  parsed.trimmed = std::string(Trim(text));
  const std::size_t star = parsed.trimmed.find(kSeparator);
  // A leading "*" means an empty datasource, so "*{...}" is an invalid path and not a failure
  // message.
  if (star == std::string::npos || star == 0) return DocumentParse::kInvalidPath;
  parsed.datasource = parsed.trimmed.substr(0, star);
  // Only the first "*" splits the text, so any later "*" stays in guidText and fails the GUID
  // check.
  parsed.guidText = parsed.trimmed.substr(star + 1);
  if (parsed.guidText.empty()) return DocumentParse::kEmptyGuid;
  if (!ParseBracedGuid(parsed.guidText, parsed.guid)) return DocumentParse::kInvalidGuid;
  return DocumentParse::kOk;
}

std::string DocumentParseMessage(DocumentParse result, const DocumentString& parsed) {
  switch (result) {
    case DocumentParse::kInvalidPath: return "Invalid workbook path on PW server: " + parsed.trimmed + ".";
    case DocumentParse::kEmptyGuid: return "The workbook GUID is empty.";
    case DocumentParse::kInvalidGuid: return "Invalid workbook GUID: " + parsed.guidText + ".";
    case DocumentParse::kOk: break;
  }
  return {};
}

std::string FailureMessageOf(std::string_view documentString) {
  // For "**Login failed.." the first character that is not "*" is at 2 and the last that is not
  // "." is the "d", giving "Login failed". For "*..." last is 0 and first is 1, so the result is
  // empty.
  if (documentString.empty() || documentString.front() != kSeparator) return {};
  const std::size_t first = documentString.find_first_not_of(kSeparator);
  if (first == std::string_view::npos) return {};
  const std::size_t last = documentString.find_last_not_of('.');
  if (last == std::string_view::npos || last < first) return {};
  return std::string(documentString.substr(first, last - first + 1));
}
