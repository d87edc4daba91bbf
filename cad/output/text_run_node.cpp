#include "cad/output/text_run_node.h"

#include <string>
#include <utility>

#include "cad/model/runs/char_font.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/text.h"

namespace gridora::output {
namespace {

// Raised and lowered runs (stacked fractions) are drawn at this share of the size.
constexpr double kReducedSizeRatio = 0.66;
constexpr double kRaiseRatio = 0.5 * kReducedSizeRatio;
constexpr double kLowerRatio = 0.27;
constexpr double kFractionOffsetRatio = 0.2;
// Gap after each run, as a share of the text width.
constexpr double kRunGapRatio = 0.1;
// Flag bits a stacked fraction's runs carry besides their fraction bits.
constexpr UInt32 kFractionStackBits = 0x8;
constexpr UInt32 kFractionAlignBits = 0x40;

bool IsTopJust(Int32 just) { return just == TXTJUST_LT || just == TXTJUST_CT || just == TXTJUST_RT; }
bool IsBottomJust(Int32 just) {
  return just == TXTJUST_LB || just == TXTJUST_CB || just == TXTJUST_RB;
}
bool IsCentreJust(Int32 just) {
  return just == TXTJUST_CT || just == TXTJUST_CC || just == TXTJUST_CB;
}
bool IsRightJust(Int32 just) {
  return just == TXTJUST_RT || just == TXTJUST_RC || just == TXTJUST_RB;
}
// The left justification at the same height (top, centre or bottom).
Int32 LeftJustOf(Int32 just) {
  if (IsTopJust(just)) return TXTJUST_LT;
  if (IsBottomJust(just)) return TXTJUST_LB;
  return TXTJUST_LC;
}

enum class Lift { kNone, kRaised, kLowered };

Lift LiftOf(const CCharFont& run) {
  if (run.GetFractionBits() == kRunNumerator) return Lift::kRaised;
  if (run.GetFractionBits() == kRunDenominator) return Lift::kLowered;
  return Lift::kNone;
}

// A fraction run takes the cell's block, keeping its own fraction bits; a run
// of a run list keeps its own block.
TextParamWide RunParams(const CCharFont& run, const TextParamWide& cellParams) {
  if (run.endIndex != -1) return run.params;
  TextParamWide params = cellParams;
  const UInt32 fraction = run.GetFractionBits();
  params.exFlags = (params.exFlags & ~TEXT_EXFLAG_FRACTION_MASK) | fraction;
  if (fraction == kRunNumerator || fraction == kRunDenominator)
    params.exFlags |= kFractionStackBits | kFractionAlignBits;
  return params;
}

bool IsScript(const TextParamWide& params) {
  return (params.flags & (TEXT_FLAG_SUBSCRIPT | TEXT_FLAG_SUPERSCRIPT)) != 0;
}

class RunNodeBuilder {
 public:
  RunNodeBuilder(const CGrdCell& cell, const TextSizeParam& size, const TextParamWide& cellParams,
                 const DPoint3d& origin, const RotMatrix& rotation)
      : cell_(cell), size_(size), reduced_(size), cellParams_(cellParams), origin_(origin),
        rotation_(rotation), current_(origin) {
    reduced_.size.x *= kReducedSizeRatio;
    reduced_.size.y *= kReducedSizeRatio;
    const double height = size.size.y;
    if (IsTopJust(cellParams.just)) offset_ = -kFractionOffsetRatio * height;
    if (IsBottomJust(cellParams.just)) offset_ = kFractionOffsetRatio * height;
  }

  MSElementDescrPtr Build(double& width) {
    const CCharMultiFont& runs = cell_.GetRuns();
    for (int i = 0; i < runs.GetSize(); ++i) {
      // A run that cannot be written drops the node: the plain text then
      // keeps every character.
      if ((i == 0 ? !AddFirst(runs[0]) : !AddLater(runs[i])) || !Advance()) return nullptr;
      if (i == 0 && LiftOf(runs[0]) != Lift::kNone) current_.y = origin_.y;
    }
    width = current_.x - firstX_;
    return std::move(node_);
  }

 private:
  DPoint3d PointFor(Lift lift) const {
    DPoint3d point = current_;
    const double height = size_.size.y;
    if (lift == Lift::kRaised) point.y = origin_.y + kRaiseRatio * height + offset_;
    if (lift == Lift::kLowered) point.y = origin_.y - kLowerRatio * height + offset_;
    return point;
  }
  const TextSizeParam& SizeFor(Lift lift) const { return lift == Lift::kNone ? size_ : reduced_; }

  // The node starts with the first run. A centred or right-justified cell
  // moves the start left by the width the later runs take, so
  // that the whole line stays inside the cell.
  bool AddFirst(const CCharFont& run) {
    const Lift lift = LiftOf(run);
    const TextParamWide params = run.endIndex == -1 ? RunParams(run, cellParams_) : cellParams_;
    const std::u16string text(run.GetText());
    DPoint3d start = PointFor(lift);
    const double rest = CZQUtiMStation::GetTextRange(cell_.GetText(), size_, cellParams_) -
                        CZQUtiMStation::GetTextRange(text, SizeFor(lift), params);
    if (IsCentreJust(cellParams_.just)) start.x -= rest / 2;
    if (IsRightJust(cellParams_.just)) start.x -= rest;
    const MSWChar* lines[] = {text.c_str()};
    MSElementDescr* made = nullptr;
    if (mdlTextNode_createWithStringsWide(&made, nullptr, lines, 1, &start, &rotation_,
                                          &SizeFor(lift), &params, nullptr) != SUCCESS)
      return false;
    node_.reset(made);
    return true;
  }

  bool AddLater(const CCharFont& run) {
    const Lift lift = LiftOf(run);
    TextParamWide params = RunParams(run, cellParams_);
    if (!IsScript(params)) {
      params.just = LeftJustOf(cellParams_.just);
      current_.y = origin_.y;
    }
    const std::u16string text(run.GetText());
    const DPoint3d point = PointFor(lift);
    MSElement element;
    if (mdlText_createWide(&element, nullptr, text.c_str(), &point, &rotation_, &SizeFor(lift),
                           &params, nullptr) != SUCCESS)
      return false;
    return mdlElmdscr_appendElement(node_.get(), &element) == SUCCESS;
  }

  // The next run starts after the node's range, with a small gap.
  bool Advance() {
    DPoint3d shape[5];
    if (mdlTextNode_extractShape(shape, nullptr, node_.get(), WriterViewNumber()) != SUCCESS) return false;
    firstX_ = shape[0].x;
    current_ = shape[1];
    current_.x += kRunGapRatio * size_.size.x;
    return true;
  }

  const CGrdCell& cell_;
  const TextSizeParam& size_;
  TextSizeParam reduced_;
  const TextParamWide& cellParams_;
  DPoint3d origin_;
  const RotMatrix& rotation_;
  DPoint3d current_;
  double offset_ = 0;
  double firstX_ = 0;
  MSElementDescrPtr node_;
};

}  // namespace

MSElementDescrPtr BuildRunNode(const CGrdCell& cell, const TextSizeParam& size,
                             const TextParamWide& cellParams, const DPoint3d& origin,
                             const RotMatrix& rotation, double& width) {
  RunNodeBuilder builder(cell, size, cellParams, origin, rotation);
  return builder.Build(width);
}

}  // namespace gridora::output
