// General lines: clipped to the clip rectangle first (Liang-Barsky), then
// stepped with Bresenham's integer algorithm, so a line with end points far
// outside the buffer costs no more than the part that is visible.
#include "ui/platform/frame_buffer.h"

#include <cmath>
#include <cstdlib>

namespace vantrel {
namespace {

// Cuts the segment to [left, right] x [top, bottom] (inclusive pixel centres).
// False when nothing of it is inside.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                 double right, double bottom) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
  const double nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0; y0 = ny0; x1 = nx1; y1 = ny1;
  return true;
}

}  // namespace

void FrameBuffer::line(int x0, int y0, int x1, int y1, Colour colour) {
  if (m_clip.empty()) return;
  if (y0 == y1) {
    horizontalLine(x0, x1, y0, colour);
    return;
  }
  if (x0 == x1) {
    verticalLine(x0, y0, y1, colour);
    return;
  }
  // Only a segment that leaves the clip rectangle is cut; one that lies inside
  // is stepped exactly from its own end points.
  if (!m_clip.contains(x0, y0) || !m_clip.contains(x1, y1)) {
    double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
    if (!clipSegment(fx0, fy0, fx1, fy1, m_clip.left, m_clip.top, m_clip.right - 1,
                     m_clip.bottom - 1))
      return;
    x0 = int(std::lround(fx0));
    y0 = int(std::lround(fy0));
    x1 = int(std::lround(fx1));
    y1 = int(std::lround(fy1));
  }
  const Pixel565 p = rgb565(colour);
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (m_clip.contains(x0, y0)) row(y0)[x0] = p;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace vantrel
