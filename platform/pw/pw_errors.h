#pragma once
// Error numbers and texts of the document store's client calls, one per cause.
// aaApi_GetLastErrorId and aaApi_GetLastErrorDetail give them after a failure.
// 50000 is the one callers test for: the file is no document of the active
// datasource.
#include <string_view>

#include "platform/core/wintypes.h"

namespace plat::pw {

inline constexpr LONG kErrorNotADocument = 50000;
inline constexpr LONG kErrorNotInitialized = 50001;
inline constexpr LONG kErrorNoSession = 50002;
inline constexpr LONG kErrorUnknownDatasource = 50003;
inline constexpr LONG kErrorUnknownDocument = 50004;
inline constexpr LONG kErrorBadLogin = 50005;
inline constexpr LONG kErrorHeldByAnother = 50006;
inline constexpr LONG kErrorNotHeld = 50007;
inline constexpr LONG kErrorOwnCheckedOutCopy = 50008;
inline constexpr LONG kErrorFile = 50009;
inline constexpr LONG kErrorBuffer = 50010;
inline constexpr LONG kErrorCancelled = 50011;
inline constexpr LONG kErrorNotCopiedOut = 50012;
inline constexpr LONG kErrorNoPreference = 50013;

struct ErrorText {
  LONG id;
  std::u16string_view text;
};

inline constexpr ErrorText kErrorTexts[] = {
    {kErrorNotADocument, u"The file is not a document of the active datasource."},
    {kErrorNotInitialized, u"The client API is not initialized."},
    {kErrorNoSession, u"There is no session to a datasource."},
    {kErrorUnknownDatasource, u"The datasource does not exist."},
    {kErrorUnknownDocument, u"The document does not exist in the active datasource."},
    {kErrorBadLogin, u"The user name or the password is wrong."},
    {kErrorHeldByAnother, u"The document is checked out by another user."},
    {kErrorNotHeld, u"The document is not checked out by this user."},
    {kErrorOwnCheckedOutCopy, u"The document is checked out by this user; its copy cannot be replaced."},
    {kErrorFile, u"A file of the document could not be read or written."},
    {kErrorBuffer, u"The buffer is too small."},
    {kErrorCancelled, u"The user cancelled."},
    {kErrorNotCopiedOut, u"The document is not copied out by this user."},
    {kErrorNoPreference, u"There is no auto-login preference for the application."},
};

// The text of an error number; empty for a number not in the table.
constexpr std::u16string_view ErrorTextOf(LONG id) {
  for (const auto& entry : kErrorTexts) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace plat::pw
