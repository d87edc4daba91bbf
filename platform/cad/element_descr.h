#pragma once
// Element descriptors: an element with its components, as trees. A cell holds
// its components in the order they were appended; a text node holds its lines
// (text elements). Descriptors are made by mdlElmdscr_new / the creators that
// return one, and freed by mdlElmdscr_freeAll.
#include <memory>
#include <vector>

#include "platform/cad/component_list.h"
#include "platform/cad/elements.h"

struct MSElementDescr {
  MSElement el;
  MSElementDescr* parent = nullptr;
  // One pointer, null for the many descriptors without components (a table's
  // texts), with the part of std::vector's interface callers use; what
  // mdlElmdscr_appendElement appends is kept compact until someone looks.
  plat::cad::ComponentList components;
  UInt32 filePos = 0;  // position in the model once added or read; 0 otherwise
};

// Draw modes of mdlElmdscr_display.
inline constexpr int NORMALDRAW = 0;
inline constexpr int ERASE = 1;
inline constexpr int HILITE = 2;

// A new descriptor holding a copy of `element`. With a header, the new one is
// appended to the header's components as well (and *out points to it).
PLATFORM_API int mdlElmdscr_new(MSElementDescr** out, MSElementDescr* header,
                                const MSElement* element);
// Appends a copy of `element` as the last component of the descriptor's root.
// The root must be a cell (any element) or a text node (text elements only).
PLATFORM_API int mdlElmdscr_appendElement(MSElementDescr* descr, const MSElement* element);
// Appends `appended` (with its components) as the last component of `descr`'s
// root; on SUCCESS `descr` owns it and the caller must not free it.
PLATFORM_API int mdlElmdscr_appendDscr(MSElementDescr* descr, MSElementDescr* appended);
// Frees a descriptor and its components and sets *descr to null.
PLATFORM_API void mdlElmdscr_freeAll(MSElementDescr** descr);

// Frees the whole tree when its owner lets it go.
struct MSElementDescrDeleter {
  void operator()(MSElementDescr* descr) const { mdlElmdscr_freeAll(&descr); }
};
// An owned descriptor. A function that frees or keeps a descriptor takes it
// as one; a plain pointer only borrows (to append to it, say).
using MSElementDescrPtr = std::unique_ptr<MSElementDescr, MSElementDescrDeleter>;
// A deep copy (file position kept).
PLATFORM_API int mdlElmdscr_duplicate(MSElementDescr** out, const MSElementDescr* descr);

// Symbology / level of every element of the tree; null arguments leave a part.
PLATFORM_API int mdlElmdscr_setSymbology(MSElementDescr* descr, const UInt32* color,
                                         const UInt32* weight, const Int32* style);
PLATFORM_API int mdlElmdscr_setProperties(MSElementDescr* descr, const LevelID* level,
                                          const UInt32* graphicGroup = nullptr,
                                          const UInt32* elementClass = nullptr);
// Transforms every element of the tree; a cell keeps its origin, rotation and
// scale in step (origin moved, rotation and scale taken from the transform).
PLATFORM_API int mdlElmdscr_transform(MSElementDescr* descr, const Transform* transform);
// Draws the descriptor in the views; the stand-in logs each draw
// (plat::cad::DisplayLog). While a command's dynamics run, what is drawn in
// TEMPDRAW (input.h) is kept as a copy in plat::cad::DynamicsFrame().
PLATFORM_API int mdlElmdscr_display(const MSElementDescr* descr, DgnModelRefP model,
                                    int drawMode);
// Draws one element, logged and kept by dynamics as mdlElmdscr_display does.
PLATFORM_API int mdlElement_display(const MSElement* element, DgnModelRefP model, int drawMode);

// Adds the whole tree to the active model. Returns the new file position, or 0.
// Every element gets an element ID (the descriptor's elements are updated).
PLATFORM_API UInt32 mdlElmdscr_add(MSElementDescr* descr);
// Reads the element at `filePos` with its components. Returns the position
// after it (non-zero), or 0 when there is no element there (*out untouched).
PLATFORM_API UInt32 mdlElmdscr_read(MSElementDescr** out, UInt32 filePos, DgnModelRefP model,
                                    BoolInt expandShared, UInt32* readFilePos);
// Replaces the element at `filePos` by `newDescr`. The root keeps the old
// element's ID; components keep theirs or get new ones. Returns filePos or 0.
PLATFORM_API UInt32 mdlElmdscr_rewrite(MSElementDescr* newDescr, const MSElementDescr* oldDescr,
                                       UInt32 filePos);
// Deletes the element at `filePos`, recorded in the undo log.
PLATFORM_API int mdlElmdscr_undoableDelete(MSElementDescr* descr, UInt32 filePos,
                                           BoolInt display);
