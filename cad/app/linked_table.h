#pragma once
// Whether an element is a linked table: a "Cell_Gridora" cell (any letter
// case) carrying the workbook path's string linkage (key 4).
#include "platform/cad/elements.h"

// The test on an element in memory. A table cell without the workbook path
// prints "Unable to update. You did not save the Excel file originally.\n" in
// the message field. 1 or 0.
int IsLinkedTable(const MSElement* element);
// The same test on the element at a file position of the active model (0 when
// none is there).
int IsLinkedTableAt(UInt32 filePos);
// The locate filter's form: the element at the file position of the active
// model, tested without printing anything.
int IsLinkedTableSilent(UInt32 filePos);
