#pragma once
// What the table receiver fixture reports about a table it received, wrote
// into the drawing and read back from the saved file.
#include <cstdint>
#include <string>
#include <vector>

namespace gridora::testing {

// The options that go through the cell's linkages, as one comparable set.
struct StoredOptions {
  std::int32_t cellScaleIndex = 0;
  std::int32_t borderThinWeight = 0;
  std::int32_t importObj = 0;
  std::int32_t useFontOpt = 0;
  double textWFactor = 0;
  std::string borderLayer;
  std::string columnWidths;
  std::int32_t splitRowsToColumns = 0;
  bool operator==(const StoredOptions&) const = default;
};

// A picture attached with the table, as the reopened drawing keeps it.
struct StoredRaster {
  std::string fileName;  // as attached
  std::string tag;       // the table's picture tag
  bool fileExists = false;
  bool operator==(const StoredRaster&) const = default;
};

struct StoredTableSummary {
  bool outputPosted = false;  // the end of the transfer asked for the output step
  int rows = 0;
  int cellsInFirstRow = 0;
  std::u16string firstText;
  int firstRuns = 0;  // text runs of the first cell
  int shapes = 0;
  int fontMapEntries = 0;
  // Saved on the cell, then read back from the reopened file.
  std::string storedWorkbook;  // key 4 as stored
  std::string resolvedWorkbook;
  std::string sheet, range;
  bool timeValid = false;
  double lastSaveTime = 0;
  StoredOptions saved, read;
  int tableCells = 0;  // "Cell_Gridora" cells in the reopened file
  // Element types of the reopened cell's components, in order.
  std::vector<int> componentTypes;
  std::vector<StoredRaster> rasters;
};

}  // namespace gridora::testing
