#include "platform/cad/transcript.h"

#include "platform/core/machine.h"

namespace plat::cad {
namespace {

std::vector<OutputRecord>& Records() {
  static std::vector<OutputRecord> records;
  return records;
}

const int registered = [] {
  RegisterResetHook([](const MachineOptions&) { Records().clear(); });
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

void AppendTranscript(OutputRecord record) { Records().push_back(std::move(record)); }

}  // namespace plat::cad
