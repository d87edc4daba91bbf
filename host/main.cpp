// gridora-host: is to play the desktop around the three libraries, loading
// them by path as the CAD host and the spreadsheet would and driving them.
// So far it answers --help and --version only.
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintUsage() {
  std::puts(
      "Usage: gridora-host [--help] [--version]\n"
      "\n"
      "Plays the desktop for the Gridora libraries: the CAD host, the spreadsheet\n"
      "and the user.\n"
      "\n"
      "  --help     show this text\n"
      "  --version  show the version");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("gridora-host %s\n", GRIDORA_VERSION);
    return 0;
  }
  std::fprintf(stderr, "gridora-host: unknown option '%s'\n", argv[1]);
  PrintUsage();
  return 2;
}
