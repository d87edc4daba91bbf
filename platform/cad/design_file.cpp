// Elements of the active model at their file positions: add, read, rewrite,
// delete, lookup by ID, scanning and the undo log.
#include "platform/cad/design_file.h"

#include <algorithm>

#include "platform/cad/design_model.h"
#include "platform/core/textconv.h"

namespace {

using plat::cad::UndoAction;
using plat::cad::detail::Active;
using plat::cad::detail::FileState;
using plat::cad::detail::FindLive;
using plat::cad::detail::StoredTree;

// The scan always runs over the active model, so a model replaced by an open
// is never scanned through a stale pointer.
struct ScanState {
  bool initialized = false;
  // Copied from the ScanList at initialize, or 0 when none was given, which lets every type
  // through.
  UInt32 typeMask = 0;
};

ScanState& Scan() {
  static ScanState state;
  return state;
}

// Root first, then the components in order, each before its own.
void AssignIds(DgnModelRefStruct& model, MSElementDescr& tree, bool keepExisting) {
  // With keepExisting, a root that already has an ID keeps it; otherwise it takes the next one.
  // With nextElementId at 10, a fresh root with two plain components gets 10, and the components
  // get 11 and 12.
  if (!keepExisting || tree.el.elementId == 0) tree.el.elementId = model.nextElementId++;
  tree.components.AssignIds(model.nextElementId, keepExisting,
                            [&](MSElementDescr& component) { AssignIds(model, component, keepExisting); });
}

void Log(DgnModelRefStruct& model, UndoAction action, const ElementRefStruct& ref,
         StoredTree before = {}) {
  // The record takes the root's ID and type as they are now; `before` carries the tree that a
  // Modify replaced, which UndoLastChange puts back.
  model.undo.push_back({{action, ref.filePos, ref.Root().elementId, ref.Root().type}, std::move(before)});
}

// Adds a tree whose elements have their IDs.
UInt32 AddTree(StoredTree tree, DgnModelRefStruct& model = Active()) {
  auto ref = std::make_unique<ElementRefStruct>();
  // Positions come from a counter that only grows, so a position is never handed out twice, even
  // after a delete.
  ref->filePos = model.nextFilePos++;
  ref->model = &model;
  ref->stored = std::move(tree);
  ref->stored.Head().filePos = ref->filePos;
  ElementRefStruct& added = *ref;
  model.elements.emplace(added.filePos, std::move(ref));
  Log(model, UndoAction::Add, added);
  // Only an add to the active model moves the current element; an add to another model leaves it
  // alone.
  if (&model == &Active()) FileState().currentFilePos = added.filePos;
  return added.filePos;
}

// Deletes the element at `filePos`; with `display` it is erased from the views.
int DeleteAt(UInt32 filePos, BoolInt display) {
  DgnModelRefStruct& model = Active();
  ElementRefStruct* ref = FindLive(model, filePos);
  if (!ref) return ERROR;
  if (display) plat::cad::detail::NoteDisplay(ref->Root().elementId, ERASE);
  // The element is marked, not removed: it stays in the map at its position so UndoLastChange can
  // clear the flag.
  ref->deleted = true;
  ++model.liveChanges;
  Log(model, UndoAction::Delete, *ref);
  return SUCCESS;
}

}  // namespace

DgnModelRefP mdlModelRef_getActive() { return &Active(); }

int mdlModelRef_getFileName(DgnModelRefP model, MSWChar* name, int maxChars) {
  // A library model has no design file path, so it gets ERROR.
  if (!name || maxChars <= 0 || plat::cad::detail::ModelOf(model).isLibrary) return ERROR;
  const std::u16string path = plat::Utf8ToUtf16(FileState().path);
  // One unit is held back for the terminator: with maxChars 1, only the terminator is written.
  const std::size_t n = plat::Utf16PrefixLength(path, std::size_t(maxChars - 1));
  std::copy_n(path.data(), n, name);
  name[n] = 0;
  return SUCCESS;
}

UInt32 mdlElement_add(MSElement* element) { return plat::cad::AddElementToModel(nullptr, element); }

int mdlElement_read(MSElement* element, DgnModelRefP model, UInt32 filePos) {
  ElementRefStruct* ref = FindLive(plat::cad::detail::ModelOf(model), filePos);
  if (!element || !ref) return ERROR;
  *element = ref->Root();
  FileState().currentFilePos = filePos;
  return SUCCESS;
}

UInt32 mdlElement_rewrite(MSElement* element, const MSElement*, UInt32 filePos) {
  DgnModelRefStruct& model = Active();
  ElementRefStruct* ref = FindLive(model, filePos);
  if (!element || element->type == 0 || !ref) return 0;
  // A header keeps its components only under a header of the same kind.
  if (ref->stored.HasComponents() && element->type != ref->Root().type) return 0;
  // The whole old tree is copied before the root is overwritten, so an undo restores the header as
  // it was.
  StoredTree before = ref->stored.Copy();
  const ElementID id = ref->Root().elementId;
  ref->Root() = *element;
  // Any ID in the caller's element is ignored: the stored root keeps its ID, and the caller's
  // buffer is given that ID back.
  ref->Root().elementId = id;
  element->elementId = id;
  Log(model, UndoAction::Modify, *ref, std::move(before));
  FileState().currentFilePos = filePos;
  return filePos;
}

int mdlElement_undoableDelete(MSElement*, UInt32 filePos, BoolInt display) {
  return DeleteAt(filePos, display);
}

UInt32 mdlElement_getFilePos(int which, DgnModelRefP* model) {
  if (model) *model = &Active();
  if (which == FILEPOS_EOF) return Active().nextFilePos;
  if (which == FILEPOS_CURRENT) return FileState().currentFilePos;
  return 0;
}

UInt32 mdlElmdscr_add(MSElementDescr* descr) {
  if (!descr || descr->el.type == 0) return 0;
  // The caller's descriptor gets the IDs the model's copy has, and its position;
  // the copy keeps the components packed, so the tree is never held twice.
  AssignIds(Active(), *descr, false);
  // IDs were just assigned in the caller's tree with keepExisting false, so every node got a fresh
  // one, even a node that had an ID; the copy carries those IDs.
  const UInt32 filePos = AddTree(StoredTree::CopyOf(*descr));
  descr->filePos = filePos;
  return filePos;
}

UInt32 mdlElmdscr_read(MSElementDescr** out, UInt32 filePos, DgnModelRefP model, BoolInt,
                       UInt32* readFilePos) {
  ElementRefStruct* ref = FindLive(plat::cad::detail::ModelOf(model), filePos);
  if (!out || !ref) return 0;
  *out = ref->stored.CopyTree().release();
  (*out)->filePos = filePos;
  if (readFilePos) *readFilePos = filePos;
  FileState().currentFilePos = filePos;
  // The answer is one past the position read.
  return filePos + 1;
}

UInt32 mdlElmdscr_rewrite(MSElementDescr* newDescr, const MSElementDescr*, UInt32 filePos) {
  DgnModelRefStruct& model = Active();
  ElementRefStruct* ref = FindLive(model, filePos);
  if (!newDescr || newDescr->el.type == 0 || !ref) return 0;
  // The old tree is moved out, not copied, because the slot is refilled just below; it becomes the
  // undo log's `before`.
  StoredTree before = std::move(ref->stored);
  auto tree = plat::cad::detail::CloneTree(*newDescr);
  // The root takes back the old root's ID. With keepExisting true, components that arrive with an
  // ID keep it, and those with 0 get new ones.
  tree->el.elementId = before.Head().el.elementId;
  AssignIds(model, *tree, true);
  tree->filePos = filePos;
  ref->stored = StoredTree::Of(std::move(tree));
  Log(model, UndoAction::Modify, *ref, std::move(before));
  newDescr->el.elementId = ref->Root().elementId;
  newDescr->filePos = filePos;
  FileState().currentFilePos = filePos;
  return filePos;
}

int mdlElmdscr_undoableDelete(MSElementDescr*, UInt32 filePos, BoolInt display) {
  return DeleteAt(filePos, display);
}

DgnCacheP mdlModelRef_getCache(DgnModelRefP model) {
  return &plat::cad::detail::ModelOf(model).cache;
}

ElementRef dgnCache_findElemByID(DgnCacheP cache, ElementID id) {
  if (!cache || !cache->model || id == 0) return nullptr;
  auto& elements = cache->model->elements;
  // The index grows lazily: each call adds only the elements after indexedTo, the highest position
  // already indexed. emplace leaves an ID already in byId as it is, so the first position indexed
  // with an ID is the one remembered.
  for (auto it = elements.upper_bound(cache->indexedTo); it != elements.end(); ++it) {
    cache->byId.emplace(it->second->Root().elementId, it->second.get());
    cache->indexedTo = it->first;
  }
  const auto hit = cache->byId.find(id);
  // A hit counts only if that element is still live and its root still has the ID; otherwise the
  // linear walk over every position decides.
  if (hit != cache->byId.end() && !hit->second->deleted && hit->second->Root().elementId == id) return hit->second;
  // Not indexed as live: the walk decides, as it always did.
  for (auto& [pos, ref] : elements)
    if (!ref->deleted && ref->Root().elementId == id) return ref.get();
  return nullptr;
}

UInt32 elementRef_getFilePos(ElementRef ref) { return ref ? ref->filePos : 0; }
ElementID elementRef_getElemID(ElementRef ref) { return ref ? ref->Root().elementId : 0; }
DgnModelRefP elementRef_getModelRef(ElementRef ref) { return ref ? ref->model : nullptr; }

int mdlScan_initialize(DgnModelRefP model, const ScanList* list) {
  if (plat::cad::detail::ModelOf(model).isLibrary) return ERROR;
  Scan().initialized = true;
  Scan().typeMask = list ? list->typeMask : 0;
  return SUCCESS;
}

int mdlScan_file(UInt32* positions, int* count, int capacity, UInt32* scanPosition) {
  ScanState& scan = Scan();
  // Every output pointer, a positive capacity and an earlier mdlScan_initialize are needed.
  if (!positions || !count || !scanPosition || capacity <= 0 || !scan.initialized) return ERROR;
  *count = 0;
  auto& elements = Active().elements;
  // upper_bound resumes just after the last position returned, so repeated calls continue where
  // the previous one stopped.
  for (auto it = elements.upper_bound(*scanPosition); it != elements.end(); ++it) {
    const ElementRefStruct& ref = *it->second;
    const int type = ref.Root().type;
    // With a mask set, types 32 and above never match, since the mask has only 32 bits.
    if (ref.deleted || (scan.typeMask && !(type < 32 && (scan.typeMask & (1u << type)))))
      continue;
    // BUFF_FULL comes only when a further match is found while the buffer is full. If exactly
    // capacity matches remain, the call fills the buffer and returns END_OF_DGN.
    if (*count == capacity) return BUFF_FULL;
    positions[(*count)++] = ref.filePos;
    *scanPosition = ref.filePos;
  }
  return END_OF_DGN;
}

namespace plat::cad {

UInt32 AddElementToModel(DgnModelRefP model, MSElement* element) {
  if (!element || element->type == 0) return 0;
  // A null model resolves to the active one; mdlElement_add relies on this.
  DgnModelRefStruct& target = plat::cad::detail::ModelOf(model);
  auto tree = std::make_unique<MSElementDescr>();
  tree->el = *element;
  AssignIds(target, *tree, false);
  element->elementId = tree->el.elementId;
  return AddTree(detail::StoredTree(std::move(tree)), target);
}

std::vector<UndoRecord> UndoLog() {
  std::vector<UndoRecord> log;
  for (const auto& entry : Active().undo) log.push_back(entry.record);
  return log;
}

int UndoLastChange() {
  DgnModelRefStruct& model = Active();
  if (model.undo.empty()) return ERROR;
  // The entry is taken off the log first, and the undo itself is not logged, so undoing again
  // reaches the change before it.
  detail::UndoEntry entry = std::move(model.undo.back());
  model.undo.pop_back();
  ElementRefStruct& ref = *model.elements.at(entry.record.filePos);
  switch (entry.record.action) {
    case UndoAction::Add:
      ref.deleted = true;
      ++model.liveChanges;
      break;
    case UndoAction::Delete:
      ref.deleted = false;
      ++model.liveChanges;
      break;
    // A Modify puts back the whole stored tree, components included; liveChanges is left alone.
    case UndoAction::Modify: ref.stored = std::move(entry.before); break;
  }
  return SUCCESS;
}

std::vector<UInt32> ElementPositions(int type) {
  std::vector<UInt32> positions;
  // The map is ordered by position, so the result is in file order.
  for (const auto& [pos, ref] : Active().elements)
    if (!ref->deleted && (type == 0 || ref->Root().type == type)) positions.push_back(pos);
  return positions;
}

void SetCurrentFilePos(UInt32 filePos) { detail::FileState().currentFilePos = filePos; }

int DisplayCount() { return static_cast<int>(detail::FileState().displays.size()); }

const std::vector<DisplayRecord>& DisplayLog() { return detail::FileState().displays; }

std::string ActiveDesignFilePath() { return detail::FileState().path; }

const std::string& LastDesignFileError() { return detail::FileState().lastError; }

}  // namespace plat::cad
