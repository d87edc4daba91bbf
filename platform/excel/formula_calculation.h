#pragma once
// Results for formulas a file left without one: workbooks written by
// generators that do not calculate hold formulas and no values. Private to
// the platform.
#include "platform/excel/workbook_model.h"

namespace plat::xl {

// Gives every formula cell of the book's worksheets that holds no value the
// value the evaluator finds (a reference to an empty cell is 0); a formula
// the evaluator cannot read is #NAME?, as the spreadsheet shows for an
// unknown function. Each formula is calculated after the formula cells it
// reads; a cell in a loop of references is 0, as the spreadsheet shows it
// while iteration is off. Cells with stored values and the file's parts stay as
// they are: the value is the book's own, never written back unless put.
void CalculateMissingResults(Workbook& book);

}  // namespace plat::xl
