#pragma once
// The CAD host's selection set: top-level elements of any model, in the order
// selected. Deleted elements leave the set. Selected elements are highlighted,
// as is the element a modify command has located.
#include <utility>
#include <vector>

#include "platform/cad/elements.h"

// True when at least one element is selected.
PLATFORM_API BoolInt mdlSelect_isActive();
PLATFORM_API int mdlSelect_numSelected();
// The element at an index of the set and its model; SUCCESS, or ERROR for an
// index out of range (the outputs untouched).
PLATFORM_API int mdlSelect_getElement(int index, ElementRef* element, DgnModelRefP* model);
// Empties the set.
PLATFORM_API int mdlSelect_freeAll();
// Selects every live top-level element of the active model; SUCCESS, or ERROR
// when the failure seam is set (the set unchanged).
PLATFORM_API int mdlSelect_allElements();

namespace plat::cad {

// Adds an element of any model (null: the active one) to the set; false when
// no live element is at that position.
PLATFORM_API bool SelectElement(UInt32 filePos, DgnModelRefP model);
// The set's live elements, in the order selected.
PLATFORM_API std::vector<std::pair<UInt32, DgnModelRefP>> SelectedElements();
// File positions of the active model's highlighted elements: the located one,
// then the selected ones.
PLATFORM_API std::vector<UInt32> HighlightedElements();
// Makes mdlSelect_allElements fail (tests).
PLATFORM_API void SetSelectAllFails(bool fails);

}  // namespace plat::cad
