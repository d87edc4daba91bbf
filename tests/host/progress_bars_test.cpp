#include "host/progress_bars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using gridora::host::ProgressBars;
using plat::cad::OutputKind;
using plat::cad::OutputRecord;

OutputRecord Bar(OutputKind kind, const char* text, int percent) {
  OutputRecord record;
  record.kind = kind;
  record.text = text;
  record.number = percent;
  return record;
}

// What the bars print for one bar with two updates (the second without a
// text), a box in the middle and a message that is not theirs.
std::string Printed(bool terminal) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    ProgressBars bars(out, terminal);
    bars.OnRecord(Bar(OutputKind::BarOpen, "Reading cells", 0));
    bars.OnRecord(Bar(OutputKind::BarUpdate, "Reading cells", 40));
    bars.Line("[box] Done");
    bars.OnRecord(Bar(OutputKind::BarUpdate, "", 90));
    bars.OnRecord(Bar(OutputKind::Message, "not a bar", 0));
    bars.OnRecord(Bar(OutputKind::BarClose, "", 0));
  }
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// A log gets a bar's text when it opens and when it closes, with how far it
// came, not a line for each state.
TEST(ProgressBarsTest, TwoLinesABarWhenNotATerminal) {
  EXPECT_EQ(Printed(false), "Reading cells 0%\n[box] Done\nReading cells 90%\n");
}

TEST(ProgressBarsTest, OneRedrawnLineOnATerminal) {
  EXPECT_EQ(Printed(true),
            "\r\x1b[KReading cells 0%\r\x1b[KReading cells 40%\n[box] Done\n"
            "\r\x1b[KReading cells 90%\n");
}

TEST(ProgressBarsTest, BoxLinesKeepOneLine) {
  EXPECT_EQ(gridora::host::BoxLine("", "Done!", nullptr), "[box] Done!");
  EXPECT_EQ(gridora::host::BoxLine("Velmora Gridora", "Failed\nto start", "cancel"),
            "[box] Velmora Gridora: Failed to start -> cancel");
}

}  // namespace
