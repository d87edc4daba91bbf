#pragma once
// How the multi-table import walks its items: a workbook shared by
// neighbouring items is opened for the first of them and closed after the
// last.
#include <cstddef>
#include <vector>

struct xlslinkinfo;

struct WorkbookSteps {
  int open = 1;
  int close = 1;
};

// open 0 when the previous item names the same workbook (letter case
// ignored); close 0 when the next one does.
WorkbookSteps WorkbookStepsOf(const std::vector<xlslinkinfo>& items, std::size_t index);
