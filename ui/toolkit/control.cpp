/*
 * Draws text centred in a rectangle, clipped to the overlap of that rectangle and the current
 * clip, then restores the clip.
 */
#include "ui/toolkit/control.h"

#include <algorithm>

namespace vantrel {

void drawCentredText(FrameBuffer& fb, Font& font, const Rect& r, WStringView text, Colour colour) {
  Rect saved = fb.clip();
  Rect clip{std::max(saved.left, r.left), std::max(saved.top, r.top),
            std::min(saved.right, r.right), std::min(saved.bottom, r.bottom)};
  if (clip.empty()) return;
  fb.setClip(clip);
  int w = font.textWidth(text);
  // Text wider than the rectangle starts at its left edge and is cut on the right.
  int x = r.left + std::max(0, (r.right - r.left - w) / 2);
  int y = r.top + (r.bottom - r.top - font.height()) / 2;
  fb.drawText(font, x, y, text, colour);
  fb.setClip(saved);
}

}  // namespace vantrel
