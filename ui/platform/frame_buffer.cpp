/*
 * Holds the pixel storage, the clip rectangle, and the pixel and rectangle primitives. resize
 * resets the clip to the whole buffer and setClip narrows it. Every drawing method here except
 * fill checks the clip before it writes a row. Rectangles are drawn as horizontal runs through
 * span, which works in 64-bit coordinates so that x + width cannot overflow int.
 */
#include "ui/platform/frame_buffer.h"

#include <algorithm>

namespace vantrel {

bool FrameBuffer::resize(int width, int height) {
  // A rejected size clears the buffer instead of keeping the old one, so the size, the pixels and
  // the clip never disagree.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    m_width = m_height = 0;
    m_pixels.clear();
    resetClip();
    return false;
  }
  m_width = width;
  m_height = height;
  m_pixels.assign(size_t(width) * size_t(height), 0);
  // The old clip may reach beyond the new size, so it is reset to the whole new buffer.
  resetClip();
  return true;
}

Pixel565 FrameBuffer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return row(y)[x];
}

// Each edge is clamped into the buffer, and right and bottom are clamped to at least left and top:
// a clip of left 10, right 5 becomes 10..10, which is empty.
void FrameBuffer::setClip(const Rect& clip) {
  m_clip.left = std::clamp(clip.left, 0, m_width);
  m_clip.top = std::clamp(clip.top, 0, m_height);
  m_clip.right = std::clamp(clip.right, m_clip.left, m_width);
  m_clip.bottom = std::clamp(clip.bottom, m_clip.top, m_height);
}

void FrameBuffer::resetClip() { m_clip = Rect{0, 0, m_width, m_height}; }

void FrameBuffer::fill(Colour colour) {
  // The clip is ignored here: the whole buffer is covered.
  std::fill(m_pixels.begin(), m_pixels.end(), rgb565(colour));
}

void FrameBuffer::setPixel(int x, int y, Colour colour) {
  if (m_clip.contains(x, y)) row(y)[x] = rgb565(colour);
}

void FrameBuffer::blendPixel(int x, int y, Pixel565 colour, uint8_t coverage) {
  if (!m_clip.contains(x, y)) return;
  Pixel565& p = row(y)[x];
  p = blend565(p, colour, coverage);
}

// Horizontal run x0..x1 (inclusive, any order) on row y, clipped.
void FrameBuffer::span(int64_t x0, int64_t x1, int64_t y, Pixel565 p) {
  if (y < m_clip.top || y >= m_clip.bottom) return;
  if (x0 > x1) std::swap(x0, x1);
  // Clamping in 64 bits comes before the pointer arithmetic, so x0 = -5000000000 becomes clip.left
  // and the run stays inside the row.
  x0 = std::max<int64_t>(x0, m_clip.left);
  x1 = std::min<int64_t>(x1, m_clip.right - 1);
  if (x0 > x1) return;
  Pixel565* r = row(int(y));
  std::fill(r + x0, r + x1 + 1, p);
}

void FrameBuffer::horizontalLine(int x0, int x1, int y, Colour colour) {
  span(x0, x1, y, rgb565(colour));
}

void FrameBuffer::verticalLine(int x, int y0, int y1, Colour colour) {
  if (x < m_clip.left || x >= m_clip.right) return;
  if (y0 > y1) std::swap(y0, y1);
  const int top = std::max(y0, m_clip.top);
  const int bottom = std::min(y1, m_clip.bottom - 1);
  const Pixel565 p = rgb565(colour);
  for (int y = top; y <= bottom; ++y) row(y)[x] = p;
}

void FrameBuffer::fillRect(int x, int y, int width, int height, Colour colour) {
  if (width <= 0 || height <= 0) return;
  // With x = 2147483000 and width = 1000, x + width - 1 would overflow int, so it is computed in
  // 64 bits.
  const int64_t right = int64_t(x) + width - 1;
  // Only the clip's rows are visited, so a tall rectangle far outside the buffer costs nothing.
  const int64_t top = std::max<int64_t>(y, m_clip.top);
  const int64_t bottom = std::min<int64_t>(int64_t(y) + height - 1, m_clip.bottom - 1);
  const Pixel565 p = rgb565(colour);
  for (int64_t r = top; r <= bottom; ++r) span(x, right, r, p);
}

void FrameBuffer::frameRect(int x, int y, int width, int height, Colour colour) {
  if (width <= 0 || height <= 0) return;
  const int64_t right = int64_t(x) + width - 1;
  const int64_t bottom = int64_t(y) + height - 1;
  const Pixel565 p = rgb565(colour);
  span(x, right, y, p);
  span(x, right, bottom, p);
  // The side columns cover only the rows between the two edges, clipped to the clip rows. With
  // height 1 or 2 the loop is empty, e.g. y = 0, height = 2 gives bottom 1 and no r below 1.
  for (int64_t r = std::max<int64_t>(int64_t(y) + 1, m_clip.top);
       r < std::min<int64_t>(bottom, m_clip.bottom); ++r) {
    span(x, x, r, p);
    span(right, right, r, p);
  }
}

}  // namespace vantrel
