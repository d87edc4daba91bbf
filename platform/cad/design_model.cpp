/*
 * Implements the shared design model state: one process-wide DesignFileState whose model is made
 * on first use, the defaults a new model takes (metric units, a 256-entry colour table, one
 * Default level, an empty library), and lookups of live elements and levels. StoredTree keeps a
 * top-level element's components either as descriptor nodes or packed, decoding them into the head
 * the first time the whole tree is asked for; its copies share the packed components. A reset hook
 * makes the drawings folder, starts a new default design file and clears the display log.
 */
#include "platform/cad/design_model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/cad/levels.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"

namespace plat::cad::detail {
namespace {

// Colour table layout: 0-9 basic colours, 10-225 a 6×6×6 cube (10 + 216) with channels 0, 51, …,
// 255, 226-254 greys, 255 black.
constexpr int kCubeFirst = 10;
constexpr int kGreyFirst = 226;
constexpr int kCubeSteps = 6;
constexpr int kCubeStep = 51;
constexpr int kGreyStep = 8;

// Keeps at most the label's size minus one units, so the label is always terminated.
void SetLabel(UnitDefinition& unit, const char16_t* label) {
  std::u16string_view text(label);
  const std::size_t n = std::min<std::size_t>(text.size(), std::size(unit.label) - 1);
  std::copy_n(text.data(), n, unit.label);
  unit.label[n] = 0;
}

// Registers the hook once at static initialisation; errors making the folder are ignored so the
// reset goes on. The folder (Drawings under the C drive folder, where kDefaultDesignFile lies) is
// made before NewDesignFile, and the display log is cleared after it.
const bool kDesignModelRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(CDriveFolder()) / "Drawings",
                                        ignored);
    NewDesignFile(kDefaultDesignFile);
    FileState().displays.clear();
  });
  return true;
}();

}  // namespace

// Copies the prefix Utf16PrefixLength gives for bufferSize - 1 units, keeping the last unit for
// the terminator.
void CopyCut(const std::u16string& text, MSWChar* out, int bufferSize) {
  const std::size_t n = plat::Utf16PrefixLength(text, std::size_t(bufferSize - 1));
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

// Built on the first call; its model stays null until Active makes it.
DesignFileState& FileState() {
  static DesignFileState state;
  return state;
}

void NoteDisplay(ElementID id, int drawMode) { FileState().displays.push_back({id, drawMode}); }

DgnModelRefStruct& Active() {
  DesignFileState& state = FileState();
  if (!state.model) state.model = NewModel();
  return *state.model;
}

DgnModelRefStruct& ModelOf(DgnModelRefP model) { return model ? *model : Active(); }

// Example: r=1, g=0, b=5 lands at index 10 + 36 + 5 = 51 as {51, 0, 255}.
void DefaultColorTable(RGBColorDef table[256]) {
  static constexpr RGBColorDef kBasic[kCubeFirst] = {
      {255, 255, 255}, {0, 0, 255},   {0, 255, 0},   {255, 0, 0},   {255, 255, 0},
      {255, 0, 255},   {255, 127, 0}, {0, 255, 255}, {64, 64, 64}, {192, 192, 192}};
  std::copy(std::begin(kBasic), std::end(kBasic), table);
  int index = kCubeFirst;
  for (int r = 0; r < kCubeSteps; ++r)
    for (int g = 0; g < kCubeSteps; ++g)
      for (int b = 0; b < kCubeSteps; ++b)
        table[index++] = {BYTE(r * kCubeStep), BYTE(g * kCubeStep), BYTE(b * kCubeStep)};
  // Grey at i is 8 × (i − 225): 8 at 226, up to 232 at 254.
  for (int i = kGreyFirst; i < 255; ++i) {
    const BYTE grey = BYTE(kGreyStep * (i - (kGreyFirst - 1)));
    table[i] = {grey, grey, grey};
  }
  table[255] = {0, 0, 0};
}

// Master unit is the metre (1/1), sub unit the millimetre (1/1000), with 10000 UORs per master
// unit.
void DefaultUnits(DgnModelRefStruct& model) {
  model.master = UnitDefinition{UNIT_BASE_METER, UNIT_SYSTEM_METRIC, 1, 1, {}};
  SetLabel(model.master, u"m");
  model.sub = UnitDefinition{UNIT_BASE_METER, UNIT_SYSTEM_METRIC, 1, 1000, {}};
  SetLabel(model.sub, u"mm");
  model.uorPerMaster = 10000;
}

std::unique_ptr<DgnModelRefStruct> NewModel() {
  auto model = std::make_unique<DgnModelRefStruct>();
  DefaultUnits(*model);
  DefaultColorTable(model->colors);
  model->levels.push_back(Level{LEVEL_DEFAULT_LEVEL_ID, u"Default"});
  model->library = std::make_unique<DgnModelRefStruct>();
  model->library->isLibrary = true;
  model->library->levels.clear();
  return model;
}

// Deleted elements keep their map entry at their position; this returns null for them as for a
// missing one.
ElementRefStruct* FindLive(DgnModelRefStruct& model, UInt32 filePos) {
  auto it = model.elements.find(filePos);
  if (it == model.elements.end() || it->second->deleted) return nullptr;
  return it->second.get();
}

const Level* FindLevelById(const DgnModelRefStruct& model, LevelID id) {
  for (const Level& level : model.levels)
    if (level.id == id) return &level;
  return nullptr;
}

// Matches names without regard to case, after converting both to UTF-8.
const Level* FindLevelByName(const DgnModelRefStruct& model, std::u16string_view name) {
  const std::string wanted = Utf16ToUtf8(name);
  for (const Level& level : model.levels)
    if (EqualsNoCase(Utf16ToUtf8(level.name), wanted)) return &level;
  return nullptr;
}

// Keeps the file position; CopyFrom relinks each component's parent to the new copy.
std::unique_ptr<MSElementDescr> CloneTree(const MSElementDescr& tree) {
  auto copy = std::make_unique<MSElementDescr>();
  copy->el = tree.el;
  copy->filePos = tree.filePos;
  copy->components.CopyFrom(tree.components, *copy,
                            [](const MSElementDescr& component) { return CloneTree(component); });
  return copy;
}

// Falls back to a full clone when Pack gives nothing; otherwise the head holds only the element
// and file position, with no components.
StoredTree StoredTree::CopyOf(const MSElementDescr& tree) {
  StoredTree stored;
  stored.packed_ = PackedComponents::Pack(tree);
  if (!stored.packed_) return StoredTree(CloneTree(tree));
  stored.head_ = std::make_unique<MSElementDescr>();
  stored.head_->el = tree.el;
  stored.head_->filePos = tree.filePos;
  return stored;
}

// Decodes once into the head, then drops this tree's hold on the packed data so later calls return
// at once; copies sharing it keep it.
void StoredTree::Decode() const {
  if (!packed_) return;
  packed_->DecodeInto(*head_);
  packed_.reset();
}

// Components are cleared from the head only when packing succeeded, so they are held once, in one
// form.
StoredTree StoredTree::Of(std::unique_ptr<MSElementDescr> tree) {
  StoredTree stored(std::move(tree));
  stored.packed_ = PackedComponents::Pack(*stored.head_);
  if (stored.packed_) stored.head_->components.clear();
  return stored;
}

StoredTree StoredTree::FromPacked(std::unique_ptr<MSElementDescr> head, std::shared_ptr<const PackedComponents> packed) {
  StoredTree stored(std::move(head));
  stored.packed_ = std::move(packed);
  return stored;
}

// The copy gets the decoded components; this tree stays packed.
std::unique_ptr<MSElementDescr> StoredTree::CopyTree() const {
  auto copy = CloneTree(*head_);
  if (packed_) packed_->DecodeInto(*copy);
  return copy;
}

StoredTree StoredTree::Copy() const {
  StoredTree copy(CloneTree(*head_));
  copy.packed_ = packed_;
  return copy;
}

// A template also gives graphic group and class; without one only level, colour, weight and style
// change.
void ApplyCreationSymbology(MSElement& element, const MSElement* templ) {
  const ActiveParams& active = Active().active;
  if (templ) {
    element.level = templ->level;
    element.color = templ->color;
    element.weight = templ->weight;
    element.style = templ->style;
    element.graphicGroup = templ->graphicGroup;
    element.elementClass = templ->elementClass;
    return;
  }
  element.level = active.level;
  element.color = active.color;
  element.weight = active.weight;
  element.style = active.style;
}

DPoint3d Rotate(const RotMatrix& m, const DPoint3d& v) {
  const auto& f = m.form3d;
  return {f[0][0] * v.x + f[0][1] * v.y + f[0][2] * v.z,
          f[1][0] * v.x + f[1][1] * v.y + f[1][2] * v.z,
          f[2][0] * v.x + f[2][1] * v.y + f[2][2] * v.z};
}

// Multiplies by the transpose of m, the inverse rotation when m is orthonormal.
DPoint3d RotateInverse(const RotMatrix& m, const DPoint3d& v) {
  const auto& f = m.form3d;
  return {f[0][0] * v.x + f[1][0] * v.y + f[2][0] * v.z,
          f[0][1] * v.x + f[1][1] * v.y + f[2][1] * v.z,
          f[0][2] * v.x + f[1][2] * v.y + f[2][2] * v.z};
}

// The fourth column of form3d is the translation added after the 3×3 part.
DPoint3d ApplyTransform(const Transform& t, const DPoint3d& p) {
  const auto& f = t.form3d;
  return {f[0][0] * p.x + f[0][1] * p.y + f[0][2] * p.z + f[0][3],
          f[1][0] * p.x + f[1][1] * p.y + f[1][2] * p.z + f[1][3],
          f[2][0] * p.x + f[2][1] * p.y + f[2][2] * p.z + f[2][3]};
}

std::string HostPath(const std::string& windowsPath) {
  std::string host;
  return HostPathFromWindows(windowsPath, host) ? host : std::string();
}

}  // namespace plat::cad::detail
