// bench-links: gridora_platform gridora_xlsx_fixture
// gridora-host's main job as a user runs it: `import` of a bordered sheet of
// numbers (rows x 100 cells, a number and thin borders each) as a child
// process, from starting the machine to the saved drawing. Time per 100,000
// cells (wall clock of the child) and the child's peak resident memory per
// cell, at 100 x 100 and 1,000 x 100 cells. Then a formatted sheet of
// 1,000 x 100 cells (fonts, fills, borders, wrapped texts, number formats)
// imported without and with its SVG picture: the picture is streamed to its
// file, so it should cost little time and memory beside the import.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/xlsx_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kColumns = 100;
constexpr double kCellsPerFigure = 100000.0;

fs::path MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "gridora-host-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

std::string BuildBook(const fs::path& folder, int rows) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  lxw_format* boxed = book.AddFormat();
  format_set_border(boxed, LXW_BORDER_THIN);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < kColumns; ++column)
      worksheet_write_number(sheet, row, column, row * kColumns + column + 0.5, boxed);
  const std::string path = (folder / "book.xlsx").string();
  book.SaveTo(path);
  return path;
}

// Five formats in turn: bold Cambria on a fill, italic Arial in a box, a
// wrapped text, a number with two decimals and thousands, a date.
std::vector<lxw_format*> FormattedCells(gridora::testing::XlsxFixture& book) {
  std::vector<lxw_format*> formats;
  for (int i = 0; i < 5; ++i) formats.push_back(book.AddFormat());
  format_set_bold(formats[0]);
  format_set_font_name(formats[0], "Cambria");
  format_set_bg_color(formats[0], 0xDDEBF7);
  format_set_italic(formats[1]);
  format_set_font_name(formats[1], "Arial");
  format_set_border(formats[1], LXW_BORDER_THIN);
  format_set_text_wrap(formats[2]);
  format_set_bottom(formats[2], LXW_BORDER_MEDIUM);
  format_set_num_format(formats[3], "#,##0.00");
  format_set_num_format(formats[4], "d mmmm yyyy");
  format_set_font_color(formats[4], 0xC00000);
  return formats;
}

std::string BuildFormattedBook(const fs::path& folder, int rows) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  const std::vector<lxw_format*> formats = FormattedCells(book);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int kind = (row + column) % 5;
      lxw_format* format = formats[static_cast<std::size_t>(kind)];
      const double number = row * kColumns + column + 0.25;
      if (kind == 0) worksheet_write_string(sheet, row, column, "Concrete C30/37", format);
      else if (kind == 1) worksheet_write_string(sheet, row, column, "Steel (S355)", format);
      else if (kind == 2) worksheet_write_string(sheet, row, column, "Anchors M16 with washers and nuts", format);
      else if (kind == 3) worksheet_write_number(sheet, row, column, number * 13.7, format);
      else worksheet_write_number(sheet, row, column, 40000 + (row + column) % 3000, format);
    }
  }
  const std::string path = (folder / "formatted.xlsx").string();
  book.SaveTo(path);
  return path;
}

// Runs the host to its end; the child's peak resident size in KiB.
long RunHost(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start gridora-host");
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("gridora-host import failed");
  return usage.ru_maxrss;
}

void BM_HostImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = MakeFolder();
  const std::string book = BuildBook(folder, rows);
  const std::string host = GRIDORA_BIN_DIR "/gridora-host";
  const std::string machine = (folder / "machine").string();
  long peakKib = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peakKib = RunHost({host, "--machine", machine, "import", book, "--sheet", "Data", "--range",
                       "A1:CV" + std::to_string(rows), "-o", (folder / "out.dgn").string()});
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    fs::remove(folder / "out.dgn");
  }
  const double cells = static_cast<double>(rows) * kColumns;
  state.counters["s_per_100k_cells"] = seconds / static_cast<double>(state.iterations()) / (cells / kCellsPerFigure);
  state.counters["us_per_cell"] = seconds / static_cast<double>(state.iterations()) / cells * 1e6;
  state.counters["peak_kib_per_cell"] = static_cast<double>(peakKib) / cells;
  state.counters["peak_mib"] = static_cast<double>(peakKib) / 1024.0;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostImport)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument: 0 without the picture, 1 with `--svg`.
void BM_HostImportFormatted(benchmark::State& state) {
  constexpr int kRows = 1000;
  const bool svg = state.range(0) != 0;
  const fs::path folder = MakeFolder();
  const std::string book = BuildFormattedBook(folder, kRows);
  std::vector<std::string> args = {GRIDORA_BIN_DIR "/gridora-host", "--machine", (folder / "machine").string(),
                                   "import", book, "--sheet", "Data", "--range", "A1:CV" + std::to_string(kRows),
                                   "-o", (folder / "out.dgn").string()};
  if (svg) args.insert(args.end(), {"--svg", (folder / "out.svg").string()});
  long peakKib = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peakKib = RunHost(args);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    fs::remove(folder / "out.dgn");
  }
  state.counters["s_per_run"] = seconds / static_cast<double>(state.iterations());
  state.counters["peak_mib"] = static_cast<double>(peakKib) / 1024.0;
  std::error_code ignored;
  if (svg) state.counters["svg_mib"] = static_cast<double>(fs::file_size(folder / "out.svg", ignored)) / 1048576.0;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostImportFormatted)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
