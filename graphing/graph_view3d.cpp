/*
 * Draws a 3D graph page. `update` compares the cached window, time and lighting with the current
 * ones, resamples only the items whose data is stale and rebuilds the geometry of those items or
 * of all items when lighting changed. `paint` always calls `update` first, then sets up the
 * Renderer3D camera and light and draws the items and, last, the axes. Pointer input stores the
 * camera and window at the press in `m_saved`, and every drag step is computed from that snapshot,
 * so `stylusDown` must precede `stylusDrag` and `stylusUp`. Arrow keys step the camera directly;
 * in tool Window they replay a 20-pixel press and release from the canvas centre.
 */
#include "graphing/graph_view3d.h"

#include "core/eval_mode.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// The comparison is exact, so any bound that differs even by rounding counts as a window change
// and resamples every item.
bool sameWindow(const Window3D& a, const Window3D& b) {
  return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax && a.zMin == b.zMin &&
         a.zMax == b.zMax;
}

// The range must be finite and strictly increasing, and its width must not overflow: -1e308 ..
// 1e308 fails because hi - lo is infinite.
bool usableRange(double lo, double hi) { return std::isfinite(lo) && std::isfinite(hi) && hi > lo && std::isfinite(hi - lo); }

// Angles are kept in 0 .. 360 degrees.
float reduceDegrees(double a) {
  // A non-finite angle becomes 0. For example, fmod(-30, 360) is -30, which wraps to 330, and 725
  // reduces to 5.
  if (!std::isfinite(a)) return 0;
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360;
  return static_cast<float>(r);
}

// Sampling in radians while the option asks for it; the angle mode found is
// restored afterwards.
class RadiansWhile {
 public:
  // The current mode is always captured, but it is switched and restored only when active, so it
  // is restored at the end of the enclosing scope.
  explicit RadiansWhile(bool active) : m_saved(angleMode()), m_active(active) {
    if (m_active) setAngleMode(AngleMode::Radians);
  }
  ~RadiansWhile() {
    if (m_active) setAngleMode(m_saved);
  }
  RadiansWhile(const RadiansWhile&) = delete;
  RadiansWhile& operator=(const RadiansWhile&) = delete;

 private:
  AngleMode m_saved;
  bool m_active;
};

// Where the world's 0 lies on one axis of the cube, kept just inside it.
double cubeOrigin(double lo, double hi) {
  // Maps lo .. hi linearly onto -10 .. 10 and returns the image of world 0. For 0 .. 10 the scale
  // is 2 and the origin is -10; for -5 .. 15 the scale is 1 and the origin is -5. The clamp to
  // ±10.01 puts an origin outside the window just beyond the cube's face. hi > lo is required,
  // which setWindow ensures.
  const double scale = 20 / (hi - lo);
  return std::clamp(-10 - lo * scale, -10.01, 10.01);
}

}  // namespace

GraphView3D::GraphView3D() = default;

bool GraphView3D::setWindow(const Window3D& w) {
  // All three ranges must pass; on any failure the window is left unchanged.
  if (!usableRange(w.xMin, w.xMax) || !usableRange(w.yMin, w.yMax) || !usableRange(w.zMin, w.zMax)) return false;
  m_window = w;
  return true;
}

void GraphView3D::invalidateItems() {
  // Only flags the items; the resampling happens on the next update.
  for (auto& item : items) item->valid = false;
}

bool GraphView3D::usesTime() const {
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->usesTime(); });
}

void GraphView3D::update() {
  const bool windowChanged = !sameWindow(m_cache.window, m_window);
  const bool timeChanged = m_cache.time != time;
  const bool lightingChanged = m_cache.lighting != lighting;
  // The guard spans the whole loop, so both sample and build run in radians when the option is on.
  RadiansWhile radians(alwaysRadians);
  for (auto& item : items) {
    // Because m_dirty starts true, the first update samples every item. A time change resamples
    // only the items that use time, and a lighting change alone rebuilds geometry without
    // resampling.
    const bool resample = !item->valid || windowChanged || m_dirty || (timeChanged && item->usesTime());
    if (resample) item->sample(m_window, time);
    if (resample || lightingChanged) item->build(m_window, lighting);
  }
  // The cache is written only after every item is handled, so the next update compares against
  // what was actually built.
  m_cache.window = m_window;
  m_cache.time = time;
  m_cache.lighting = lighting;
  m_dirty = false;
}

void GraphView3D::paint(FrameBuffer& frame) {
  update();
  const int width = m_canvas.right - m_canvas.left;
  const int height = m_canvas.bottom - m_canvas.top;
  // The background is cleared even for an empty canvas, and then nothing else is drawn.
  frame.fillRect(m_canvas.left, m_canvas.top, width, height, backColor);
  if (width <= 0 || height <= 0) return;
  Renderer3D& r = m_renderer;
  r.clear(frame);
  r.setShadeModel(shadeModel);
  r.setViewport(m_canvas.left, m_canvas.top, width, height);
  // The camera order is translate, then rotate about x, then about y; the default distance of -25
  // moves the scene away from the viewer.
  r.translate(Fixed::fromDouble(moveX), Fixed::fromDouble(moveY), Fixed::fromDouble(distance));
  r.rotate(angleX, 1, 0, 0);
  r.rotate(angleY, 0, 1, 0);
  if (lighting) {
    r.setLight(0, 2 * Fixed::kOne, 2 * Fixed::kOne);
    r.enable(Capability::Lighting);
  } else {
    r.disable(Capability::Lighting);
  }
  for (const auto& item : items) item->draw(r, lighting);
  // paintAxes turns lighting and the colour and normal arrays off, so the axes are drawn in flat
  // colours after the items.
  if (showAxes) paintAxes();
}

void GraphView3D::paintAxes() {
  const double ox = cubeOrigin(m_window.xMin, m_window.xMax);
  const double oy = cubeOrigin(m_window.yMin, m_window.yMax);
  const double oz = cubeOrigin(m_window.zMin, m_window.zMax);
  Renderer3D& r = m_renderer;
  r.disable(Capability::Lighting);
  r.disableArray(ArrayKind::Color);
  r.disableArray(ArrayKind::Normal);
  r.setLineWidth(1);
  for (int axis = 0; axis < 3; ++axis) {
    if (!showAxis[axis]) continue;
    m_axisVertices.clear();
    m_axisIndices.clear();
    // Segments in render coordinates (x, up, towards the viewer); world y
    // runs into the screen, so its positive end is at negative render z.
    auto segment = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
      // Each vertex takes three fixed-point coordinates, so the index of a segment's first vertex
      // is the coordinate count divided by 3.
      const uint16_t first = static_cast<uint16_t>(m_axisVertices.size() / 3);
      for (double v : {x0, y0, z0, x1, y1, z1}) m_axisVertices.push_back(Fixed::fromDouble(v));
      m_axisIndices.push_back(first);
      m_axisIndices.push_back(static_cast<uint16_t>(first + 1));
    };
    switch (axis) {
      case 0:
        // The world x axis runs along render x at height oz and depth -oy, and its letter is a
        // cross drawn at 12 .. 14.
        segment(-11, oz, -oy, 11, oz, -oy);
        if (showLetters) {
          segment(12, oz + 1, -oy, 14, oz - 1, -oy);
          segment(12, oz - 1, -oy, 14, oz + 1, -oy);
        }
        break;
      case 1:
        // The world y axis runs along render z, from +11 to -11, and its letter is at depth -13.
        segment(ox, oz, 11, ox, oz, -11);
        if (showLetters) {
          segment(ox - 0.8, oz + 1, -13, ox, oz, -13);
          segment(ox + 0.8, oz + 1, -13, ox, oz, -13);
          segment(ox, oz, -13, ox, oz - 1.2, -13);
        }
        break;
      default:
        // The world z axis is vertical in render coordinates, and its letter is drawn between
        // heights 12 and 14.
        segment(ox, -11, -oy, ox, 11, -oy);
        if (showLetters) {
          segment(ox - 0.8, 14, -oy, ox + 0.8, 14, -oy);
          segment(ox + 0.8, 14, -oy, ox - 0.8, 12, -oy);
          segment(ox - 0.8, 12, -oy, ox + 0.8, 12, -oy);
        }
        break;
    }
    // The axis colour is chosen by axis index: 0 is x, 1 is y and 2 is z.
    const Colour c = axisColors[axis];
    r.setColor(redOf(c), greenOf(c), blueOf(c));
    r.setVertexArray(m_axisVertices.data(), m_axisVertices.size() / 3);
    r.enableArray(ArrayKind::Vertex);
    r.drawIndexed(DrawMode::Lines, m_axisIndices.size(), m_axisIndices.data());
  }
}

bool GraphView3D::stylusDown(int x, int y) {
  m_held = true;
  m_pressX = x;
  m_pressY = y;
  // Snapshot of the camera and window; a press alone changes nothing, so it returns false.
  m_saved = {angleX, angleY, moveX, moveY, distance, m_window};
  return false;
}

bool GraphView3D::widenWindow(double dx, double dy) {
  // Starts from the window saved at the press, not the current one, so repeated drag steps do not
  // compound; z is never touched.
  Window3D w = m_saved.window;
  w.xMin -= dx, w.xMax += dx;
  w.yMin -= dy, w.yMax += dy;
  if (!usableRange(w.xMin, w.xMax) || !usableRange(w.yMin, w.yMax)) return false;
  m_window = w;
  return true;
}

bool GraphView3D::stylusDrag(int x, int y) {
  if (!m_held) return false;
  const double dx = x - m_pressX, dy = y - m_pressY;
  switch (tool) {
    case Tool3D::Rotate:
      // One degree per pixel: a vertical drag turns angleX and a horizontal drag turns angleY. A
      // 30-pixel drag right from 350 gives 380, which reduces to 20.
      angleX = reduceDegrees(m_saved.angleX + dy);
      angleY = reduceDegrees(m_saved.angleY + dx);
      return true;
    case Tool3D::Move:
      moveX = static_cast<float>(m_saved.moveX + 0.05 * dx);
      // Screen rows grow downward, so dy is subtracted to make an upward drag raise moveY.
      moveY = static_cast<float>(m_saved.moveY - 0.05 * dy);
      return true;
    case Tool3D::Zoom:
      moveX = static_cast<float>(m_saved.moveX + 0.05 * dx);
      distance = static_cast<float>(m_saved.distance - 0.05 * dy);
      return true;
    case Tool3D::Window: {
      // Dragging up narrows, down widens, by half the span per canvas height.
      const int height = std::max(1, m_canvas.bottom - m_canvas.top);
      const Window3D& w = m_saved.window;
      const double sign = dy < 0 ? -1 : 1;
      // Each bound moves by span·|dy|/height/2. With span 20, height 200 and a 100-pixel upward
      // drag, ax = -5, so -10 .. 10 becomes -5 .. 5. A full-height upward drag empties the range
      // and is refused. With dy = 0 the saved window is restored.
      const double ax = sign * ((w.xMax - w.xMin) * std::fabs(dy) / height) / 2;
      const double ay = sign * ((w.yMax - w.yMin) * std::fabs(dy) / height) / 2;
      return widenWindow(ax, ay);
    }
  }
  return false;
}

bool GraphView3D::stylusUp(int x, int y) {
  // The release point is applied as a last drag step before the press ends.
  const bool changed = stylusDrag(x, y);
  m_held = false;
  return changed;
}

bool GraphView3D::arrowKey(Arrow3D key) {
  const bool up = key == Arrow3D::Up, down = key == Arrow3D::Down;
  const bool left = key == Arrow3D::Left, right = key == Arrow3D::Right;
  switch (tool) {
    case Tool3D::Rotate:
      // Steps of 15 degrees: Up lowers angleX and Left lowers angleY.
      if (up || down) angleX = reduceDegrees(angleX + (up ? -15 : 15));
      else angleY = reduceDegrees(angleY + (left ? -15 : 15));
      return true;
    case Tool3D::Move:
      // Up lowers moveY and Left raises moveX, one unit per key.
      if (up || down) moveY += up ? -1 : 1;
      else moveX += left ? 1 : -1;
      return true;
    case Tool3D::Zoom:
      if (up || down) distance += up ? 1 : -1;
      else moveX += left ? 1 : -1;
      return true;
    case Tool3D::Window: {
      // Left and Right have no meaning here and report no change.
      if (left || right) return false;
      // As a drag of 20 pixels: up narrows, down widens.
      const int centreX = (m_canvas.left + m_canvas.right) / 2, centreY = (m_canvas.top + m_canvas.bottom) / 2;
      // Reuses the drag path: stylusDown snapshots the current state and stylusUp applies a
      // 20-pixel drag and clears m_held; any press already in progress is overwritten.
      stylusDown(centreX, centreY);
      const bool changed = stylusUp(centreX, centreY + (up ? -20 : 20));
      return changed;
    }
  }
  return false;
}

}  // namespace vantrel
