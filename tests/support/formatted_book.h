#pragma once
// A workbook formatted as real ones are, for measuring an import and for
// checking that its drawing does not change: several fonts and sizes, fills,
// every border style, wrapped and rotated texts, merged areas, number formats
// (dates, percentages, currency), and one cell in ten with two character
// runs. Rows of 100 columns; the same rows give the same bytes.
#include <string>

namespace gridora::testing {

constexpr int kFormattedBookColumns = 100;

// Writes the book of `rows` x 100 cells on sheet "Data" to a host path.
void SaveFormattedBook(const std::string& hostPath, int rows);

// The plainest large table, for the same uses: on sheet "Data", `rows` x 100
// numbers (row * 100 + column + 0.5), each with thin borders all round.
void SaveBorderedBook(const std::string& hostPath, int rows);

}  // namespace gridora::testing
