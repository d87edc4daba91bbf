#include "platform/cad/transcript.h"

#include <memory>

#include "platform/core/machine.h"

namespace plat::cad {
namespace {

std::vector<OutputRecord>& Records() {
  static std::vector<OutputRecord> records;
  return records;
}

// Shared, so a record holds the listener it calls while the listener may
// replace itself, without copying the function for every record.
std::shared_ptr<const TranscriptListener>& Listener() {
  static std::shared_ptr<const TranscriptListener> listener;
  return listener;
}

const int transcriptRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    Records().clear();
    Listener().reset();
  });
  return 0;
}();

}  // namespace

const std::vector<OutputRecord>& Transcript() { return Records(); }

void ClearTranscript() { Records().clear(); }

std::vector<std::string> TranscriptTexts(OutputKind kind) {
  std::vector<std::string> texts;
  for (const auto& record : Records())
    if (record.kind == kind) texts.push_back(record.text);
  return texts;
}

void SetTranscriptListener(TranscriptListener listener) {
  if (listener)
    Listener() = std::make_shared<const TranscriptListener>(std::move(listener));
  else
    Listener().reset();
}

void AppendTranscript(OutputRecord record) {
  const std::shared_ptr<const TranscriptListener> listener = Listener();
  if (!listener) return Records().push_back(std::move(record));
  // The listener gets its own copy: it may append (or clear) while it runs.
  Records().push_back(record);
  (*listener)(record);
}

}  // namespace plat::cad
