// Circles. Ordinary radii use the midpoint algorithm, which gives outlines
// symmetric in all eight octants. Beyond kRowRadius (only reachable with
// coordinates far outside the buffer) the circle is drawn row by row over the
// visible rows instead, so the cost follows the clip height, not the radius.
#include "ui/platform/frame_buffer.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

constexpr int kRowRadius = 65536;

// Half-width of the circle of radius r on the row d rows from the centre.
int64_t halfWidth(int64_t r, int64_t d) {
  const double s = double(r) * double(r) - double(d) * double(d);
  return s <= 0.0 ? 0 : int64_t(std::floor(std::sqrt(s) + 0.5));
}

// Calls plot(x, y) for the first-octant points of the midpoint circle
// (x from r down, y from 0 up, while x >= y).
template <typename Plot>
void midpointOctant(int r, Plot plot) {
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    plot(x, y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

}  // namespace

void FrameBuffer::circle(int cx, int cy, int radius, Colour colour) {
  if (radius < 0) return;
  const Pixel565 p = rgb565(colour);
  if (radius <= kRowRadius) {
    const int64_t x0 = cx, y0 = cy;
    midpointOctant(radius, [&](int64_t x, int64_t y) {
      span(x0 + x, x0 + x, y0 + y, p);
      span(x0 - x, x0 - x, y0 + y, p);
      span(x0 + x, x0 + x, y0 - y, p);
      span(x0 - x, x0 - x, y0 - y, p);
      span(x0 + y, x0 + y, y0 + x, p);
      span(x0 - y, x0 - y, y0 + x, p);
      span(x0 + y, x0 + y, y0 - x, p);
      span(x0 - y, x0 - y, y0 - x, p);
    });
    return;
  }
  const int64_t top = std::max<int64_t>(int64_t(cy) - radius, m_clip.top);
  const int64_t bottom = std::min<int64_t>(int64_t(cy) + radius, m_clip.bottom - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t d = y >= cy ? y - cy : cy - y;
    const int64_t outer = halfWidth(radius, d);
    // The run up to the next row's extent keeps the outline connected.
    const int64_t next = d < radius ? halfWidth(radius, d + 1) : -1;
    const int64_t inner = std::min(outer, next + 1);
    span(int64_t(cx) - outer, int64_t(cx) - inner, y, p);
    span(int64_t(cx) + inner, int64_t(cx) + outer, y, p);
  }
}

void FrameBuffer::fillCircle(int cx, int cy, int radius, Colour colour) {
  if (radius < 0) return;
  const Pixel565 p = rgb565(colour);
  if (radius <= kRowRadius) {
    // The same points as the outline, joined into spans, so the outline of a
    // circle always lies on its disc.
    const int64_t x0 = cx, y0 = cy;
    midpointOctant(radius, [&](int64_t x, int64_t y) {
      span(x0 - x, x0 + x, y0 + y, p);
      span(x0 - x, x0 + x, y0 - y, p);
      span(x0 - y, x0 + y, y0 + x, p);
      span(x0 - y, x0 + y, y0 - x, p);
    });
    return;
  }
  const int64_t top = std::max<int64_t>(int64_t(cy) - radius, m_clip.top);
  const int64_t bottom = std::min<int64_t>(int64_t(cy) + radius, m_clip.bottom - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const int64_t h = halfWidth(radius, y >= cy ? y - cy : cy - y);
    span(int64_t(cx) - h, int64_t(cx) + h, y, p);
  }
}

}  // namespace vantrel
