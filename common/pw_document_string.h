#pragma once
// The document string that names a stored workbook across the system:
// "<datasource>*<GUID in braces>". A string that starts with "*" carries a
// failure message instead. Shared by the component, which makes and reads
// them, and the add-in, which passes them on or shows their failures.
#include <string>
#include <string_view>

#include "platform/com/guid.h"

struct DocumentString {
  std::string trimmed;     // the whole string without surrounding white space
  std::string datasource;  // before the first "*"
  std::string guidText;    // after it
  GUID guid{};
};

enum class DocumentParse {
  kOk,
  kInvalidPath,  // no "*", or "*" first
  kEmptyGuid,
  kInvalidGuid,  // not the braced registry form
};

DocumentParse ParseDocumentString(std::string_view text, DocumentString& parsed);

// The message for a refused string (empty for kOk).
std::string DocumentParseMessage(DocumentParse result, const DocumentString& parsed);

// Reads only the braced registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// (either case): a ProgID or a bare GUID is not a document's GUID.
bool ParseBracedGuid(std::string_view text, GUID& guid);

// The braced upper-case form, as StringFromGUID2 writes it.
std::string BracedGuidText(const GUID& guid);

// "<datasource>*<GUID>".
std::string MakeDocumentString(const std::string& datasource, const std::string& guidText);

// The failure a string starting with "*" carries, as the add-in asks about it:
// the leading "*"s and the trailing "."s removed. Empty for any other string.
std::string FailureMessageOf(std::string_view documentString);
