// fuzz-links: qnGridoraV8i_static
// Document strings as the component parses them and the add-in trims their
// failures: whatever the bytes, a string is either a failure (after "*"), or
// refused with a message, or a document whose datasource and GUID make the
// same string again; a failure is never taken for a document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/pw_document_string.h"
#include "platform/core/textconv.h"

namespace {

void CheckParse(const std::string& text) {
  DocumentString parsed;
  const DocumentParse result = ParseDocumentString(text, parsed);
  if (text.find(parsed.trimmed) == std::string::npos) std::abort();
  if (result == DocumentParse::kOk) {
    if (!DocumentParseMessage(result, parsed).empty()) std::abort();
    // The GUID written back is the text read, up to the case of its digits.
    const std::string again = MakeDocumentString(parsed.datasource, BracedGuidText(parsed.guid));
    if (!plat::EqualsNoCase(again, parsed.trimmed)) std::abort();
    if (!FailureMessageOf(parsed.trimmed).empty()) std::abort();
  } else if (DocumentParseMessage(result, parsed).empty()) {
    std::abort();
  }
  if (!parsed.trimmed.empty() && parsed.trimmed.front() == '*' && result != DocumentParse::kInvalidPath) std::abort();
}

void CheckFailureMessage(const std::string& text) {
  const std::string message = FailureMessageOf(text);
  if (message.empty()) return;
  if (text.front() != '*' || message.front() == '*' || message.back() == '.') std::abort();
  if (text.find(message) == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);
  CheckFailureMessage(text);
  return 0;
}
