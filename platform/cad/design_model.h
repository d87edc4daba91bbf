#pragma once
// Internal state of the design model, shared by the files of the model part of
// the CAD stand-in. Not exported: other libraries use the mdl calls.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/packed_components.h"
#include "platform/cad/units.h"

namespace plat::cad::detail {

inline constexpr ElementID kFirstElementId = 0x100;
inline constexpr UInt32 kFirstFilePos = 1;
inline constexpr const char* kDefaultDesignFile = "C:\\Drawings\\untitled.dgn";

struct Level {
  LevelID id = 0;
  std::u16string name;
  UInt32 color = 0;
  UInt32 weight = 0;
  Int32 style = 0;
};

struct ActiveParams {
  LevelID level = LEVEL_DEFAULT_LEVEL_ID;
  UInt32 color = 0;
  UInt32 weight = 0;
  Int32 style = 0;
  UInt32 font = 0;
};

// A top-level element as its model holds it: the root descriptor, whose
// components are either in it or kept packed until something needs them
// (`Tree`). What reads or changes the root alone (mdlElement_read and
// _rewrite, IDs, types, XAttributes) leaves them packed.
class StoredTree {
 public:
  StoredTree() = default;
  // Keeps `tree` as it is.
  explicit StoredTree(std::unique_ptr<MSElementDescr> tree) : head_(std::move(tree)) {}
  // Keeps a copy of `tree`, its components packed where they can be.
  static StoredTree CopyOf(const MSElementDescr& tree);
  // Keeps `tree`, its components packed where they can be.
  static StoredTree Of(std::unique_ptr<MSElementDescr> tree);
  // Keeps `head` (without components) and its components as `packed` holds
  // them (an element the design file's reader kept packed).
  static StoredTree FromPacked(std::unique_ptr<MSElementDescr> head, std::shared_ptr<const PackedComponents> packed);

  MSElementDescr& Head() { return *head_; }
  const MSElementDescr& Head() const { return *head_; }
  // The whole tree, its components decoded (once) when they were packed.
  MSElementDescr& Tree() {
    Decode();
    return *head_;
  }
  const MSElementDescr& Tree() const {
    Decode();
    return *head_;
  }
  const PackedComponents* Packed() const { return packed_.get(); }
  bool HasComponents() const { return packed_ || !head_->components.empty(); }
  // A deep copy of the tree for a caller; packed components stay packed here.
  std::unique_ptr<MSElementDescr> CopyTree() const;
  // Another StoredTree of the same elements; packed components are shared
  // (they never change: a change decodes or replaces them).
  StoredTree Copy() const;

 private:
  // Decoding changes how the tree is held, not what it is.
  void Decode() const;

  mutable std::unique_ptr<MSElementDescr> head_;
  mutable std::shared_ptr<const PackedComponents> packed_;
};

struct UndoEntry {
  UndoRecord record;
  StoredTree before;  // Modify: the tree before the change
};

}  // namespace plat::cad::detail

// One top-level element of a model at its file position.
struct ElementRefStruct {
  UInt32 filePos = 0;
  bool deleted = false;
  plat::cad::detail::StoredTree stored;
  DgnModelRefStruct* model = nullptr;

  // The element itself (a complex element's header), components not decoded.
  MSElement& Root() { return stored.Head().el; }
  const MSElement& Root() const { return stored.Head().el; }
  MSElementDescr& Tree() { return stored.Tree(); }
  const MSElementDescr& Tree() const { return stored.Tree(); }
};

struct DgnCacheStruct {
  DgnModelRefStruct* model = nullptr;
  // Element IDs of the top-level elements at positions up to `indexedTo`,
  // filled on lookup: positions only grow and an element keeps its ID, so a
  // lookup costs no walk over the model.
  std::unordered_map<ElementID, ElementRefStruct*> byId;
  UInt32 indexedTo = 0;
};

struct DgnModelRefStruct {
  DgnModelRefStruct() : serial(NextSerial()) { cache.model = this; }
  DgnModelRefStruct(const DgnModelRefStruct&) = delete;
  DgnModelRefStruct& operator=(const DgnModelRefStruct&) = delete;

  bool isLibrary = false;
  UnitDefinition master, sub;
  double uorPerMaster = 10000;
  plat::cad::detail::ActiveParams active;
  RGBColorDef colors[256];
  std::vector<plat::cad::detail::Level> levels;  // ascending ids
  std::map<UInt32, std::unique_ptr<ElementRefStruct>> elements;
  UInt32 nextFilePos = plat::cad::detail::kFirstFilePos;
  ElementID nextElementId = plat::cad::detail::kFirstElementId;
  std::unique_ptr<DgnModelRefStruct> library;
  DgnCacheStruct cache;
  std::vector<plat::cad::detail::UndoEntry> undo;
  // Tells a model from an earlier one at the same address (selection set).
  const UInt64 serial;
  // Counts deletions and revivals of elements, so the selection set knows
  // when its elements may have gone.
  UInt64 liveChanges = 0;

 private:
  static UInt64 NextSerial() {
    static UInt64 next = 0;
    return ++next;
  }
};

namespace plat::cad::detail {

struct DesignFileState {
  std::string path = kDefaultDesignFile;
  std::unique_ptr<DgnModelRefStruct> model;
  UInt32 currentFilePos = 0;
  std::vector<plat::cad::DisplayRecord> displays;  // what was drawn, in order
  std::string lastError;
};

// The process's design file state; the model is made on first use.
DesignFileState& FileState();
// Notes a draw of the element `id` in `drawMode` in the display log.
void NoteDisplay(ElementID id, int drawMode);
DgnModelRefStruct& Active();
// The model a call names: null means the active model.
DgnModelRefStruct& ModelOf(DgnModelRefP model);
// A new model with the defaults of a new design file (and an empty library).
std::unique_ptr<DgnModelRefStruct> NewModel();
void DefaultColorTable(RGBColorDef table[256]);
void DefaultUnits(DgnModelRefStruct& model);

// The live element at a position, or null.
ElementRefStruct* FindLive(DgnModelRefStruct& model, UInt32 filePos);
const Level* FindLevelById(const DgnModelRefStruct& model, LevelID id);
const Level* FindLevelByName(const DgnModelRefStruct& model, std::u16string_view name);

// Deep copy of a tree (parents relinked; compact components stay compact).
std::unique_ptr<MSElementDescr> CloneTree(const MSElementDescr& tree);
// Visits every element of a tree, root first.
// Components kept compact are decoded one at a time for the visit (and kept
// as the visit left them), not turned into nodes.
template <typename F>
void ForEachElement(MSElementDescr& tree, F&& visit) {
  visit(tree.el);
  tree.components.ForEachElement([&](MSElementDescr& component) { ForEachElement(component, visit); },
                                 [&](MSElement& el) { visit(el); });
}
template <typename F>
void ForEachElement(const MSElementDescr& tree, F&& visit) {
  visit(tree.el);
  tree.components.ForEachElement(
      [&](const MSElementDescr& component) { ForEachElement(component, visit); },
      [&](const MSElement& el) { visit(el); });
}

// New elements take the active symbology and level, or the template's.
void ApplyCreationSymbology(MSElement& element, const MSElement* templ);

// The four corners (lower left, lower right, upper right, upper left) of a
// text element's box by the text metric.
void TextCorners(const MSElement& text, DPoint3d corners[4]);
// The range of a tree's geometry in the x-y plane; false when it has none.
bool TreeRange(const MSElementDescr& tree, DRange3d& range);

// Highest colour index and line weight of an element's symbology.
inline constexpr UInt32 kMaxColor = 255;
inline constexpr UInt32 kMaxWeight = 31;

// Copies `text` into `out`, a buffer of `bufferSize` units, cut to fit with its
// terminator.
void CopyCut(const std::u16string& text, MSWChar* out, int bufferSize);

// Geometry helpers.
DPoint3d Rotate(const RotMatrix& m, const DPoint3d& v);
DPoint3d RotateInverse(const RotMatrix& m, const DPoint3d& v);
DPoint3d ApplyTransform(const Transform& t, const DPoint3d& p);

// Windows path of the design file to a host path ("" when it cannot be mapped).
std::string HostPath(const std::string& windowsPath);

}  // namespace plat::cad::detail
