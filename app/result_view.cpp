/*
 * Measures and draws a TextResultView's single line in the normal font, cut at maxWidth; without a
 * normal font it takes no space and draws nothing.
 */
#include "app/result_view.h"

#include "ui/platform/frame_buffer.h"

#include <algorithm>

namespace vantrel {

ViewSize TextResultView::measure(const FontSet& fonts, int maxWidth) {
  if (fonts.normal == nullptr) return {};
  return {std::min(fonts.normal->textWidth(m_text), std::max(maxWidth, 0)), fonts.normal->height()};
}

void TextResultView::draw(FrameBuffer& fb, const FontSet& fonts, int x, int y, int maxWidth) {
  if (fonts.normal == nullptr) return;
  Rect saved = fb.clip();
  Rect clip = saved;
  // Only the right edge narrows; the saved clip is restored after drawing.
  clip.right = std::min(clip.right, x + std::max(maxWidth, 0));
  fb.setClip(clip);
  fb.drawText(*fonts.normal, x, y, m_text, Colours::Black);
  fb.setClip(saved);
}

}  // namespace vantrel
