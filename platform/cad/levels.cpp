/*
 * Implements the level calls, the level iterator and the active parameters over the model that
 * ModelOf or Active returns. New levels go through CreateIn, which checks the name and numbers ids
 * upward from the last level's id. Name lookups search one model only, while mdlLevel_getName
 * falls back to the model's library. The iterator copies the ids when it is created, so levels
 * added later are not seen, and it lives on the heap until mdlLevelIterator_free.
 */
#include "platform/cad/levels.h"

#include <algorithm>

#include "platform/cad/design_model.h"
#include "platform/core/textconv.h"

// The copied ids and the index of the next one to hand out.
struct LevelIteratorStruct {
  std::vector<LevelID> ids;
  std::size_t next = 0;
};

namespace {

using plat::cad::detail::FindLevelById;
using plat::cad::detail::FindLevelByName;
using plat::cad::detail::Level;

using plat::cad::detail::CopyCut;
using plat::cad::detail::kMaxColor;
using plat::cad::detail::kMaxWeight;

int CreateIn(DgnModelRefStruct& model, const std::u16string& name, LevelID firstId, LevelID* id) {
  if (name.empty() || name.size() > std::size_t(MAX_LEVEL_NAME_LENGTH))
    return LEVEL_ERROR_INVALID_NAME;
  if (FindLevelByName(model, name)) return LEVEL_ERROR_DUPLICATE_NAME;
  // Ids grow from the last level's id and never go below firstId. With levels 64 and 70, the next
  // id is 71; an empty library starts at LEVEL_LIBRARY_FIRST_ID.
  const LevelID newId = model.levels.empty() ? firstId
                                             : std::max(firstId, model.levels.back().id + 1);
  model.levels.push_back(Level{newId, name});
  if (id) *id = newId;
  return SUCCESS;
}

}  // namespace

// The level argument is unnamed and unused, and only the given model is searched, not its library.
int mdlLevel_getIdFromName(LevelID* id, DgnModelRefP model, LevelID, const MSWChar* name) {
  if (!id || !name) return ERROR;
  const Level* level = FindLevelByName(plat::cad::detail::ModelOf(model), name);
  if (!level) return LEVEL_ERROR_NOT_FOUND;
  *id = level->id;
  return SUCCESS;
}

int mdlLevel_getName(MSWChar* name, int maxChars, DgnModelRefP model, LevelID id) {
  if (!name || maxChars <= 0) return ERROR;
  DgnModelRefStruct& m = plat::cad::detail::ModelOf(model);
  const Level* level = FindLevelById(m, id);
  // The library fallback lets ids from LEVEL_LIBRARY_FIRST_ID up get their names through the
  // design model.
  if (!level && m.library) level = FindLevelById(*m.library, id);
  if (!level) return LEVEL_ERROR_NOT_FOUND;
  CopyCut(level->name, name, maxChars);
  return SUCCESS;
}

int mdlLevel_create(LevelID* id, DgnModelRefP model, const MSWChar* name, LevelID) {
  if (!name) return ERROR;
  DgnModelRefStruct& m = plat::cad::detail::ModelOf(model);
  // The parent argument is unused. A library model numbers from LEVEL_LIBRARY_FIRST_ID, any other
  // model from LEVEL_DEFAULT_LEVEL_ID.
  return CreateIn(m, name, m.isLibrary ? LEVEL_LIBRARY_FIRST_ID : LEVEL_DEFAULT_LEVEL_ID, id);
}

DgnModelRefP mdlLevelLibrary_getModelRefEx(DgnModelRefP model) {
  return plat::cad::detail::ModelOf(model).library.get();
}

LevelIterator mdlLevelIterator_create(DgnModelRefP model) {
  auto* iterator = new LevelIteratorStruct;
  for (const Level& level : plat::cad::detail::ModelOf(model).levels)
    iterator->ids.push_back(level.id);
  return iterator;
}

LevelID mdlLevelIterator_getNext(LevelIterator iterator) {
  if (!iterator || iterator->next >= iterator->ids.size()) return LEVEL_NULL_ID;
  // The post-increment hands out each id once; after the last one, every call gives LEVEL_NULL_ID.
  return iterator->ids[iterator->next++];
}

void mdlLevelIterator_free(LevelIterator* iterator) {
  if (!iterator) return;
  delete *iterator;
  *iterator = nullptr;
}

int mdlParams_getActive(void* value, int param) {
  if (!value) return ERROR;
  const auto& active = plat::cad::detail::Active().active;
  switch (param) {
    case ACTIVEPARAM_COLOR: *static_cast<UInt32*>(value) = active.color; return SUCCESS;
    case ACTIVEPARAM_LINESTYLE: *static_cast<Int32*>(value) = active.style; return SUCCESS;
    case ACTIVEPARAM_LINEWEIGHT: *static_cast<UInt32*>(value) = active.weight; return SUCCESS;
    case ACTIVEPARAM_LEVEL: *static_cast<LevelID*>(value) = active.level; return SUCCESS;
    case ACTIVEPARAM_FONT: *static_cast<UInt32*>(value) = active.font; return SUCCESS;
    default: return ERROR;
  }
}

int mdlParams_setActive(const void* value, int param) {
  if (!value) return ERROR;
  DgnModelRefStruct& model = plat::cad::detail::Active();
  auto& active = model.active;
  // Every parameter is first read as a UInt32, and the line style is read again as an Int32.
  // Colour and weight also accept their BYLEVEL values above the range.
  const UInt32 u = *static_cast<const UInt32*>(value);
  switch (param) {
    case ACTIVEPARAM_COLOR:
      if (u > kMaxColor && u != COLOR_BYLEVEL) return ERROR;
      active.color = u;
      return SUCCESS;
    case ACTIVEPARAM_LINESTYLE: active.style = *static_cast<const Int32*>(value); return SUCCESS;
    case ACTIVEPARAM_LINEWEIGHT:
      if (u > kMaxWeight && u != WEIGHT_BYLEVEL) return ERROR;
      active.weight = u;
      return SUCCESS;
    case ACTIVEPARAM_LEVEL:
      // Only a level of the active model itself is accepted, not one from its library.
      if (!FindLevelById(model, u)) return ERROR;
      active.level = u;
      return SUCCESS;
    case ACTIVEPARAM_FONT: active.font = u; return SUCCESS;
    default: return ERROR;
  }
}

namespace plat::cad {

LevelID AddLibraryLevel(const std::u16string& name) {
  LevelID id = LEVEL_NULL_ID;
  DgnModelRefStruct& library = *detail::Active().library;
  // The id stays LEVEL_NULL_ID whenever CreateIn fails.
  return CreateIn(library, name, LEVEL_LIBRARY_FIRST_ID, &id) == SUCCESS ? id : LEVEL_NULL_ID;
}

}  // namespace plat::cad
