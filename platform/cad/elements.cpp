/*
 * Holds the in-memory edits of one element. The symbology and property getters and setters return
 * ERROR for a null element and skip any null argument. mdlElement_transform moves the points of
 * every element. For the types that have a rotation it also moves the origin, turns the rotation
 * and scales the size fields by how far each of the element's axes was stretched.
 */
#include "platform/cad/elements.h"

#include <cmath>

#include "platform/cad/design_model.h"

namespace {

using plat::cad::detail::kMaxColor;
using plat::cad::detail::kMaxWeight;

// A colour or weight passes when it is within its limit or is exactly the by-level value.
bool ValidColor(UInt32 color) { return color <= kMaxColor || color == COLOR_BYLEVEL; }
bool ValidWeight(UInt32 weight) { return weight <= kMaxWeight || weight == WEIGHT_BYLEVEL; }

bool HasRotation(int type) {
  return type == CELL_HEADER_ELM || type == TEXT_ELM || type == TEXT_NODE_ELM ||
         type == ELLIPSE_ELM || type == ARC_ELM;
}

double Length(const DPoint3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Takes the transform's linear part into the element's rotation; returns the
// scale along the element's own x, y and z axes.
DPoint3d TransformRotation(MSElement& element, const Transform& t) {
  // Only the 3x3 linear part is copied, so the transform's translation never reaches the axes.
  RotMatrix linear;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) linear.form3d[r][c] = t.form3d[r][c];
  double lengths[3];
  RotMatrix result;
  // Each column of the rotation is one of the element's axes. For example, a uniform scale of 2
  // with an identity rotation turns the x axis (1,0,0) into (2,0,0). Its length is 2, so the
  // column stays (1,0,0) and 2 is reported as the x factor.
  for (int c = 0; c < 3; ++c) {
    const DPoint3d axis{element.rotation.form3d[0][c], element.rotation.form3d[1][c],
                        element.rotation.form3d[2][c]};
    const DPoint3d moved = plat::cad::detail::Rotate(linear, axis);
    lengths[c] = Length(moved);
    // A collapsed axis (length 0) is divided by 1, not 0. This leaves a zero column and a factor
    // of 0.
    const double n = lengths[c] > 0 ? lengths[c] : 1;
    result.form3d[0][c] = moved.x / n;
    result.form3d[1][c] = moved.y / n;
    result.form3d[2][c] = moved.z / n;
  }
  element.rotation = result;
  return {lengths[0], lengths[1], lengths[2]};
}

}  // namespace

int mdlElement_getType(const MSElement* element) { return element ? element->type : 0; }

ElementID mdlElement_getID(const MSElement* element) { return element ? element->elementId : 0; }

int mdlElement_setSymbology(MSElement* element, const UInt32* color, const UInt32* weight,
                            const Int32* style) {
  // Every check runs before any write, so an ERROR leaves the element unchanged. The style is
  // taken without a range check.
  if (!element || (color && !ValidColor(*color)) || (weight && !ValidWeight(*weight)))
    return ERROR;
  if (color) {
    element->color = *color;
    // A filled element's fill colour is kept equal to its colour.
    if (element->filled) element->fillColor = *color;
  }
  if (weight) element->weight = *weight;
  if (style) element->style = *style;
  return SUCCESS;
}

int mdlElement_getSymbology(UInt32* color, UInt32* weight, Int32* style,
                            const MSElement* element) {
  if (!element) return ERROR;
  if (color) *color = element->color;
  if (weight) *weight = element->weight;
  if (style) *style = element->style;
  return SUCCESS;
}

int mdlElement_setProperties(MSElement* element, const LevelID* level,
                             const UInt32* graphicGroup, const UInt32* elementClass) {
  if (!element) return ERROR;
  if (level) element->level = *level;
  if (graphicGroup) element->graphicGroup = *graphicGroup;
  if (elementClass) element->elementClass = *elementClass;
  return SUCCESS;
}

int mdlElement_getProperties(LevelID* level, UInt32* graphicGroup, UInt32* elementClass,
                             const MSElement* element) {
  if (!element) return ERROR;
  if (level) *level = element->level;
  if (graphicGroup) *graphicGroup = element->graphicGroup;
  if (elementClass) *elementClass = element->elementClass;
  return SUCCESS;
}

int mdlElement_getFillColor(UInt32* fillColor, const MSElement* element) {
  // An unfilled element gives ERROR even when fillColor is null.
  if (!element || !element->filled) return ERROR;
  if (fillColor) *fillColor = element->fillColor;
  return SUCCESS;
}

int mdlElement_transform(MSElement* element, const Transform* transform) {
  if (!element || !transform) return ERROR;
  using plat::cad::detail::ApplyTransform;
  for (DPoint3d& p : element->points) p = ApplyTransform(*transform, p);
  // Types without a rotation stop here, so their origin and sizes are left untouched.
  if (!HasRotation(element->type)) return SUCCESS;
  element->origin = ApplyTransform(*transform, element->origin);
  const DPoint3d s = TransformRotation(*element, *transform);
  switch (element->type) {
    case CELL_HEADER_ELM: {
      const DPoint3d& scale = element->scale;
      element->scale = DPoint3d{scale.x * s.x, scale.y * s.y, scale.z * s.z};
      break;
    }
    case TEXT_ELM:
    case TEXT_NODE_ELM:
      // Width follows the text's x axis, while height and both spacings follow its y axis. The z
      // factor is unused for text.
      element->textWidth *= s.x;
      element->textHeight *= s.y;
      element->textParams.lineSpacing *= s.y;
      element->textParams.underlineSpacing *= s.y;
      break;
    default:  // ellipse, arc
      // The primary axis scales with x and the secondary axis with y.
      element->primaryAxis *= s.x;
      element->secondaryAxis *= s.y;
      break;
  }
  return SUCCESS;
}
