/*
 * Answers the store's login and document-select dialogs from queues that tests fill with answers
 * or cancels. Each Answer call first records the dialog as it was shown, then takes the oldest
 * queued answer for that kind of dialog. Login and selection answers sit in separate queues, so
 * their order only matters within each kind.
 */
#include "platform/core/textconv.h"
#include "platform/pw/store_dialogs.h"

namespace plat::pw {
namespace {

// "folder\sub\file" of a document as the dialog lists it.
std::u16string PathOf(const SelectableDocument& document) {
  return document.folderPath.empty() ? document.fileName : document.folderPath + u"\\" + document.fileName;
}

// The next scripted answer; none (cancel) when the script has run out.
template <class Answer>
std::optional<Answer> Next(std::deque<std::optional<Answer>>& answers) {
  if (answers.empty()) return std::nullopt;
  // An empty entry is a queued cancel and is consumed like an answer, so to the caller a cancel
  // and an empty queue look the same.
  const bool cancelled = !answers.front();
  if (cancelled) {
    answers.pop_front();
    return std::nullopt;
  }
  Answer answer = std::move(*answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

void ScriptedStoreUser::QueueLogin(Login answer) { loginAnswers_.push_back(std::move(answer)); }

void ScriptedStoreUser::QueueSelection(std::vector<std::u16string> documentPaths) {
  selectionAnswers_.push_back(std::move(documentPaths));
}

void ScriptedStoreUser::QueueLoginCancel() { loginAnswers_.push_back(std::nullopt); }

void ScriptedStoreUser::QueueSelectionCancel() { selectionAnswers_.push_back(std::nullopt); }

bool ScriptedStoreUser::AnswerLoginDialog(LoginDialog& dialog) {
  // The dialog is recorded before any field is filled, so tests can check what was shown even when
  // the answer is a cancel.
  logins_.push_back(dialog);
  const auto answer = Next(loginAnswers_);
  if (!answer) return false;
  // Only the fields the answer sets are overwritten; the others keep what the dialog came with.
  if (answer->datasource) dialog.datasource = *answer->datasource;
  if (answer->user) dialog.user = *answer->user;
  if (answer->password) dialog.password = *answer->password;
  return true;
}

bool ScriptedStoreUser::AnswerDocumentSelectDialog(DocumentSelectDialog& dialog) {
  selections_.push_back(dialog);
  const auto answer = Next(selectionAnswers_);
  if (!answer) return false;
  for (const auto& wanted : *answer) {
    for (const auto& document : dialog.documents) {
      // Every listed document whose path matches through EqualsNoCase on the UTF-8 forms is
      // chosen. A path with no match adds nothing, and a path queued twice adds its GUID twice.
      if (EqualsNoCase(Utf16ToUtf8(PathOf(document)), Utf16ToUtf8(wanted))) dialog.chosen.push_back(document.guid);
    }
  }
  return true;
}

}  // namespace plat::pw
