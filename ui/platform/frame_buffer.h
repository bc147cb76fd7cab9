// FrameBuffer: the 16-bit RGB565 off-screen image everything is drawn into.
//
// Plain memory owned by the buffer (width, height, one row after another) with
// the drawing primitives of the toolkit: set pixel, horizontal, vertical and
// general lines, filled rectangle, circle, filled circle and text. Every
// primitive clips to the clip rectangle (the whole buffer unless narrowed), so
// callers may pass any coordinates, however far outside. Colours are given as
// 0x00BBGGRR and converted with rgb565() (colour.h). The primitives are split
// by concern: frame_buffer.cpp (pixels, rectangles), frame_buffer_lines.cpp,
// frame_buffer_circles.cpp, frame_buffer_text.cpp.
#pragma once

#include "core/wstring.h"
#include "ui/platform/colour.h"

#include <cstdint>
#include <vector>

namespace vantrel {

class Font;

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class FrameBuffer {
 public:
  // Largest side accepted; larger requests leave the buffer empty.
  static constexpr int kMaxSide = 16384;

  FrameBuffer() = default;
  FrameBuffer(int width, int height) { resize(width, height); }

  // Reallocates to width x height, all black; false (and an empty buffer) for
  // a side below 1 or above kMaxSide.
  bool resize(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  const Pixel565* row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
  Pixel565* row(int y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
  const std::vector<Pixel565>& pixels() const { return m_pixels; }

  // Pixel at x, y; 0 outside the buffer.
  Pixel565 pixel(int x, int y) const;

  // Drawing is limited to `clip` intersected with the buffer.
  void setClip(const Rect& clip);
  void resetClip();
  const Rect& clip() const { return m_clip; }

  void fill(Colour colour);
  void setPixel(int x, int y, Colour colour);
  // Mixes `colour` into the pixel with coverage 0..255.
  void blendPixel(int x, int y, Pixel565 colour, uint8_t coverage);

  // Lines include both end points.
  void horizontalLine(int x0, int x1, int y, Colour colour);
  void verticalLine(int x, int y0, int y1, Colour colour);
  void line(int x0, int y0, int x1, int y1, Colour colour);

  void fillRect(int x, int y, int width, int height, Colour colour);
  // Outline of a rectangle, one pixel wide, inside x .. x + width - 1.
  void frameRect(int x, int y, int width, int height, Colour colour);
  void circle(int cx, int cy, int radius, Colour colour);
  void fillCircle(int cx, int cy, int radius, Colour colour);

  // Draws text with its line top at y (baseline at y + font.ascent()) and
  // returns its advance width.
  int drawText(Font& font, int x, int y, WStringView text, Colour colour);
  // Draws one character; returns its advance.
  int drawChar(Font& font, int x, int y, WChar c, Colour colour);

 private:
  void span(int64_t x0, int64_t x1, int64_t y, Pixel565 p);

  int m_width = 0;
  int m_height = 0;
  Rect m_clip;
  std::vector<Pixel565> m_pixels;
};

}  // namespace vantrel
