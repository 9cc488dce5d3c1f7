/*
 * Reads the colour back first, so the object's current tint survives the alpha change.
 */
#include "menus/feedback.h"

namespace velora::menus {

void setAlpha(const ObjRef& object, float alpha) {
  Color c = object.color();
  c.w = alpha;
  object.setColor(c);
}

} // namespace velora::menus
