// Text: glyph coverage bitmaps blended into the buffer in the text colour.
#include "ui/platform/frame_buffer.h"
#include "ui/platform/font.h"

namespace vantrel {

int FrameBuffer::drawChar(Font& font, int x, int y, WChar c, Colour colour) {
  const Glyph& g = font.glyph(c);
  const Pixel565 p = rgb565(colour);
  const int baseline = y + font.ascent();
  const int gx = x + g.left;
  const int gy = baseline - g.top;
  for (int r = 0; r < g.height; ++r) {
    const int py = gy + r;
    // Rows outside the clip are skipped whole; columns are left to blendPixel's own clip test.
    if (py < m_clip.top || py >= m_clip.bottom) continue;
    const uint8_t* cov = g.coverage.data() + size_t(r) * size_t(g.width);
    for (int col = 0; col < g.width; ++col)
      if (cov[col]) blendPixel(gx + col, py, p, cov[col]);
  }
  return g.advance;
}

int FrameBuffer::drawText(Font& font, int x, int y, WStringView text, Colour colour) {
  int pen = x;
  // Each character starts at the pen position reached after the previous one's advance, so the
  // returned width equals Font::textWidth for the same text.
  for (WChar c : text) pen += drawChar(font, pen, y, c, colour);
  return pen - x;
}

}  // namespace vantrel
