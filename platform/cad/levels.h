#pragma once
// Levels of the active model, its level library (searched second by callers),
// and the active parameters.
//
// A new design file has the level "Default" (LEVEL_DEFAULT_LEVEL_ID, 64); new
// levels get the next free id from 65. Library levels have ids from
// LEVEL_LIBRARY_FIRST_ID. Names compare without regard to ASCII case.
#include <string>

#include "platform/cad/elements.h"

inline constexpr LevelID LEVEL_LIBRARY_FIRST_ID = 0x10000;
inline constexpr int MAX_LEVEL_NAME_LENGTH = 511;

// Level errors (besides ERROR for bad arguments).
inline constexpr int LEVEL_ERROR_NOT_FOUND = 0x1001;
inline constexpr int LEVEL_ERROR_DUPLICATE_NAME = 0x1002;
inline constexpr int LEVEL_ERROR_INVALID_NAME = 0x1003;

// The id of the level of that name in `model` (the active model or the level
// library); the level argument is LEVEL_NULL_ID (-1). LEVEL_ERROR_NOT_FOUND
// leaves *id untouched.
PLATFORM_API int mdlLevel_getIdFromName(LevelID* id, DgnModelRefP model, LevelID level,
                                        const MSWChar* name);
// The name of a level (model first, then its library), cut to maxChars - 1 units.
PLATFORM_API int mdlLevel_getName(MSWChar* name, int maxChars, DgnModelRefP model, LevelID id);
// Creates a level in the model (parent LEVEL_NULL_ID). Empty or too long names
// give LEVEL_ERROR_INVALID_NAME, a name in use LEVEL_ERROR_DUPLICATE_NAME.
PLATFORM_API int mdlLevel_create(LevelID* id, DgnModelRefP model, const MSWChar* name,
                                 LevelID parent);
// The level library attached to the model (a model holding levels only), or
// null when there is none. A new design file has an empty library.
PLATFORM_API DgnModelRefP mdlLevelLibrary_getModelRefEx(DgnModelRefP model);

// Iterates the model's levels in id order; getNext gives LEVEL_NULL_ID (-1) at the end.
struct LevelIteratorStruct;
using LevelIterator = LevelIteratorStruct*;
PLATFORM_API LevelIterator mdlLevelIterator_create(DgnModelRefP model);
PLATFORM_API LevelID mdlLevelIterator_getNext(LevelIterator iterator);
PLATFORM_API void mdlLevelIterator_free(LevelIterator* iterator);

// Active parameters: the value is read from / taken from the pointed-to
// variable: level, colour, weight, font UInt32; line style Int32.
inline constexpr int ACTIVEPARAM_COLOR = 1;
inline constexpr int ACTIVEPARAM_LINESTYLE = 2;
inline constexpr int ACTIVEPARAM_LINEWEIGHT = 3;
inline constexpr int ACTIVEPARAM_LEVEL = 5;
inline constexpr int ACTIVEPARAM_FONT = 7;
// SUCCESS, or ERROR for an unknown parameter or a null pointer. setActive
// refuses a level the model does not have and out-of-range symbology.
PLATFORM_API int mdlParams_getActive(void* value, int param);
PLATFORM_API int mdlParams_setActive(const void* value, int param);

namespace plat::cad {
// Adds a level to the active model's level library (tests and the host set up
// a library this way). Returns its id, or LEVEL_NULL_ID for a bad or used name.
PLATFORM_API LevelID AddLibraryLevel(const std::u16string& name);
}  // namespace plat::cad
