// Writes the example workbook: make-example-workbook OUT.xlsx
#include <cstdio>
#include <fstream>

#include "examples/example_workbook.h"

// Writes the example workbook's bytes to the single path given, returning 2 on a wrong argument
// count and 1 when writing fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-example-workbook OUT.xlsx\n");
    return 2;
  }
  const std::vector<std::uint8_t> package = gridora::examples::BuildExampleWorkbook();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
  // A stream that failed to open also fails here, so this one check covers both cases.
  if (!out.flush()) {
    std::fprintf(stderr, "make-example-workbook: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
