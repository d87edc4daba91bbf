#include "host/progress_bars.h"

namespace gridora::host {

void ProgressBars::OnRecord(const plat::cad::OutputRecord& record) {
  using plat::cad::OutputKind;
  switch (record.kind) {
    case OutputKind::BarOpen:
      text_ = record.text;
      open_ = true;
      Show(record.number);
      break;
    case OutputKind::BarUpdate:
      if (!record.text.empty()) text_ = record.text;
      percent_ = record.number;
      if (terminal_) Show(record.number);
      break;
    case OutputKind::BarClose:
      // Off a terminal a bar is a line when it opens and one when it closes,
      // with how far it came, so a log keeps two lines a bar.
      if (!terminal_ && open_) Show(percent_);
      if (drawn_) std::fputc('\n', out_);
      drawn_ = false;
      open_ = false;
      text_.clear();
      break;
    default: return;  // nothing drawn
  }
  std::fflush(out_);
}

void ProgressBars::Line(const std::string& text) {
  if (drawn_) std::fputc('\n', out_);
  drawn_ = false;
  std::fprintf(out_, "%s\n", text.c_str());
  std::fflush(out_);
}

void ProgressBars::Show(int percent) {
  percent_ = percent;
  if (!terminal_) {
    std::fprintf(out_, "%s %d%%\n", text_.c_str(), percent);
    return;
  }
  // Back to the start of the line and clear it, then the bar's new state.
  std::fprintf(out_, "\r\x1b[K%s %d%%", text_.c_str(), percent);
  drawn_ = true;
}

std::string BoxLine(const std::string& title, const std::string& text, const char* answer) {
  std::string line = "[box] " + (title.empty() ? text : title + ": " + text);
  for (char& c : line)
    if (c == '\n') c = ' ';
  if (answer) line += std::string(" -> ") + answer;
  return line;
}

}  // namespace gridora::host
