/*
 * Builds, links, frees, copies, restyles, transforms and displays element descriptor trees through
 * the mdlElmdscr entry points. Each descriptor's ComponentList owns its children, and each child
 * points back to its header through parent, which mdlElmdscr_freeAll uses to choose between
 * erasing a node from its siblings and deleting a root. AcceptsComponent is the rule all three
 * append paths apply: a cell takes any nonzero type, a text node only text elements, and any other
 * header nothing. TreeRange bounds every element of a tree, sampling arcs and ellipses rather than
 * solving for their extremes.
 */
#include "platform/cad/element_descr.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/command_state.h"
#include "platform/cad/design_model.h"

namespace {

// Steps per curve: the loop takes 73 points including both ends, 5 degrees apart on a full
// ellipse, so a range can fall slightly inside the true curve between samples.
constexpr int kArcSamples = 72;

bool AcceptsComponent(const MSElement& header, const MSElement& component) {
  if (header.type == CELL_HEADER_ELM) return component.type != 0;
  if (header.type == TEXT_NODE_ELM) return component.type == TEXT_ELM;
  return false;
}

// The first point sets both corners, so whatever range held before never enters the result; `any`
// tells an empty range from one holding a single point.
void Extend(DRange3d& range, bool& any, const DPoint3d& p) {
  if (!any) {
    range.low = range.high = p;
    any = true;
    return;
  }
  range.low = {std::min(range.low.x, p.x), std::min(range.low.y, p.y), std::min(range.low.z, p.z)};
  range.high = {std::max(range.high.x, p.x), std::max(range.high.y, p.y),
                std::max(range.high.z, p.z)};
}

// An ellipse ignores its stored angles and takes a full turn; each sample lies at (primary·cos a,
// secondary·sin a, 0) in the element's plane before rotation and the origin move it, e.g. axes 2
// and 1 at a = 0 give local (2, 0, 0).
void ExtendByCurve(DRange3d& range, bool& any, const MSElement& el) {
  const bool full = el.type == ELLIPSE_ELM;
  const double start = full ? 0 : el.startAngle;
  const double sweep = full ? 2 * M_PI : el.sweepAngle;
  for (int i = 0; i <= kArcSamples; ++i) {
    const double a = start + sweep * i / kArcSamples;
    const DPoint3d local{el.primaryAxis * std::cos(a), el.secondaryAxis * std::sin(a), 0};
    const DPoint3d v = plat::cad::detail::Rotate(el.rotation, local);
    Extend(range, any, {el.origin.x + v.x, el.origin.y + v.y, el.origin.z + v.z});
  }
}

// Kept components take the transform beside them, made when they are next
// read or rewritten.
void TransformTree(MSElementDescr& tree, const Transform& transform) {
  mdlElement_transform(&tree.el, &transform);
  tree.components.TransformKept(transform);
  tree.components.ForEachNode([&](MSElementDescr& component) { TransformTree(component, transform); });
}

}  // namespace

namespace plat::cad::detail {

// Returns false, with range left as the caller passed it, when no element is a line, string,
// shape, curve or text.
bool TreeRange(const MSElementDescr& tree, DRange3d& range) {
  bool any = false;
  ForEachElement(tree, [&](const MSElement& el) {
    switch (el.type) {
      case LINE_ELM:
      case LINE_STRING_ELM:
      case SHAPE_ELM:
        for (const DPoint3d& p : el.points) Extend(range, any, p);
        break;
      case ELLIPSE_ELM:
      case ARC_ELM:
        ExtendByCurve(range, any, el);
        break;
      case TEXT_ELM: {
        DPoint3d corners[4];
        TextCorners(el, corners);
        for (const DPoint3d& p : corners) Extend(range, any, p);
        break;
      }
      default:
        break;
    }
  });
  return any;
}

}  // namespace plat::cad::detail

// With a header the header's list owns the copy and *out only borrows it; without one the caller
// owns it. A rejected element frees the copy and leaves *out untouched.
int mdlElmdscr_new(MSElementDescr** out, MSElementDescr* header, const MSElement* element) {
  if (!out || !element) return ERROR;
  auto descr = std::make_unique<MSElementDescr>();
  descr->el = *element;
  if (header) {
    if (!AcceptsComponent(header->el, *element)) return ERROR;
    descr->parent = header;
    *out = descr.get();
    header->components.push_back(std::move(descr));
    return SUCCESS;
  }
  *out = descr.release();
  return SUCCESS;
}

int mdlElmdscr_appendElement(MSElementDescr* descr, const MSElement* element) {
  if (!descr || !element || !AcceptsComponent(descr->el, *element)) return ERROR;
  // No pointer to the new component is handed out: it can be kept compact.
  if (descr->components.AppendKept(*descr, *element)) return SUCCESS;
  // When AppendKept declines, the element becomes a full node; the pointer mdlElmdscr_new hands
  // back is not needed.
  MSElementDescr* added = nullptr;
  return mdlElmdscr_new(&added, descr, element);
}

int mdlElmdscr_appendDscr(MSElementDescr* descr, MSElementDescr* appended) {
  if (!descr || !appended || appended->parent) return ERROR;
  // Walks from descr up through its parents: appending descr itself or an ancestor would make a
  // cycle.
  for (const MSElementDescr* d = descr; d; d = d->parent)
    if (d == appended) return ERROR;  // a tree cannot hold itself
  if (!AcceptsComponent(descr->el, appended->el)) return ERROR;
  appended->parent = descr;
  appended->components.Compact();  // a tree put into its place is mostly done with
  descr->components.emplace_back(appended);
  return SUCCESS;
}

// Erasing a component from its header's list frees it and its subtree through that ownership; only
// a root is deleted directly.
void mdlElmdscr_freeAll(MSElementDescr** descr) {
  if (!descr || !*descr) return;
  MSElementDescr* root = *descr;
  if (root->parent) {  // a component: remove it from its header
    auto& siblings = root->parent->components;  // it is there once: it owns it
    const auto* at = std::find_if(siblings.begin(), siblings.end(), [root](const auto& c) { return c.get() == root; });
    if (at != siblings.end()) siblings.erase(at);
  } else {
    delete root;
  }
  *descr = nullptr;
}

int mdlElmdscr_duplicate(MSElementDescr** out, const MSElementDescr* descr) {
  if (!out || !descr) return ERROR;
  *out = plat::cad::detail::CloneTree(*descr).release();
  return SUCCESS;
}

int mdlElmdscr_setSymbology(MSElementDescr* descr, const UInt32* color, const UInt32* weight,
                            const Int32* style) {
  if (!descr) return ERROR;
  // A scratch element takes the arguments first, so invalid ones return ERROR before any element
  // of the tree changes.
  MSElement probe;
  if (mdlElement_setSymbology(&probe, color, weight, style) != SUCCESS) return ERROR;
  plat::cad::detail::ForEachElement(
      *descr, [&](MSElement& el) { mdlElement_setSymbology(&el, color, weight, style); });
  return SUCCESS;
}

int mdlElmdscr_setProperties(MSElementDescr* descr, const LevelID* level,
                             const UInt32* graphicGroup, const UInt32* elementClass) {
  if (!descr) return ERROR;
  // Unlike symbology, these arguments are not checked first and each call's result is ignored.
  plat::cad::detail::ForEachElement(*descr, [&](MSElement& el) {
    mdlElement_setProperties(&el, level, graphicGroup, elementClass);
  });
  return SUCCESS;
}

int mdlElmdscr_transform(MSElementDescr* descr, const Transform* transform) {
  if (!descr || !transform) return ERROR;
  TransformTree(*descr, *transform);
  return SUCCESS;
}

int mdlElmdscr_display(const MSElementDescr* descr, DgnModelRefP, int drawMode) {
  if (!descr) return ERROR;
  plat::cad::detail::NoteDisplay(descr->el.elementId, drawMode);
  plat::cad::detail::RecordDisplay(*descr, drawMode);
  return SUCCESS;
}

int mdlElement_display(const MSElement* element, DgnModelRefP, int drawMode) {
  if (!element) return ERROR;
  plat::cad::detail::NoteDisplay(element->elementId, drawMode);
  // A lone element is wrapped in a temporary descriptor without components so it is recorded the
  // same way as a tree.
  MSElementDescr alone;
  alone.el = *element;
  plat::cad::detail::RecordDisplay(alone, drawMode);
  return SUCCESS;
}
