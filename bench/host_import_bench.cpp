// bench-links: gridora_platform gridora_xlsx_fixture
// gridora-host's main job as a user runs it: `import` of a range as a child
// process, from starting the machine to the saved drawing; the wall clock and
// the child's peak resident memory. Two workbooks of rows x 100 cells: a
// bordered sheet of numbers (a number and thin borders each), and a formatted
// one (fonts, fills, every border style, wrapped and rotated texts, merges,
// number formats, character runs), the latter also with its SVG picture,
// which is streamed to its file and so should cost little beside the import.
// Where LibreOffice is installed, its conversion of the same workbooks to PDF
// is measured beside them, being what a user would otherwise run to get a
// drawing of a formatted range. The import of one column of 40,000 numbers
// with duplicate highlighting (COUNTIF($A:$A,A1)>1) beside the same without
// the rule shows what evaluating the rule for every cell costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/file_save.h"
#include "tests/support/formatted_book.h"
#include "tests/support/xlsx_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kColumns = gridora::testing::kFormattedBookColumns;

fs::path MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "gridora-host-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

std::string BuildBorderedBook(const fs::path& folder, int rows, const std::string& name = "bordered.xlsx") {
  const std::string path = (folder / name).string();
  gridora::testing::SaveBorderedBook(path, rows);
  return path;
}

std::string BuildFormattedBook(const fs::path& folder, int rows) {
  const std::string path = (folder / "formatted.xlsx").string();
  gridora::testing::SaveFormattedBook(path, rows);
  return path;
}

// Runs a program to its end; its peak resident size in KiB (that of the
// largest of it and the children it waited for). A process started straight
// from here would count this one's own peak too (the kernel carries the
// spawning process's high-water mark over the exec), and this one holds the
// workbooks it built: so the programs are started by a launcher forked at
// start, while this process is still small.
class Launcher {
 public:
  Launcher() {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) throw std::runtime_error("no pipes for the launcher");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot start the launcher");
    if (pid_ == 0) {
      close(requests[1]);
      close(answers[0]);
      Serve(requests[0], answers[1]);
    }
    close(requests[0]);
    close(answers[1]);
    to_ = requests[1];
    from_ = answers[0];
  }
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // The program's exit status (-1 when it did not exit) and peak in KiB.
  std::pair<int, long> Run(const std::vector<std::string>& args) {
    std::string request;
    for (const std::string& arg : args) request.append(arg).push_back('\0');
    const std::uint64_t size = request.size();
    WriteAll(to_, &size, sizeof size);
    WriteAll(to_, request.data(), request.size());
    std::pair<int, long> answer{-1, 0};
    ReadAll(from_, &answer.first, sizeof answer.first);
    ReadAll(from_, &answer.second, sizeof answer.second);
    return answer;
  }

 private:
  static void WriteAll(int fd, const void* data, std::size_t size) {
    if (!plat::WriteAll(fd, data, size)) throw std::runtime_error("launcher pipe closed");
  }
  static bool ReadAll(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t done = read(fd, bytes, size);
      if (done <= 0) return false;
      bytes += done;
      size -= static_cast<std::size_t>(done);
    }
    return true;
  }

  [[noreturn]] static void Serve(int in, int out) {
    std::uint64_t size = 0;
    while (ReadAll(in, &size, sizeof size)) {
      std::string request(size, '\0');
      if (!ReadAll(in, request.data(), request.size())) break;
      std::vector<char*> argv;
      for (std::size_t at = 0; at < request.size(); at = request.find('\0', at) + 1) argv.push_back(&request[at]);
      argv.push_back(nullptr);
      const std::pair<int, long> answer = SpawnAndWait(argv);
      WriteAll(out, &answer.first, sizeof answer.first);
      WriteAll(out, &answer.second, sizeof answer.second);
    }
    _exit(0);
  }

  static std::pair<int, long> SpawnAndWait(std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return {-1, 0};
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// Made before any workbook is built.
Launcher& TheLauncher() {
  static Launcher launcher;
  return launcher;
}
[[maybe_unused]] const bool kLauncherStarted = (TheLauncher(), true);

long RunToEnd(const std::vector<std::string>& args) {
  const auto [status, peakKib] = TheLauncher().Run(args);
  if (status != 0) throw std::runtime_error(args[0] + " failed");
  return peakKib;
}

// Times `args` once per iteration; the figures per cell and the peak.
void Measure(benchmark::State& state, const std::vector<std::string>& args, const fs::path& output, int rows) {
  long peakKib = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peakKib = RunToEnd(args);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    fs::remove(output);
  }
  const double cells = static_cast<double>(rows) * kColumns;
  const double perRun = seconds / static_cast<double>(state.iterations());
  state.counters["s_per_run"] = perRun;
  state.counters["us_per_cell"] = perRun / cells * 1e6;
  state.counters["peak_mib"] = static_cast<double>(peakKib) / 1024.0;
  state.counters["peak_kib_per_cell"] = static_cast<double>(peakKib) / cells;
}

std::vector<std::string> ImportArgs(const fs::path& folder, const std::string& book, int rows) {
  return {GRIDORA_BIN_DIR "/gridora-host", "--machine", (folder / "machine").string(), "import", book, "--sheet",
          "Data", "--range", "A1:CV" + std::to_string(rows), "-o", (folder / "out.dgn").string()};
}

void BM_HostImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = MakeFolder();
  Measure(state, ImportArgs(folder, BuildBorderedBook(folder, rows), rows), folder / "out.dgn", rows);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostImport)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One column, every value twice; with the rule, the duplicates highlighted.
std::string BuildDuplicatesBook(const fs::path& folder, int rows, bool rule) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  lxw_format* red = book.AddFormat();
  format_set_bg_color(red, 0xFF0000);
  for (int row = 0; row < rows; ++row) worksheet_write_number(sheet, static_cast<lxw_row_t>(row), 0, row % (rows / 2), nullptr);
  if (rule) {
    lxw_conditional_format duplicates{};
    duplicates.type = LXW_CONDITIONAL_TYPE_FORMULA;
    duplicates.value_string = const_cast<char*>("=COUNTIF($A:$A,A1)>1");
    duplicates.format = red;
    worksheet_conditional_format_range(sheet, 0, 0, static_cast<lxw_row_t>(rows - 1), 0, &duplicates);
  }
  const std::string path = (folder / "duplicates.xlsx").string();
  book.SaveTo(path);
  return path;
}

// Arguments: rows; 0 without the rule, 1 with it.
void BM_HostImportDuplicates(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = MakeFolder();
  std::vector<std::string> args = ImportArgs(folder, BuildDuplicatesBook(folder, rows, state.range(1) != 0), rows);
  args[8] = "A1:A" + std::to_string(rows);
  Measure(state, args, folder / "out.dgn", rows);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostImportDuplicates)
    ->Args({40000, 0})
    ->Args({40000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: rows; 0 without the picture, 1 with `--svg`.
void BM_HostImportFormatted(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool svg = state.range(1) != 0;
  const fs::path folder = MakeFolder();
  std::vector<std::string> args = ImportArgs(folder, BuildFormattedBook(folder, rows), rows);
  if (svg) args.insert(args.end(), {"--svg", (folder / "out.svg").string()});
  Measure(state, args, folder / "out.dgn", rows);
  std::error_code ignored;
  if (svg) state.counters["svg_mib"] = static_cast<double>(fs::file_size(folder / "out.svg", ignored)) / 1048576.0;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostImportFormatted)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A drawing saved by one import, opened again: `links` (the open alone) and
// a second import of the same range placed beside the first. Arguments:
// rows; 0 the bordered book, 1 the formatted one. The second import should
// cost at most the first's peak plus the drawing's file (the open keeps the
// drawing's elements as the file holds them).
void BM_HostReopen(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = MakeFolder();
  const std::string book = state.range(1) != 0 ? BuildFormattedBook(folder, rows) : BuildBorderedBook(folder, rows);
  const fs::path drawing = folder / "out.dgn";
  std::vector<std::string> second = ImportArgs(folder, book, rows);
  second.insert(second.end(), {"--origin", "0,-1000000"});
  const std::vector<std::string> links = {GRIDORA_BIN_DIR "/gridora-host", "--machine", (folder / "machine").string(),
                                          "links", drawing.string()};
  long firstKib = 0, openKib = 0, secondKib = 0;
  double fileBytes = 0, openSeconds = 0;
  for (auto _ : state) {
    fs::remove(drawing);
    firstKib = RunToEnd(ImportArgs(folder, book, rows));
    fileBytes = static_cast<double>(fs::file_size(drawing));
    auto start = std::chrono::steady_clock::now();
    openKib = RunToEnd(links);
    openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    secondKib = RunToEnd(second);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double mib = 1024.0;
  state.counters["file_mib"] = fileBytes / 1048576.0;
  state.counters["first_peak_mib"] = static_cast<double>(firstKib) / mib;
  state.counters["open_peak_mib"] = static_cast<double>(openKib) / mib;
  state.counters["open_s"] = openSeconds;
  state.counters["second_peak_mib"] = static_cast<double>(secondKib) / mib;
  state.counters["second_over_target_mib"] =
      static_cast<double>(secondKib - firstKib) / mib - fileBytes / 1048576.0;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

BENCHMARK(BM_HostReopen)
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// LibreOffice converting the same book to PDF, with a profile of its own made
// before the clock starts. Arguments: rows; 0 the bordered book, 1 the
// formatted one.
void BM_LibreOfficePdf(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = MakeFolder();
  const std::string book =
      state.range(1) != 0 ? BuildFormattedBook(folder, rows) : BuildBorderedBook(folder, rows);
  const std::string profile = "-env:UserInstallation=file://" + (folder / "profile").string();
  const std::string warmUp = BuildBorderedBook(folder, 1, "warm.xlsx");
  const auto convert = [&](const std::string& path) {
    return std::vector<std::string>{"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                    folder.string(), path};
  };
  RunToEnd(convert(warmUp));
  Measure(state, convert(book), fs::path(book).replace_extension(".pdf"), rows);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

bool HasLibreOffice() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders = path;
  for (std::size_t start = 0, end; start <= folders.size(); start = end + 1) {
    end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (fs::exists(fs::path(folders.substr(start, end - start)) / "soffice")) return true;
  }
  return false;
}

[[maybe_unused]] const bool kLibreOfficeRegistered = [] {
  if (!HasLibreOffice()) return false;
  benchmark::RegisterBenchmark("BM_LibreOfficePdf", BM_LibreOfficePdf)
      ->Args({1000, 0})
      ->Args({10000, 0})
      ->Args({1000, 1})
      ->Args({10000, 1})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return true;
}();

}  // namespace
