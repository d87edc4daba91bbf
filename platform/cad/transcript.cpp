#include "platform/cad/transcript.h"

#include "platform/core/machine.h"

namespace plat::cad {
namespace {

std::vector<OutputRecord>& Records() {
  static std::vector<OutputRecord> records;
  return records;
}

TranscriptListener& Listener() {
  static TranscriptListener listener;
  return listener;
}

const int registered = [] {
  RegisterResetHook([](const MachineOptions&) {
    Records().clear();
    Listener() = nullptr;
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

void SetTranscriptListener(TranscriptListener listener) { Listener() = std::move(listener); }

void AppendTranscript(OutputRecord record) {
  const TranscriptListener listener = Listener();
  if (!listener) return Records().push_back(std::move(record));
  // The listener gets its own copy: it may append (or clear) while it runs.
  Records().push_back(record);
  listener(record);
}

}  // namespace plat::cad
