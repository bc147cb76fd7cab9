/*
 * Wraps a FractalView as a graph page: plotExpression hands it a formula, the canvas sets its
 * pixel size, and input events move, zoom or focus its complex-plane window. Every window change
 * from the tools, fields and records passes usableFractalWindow first, so a rejected change leaves
 * the view untouched. paint finishes at least the coarse pass before drawing, and advance computes
 * more rows within rowBudgetMs. The constructor keeps the view's starting palette as the key
 * colours that setColorCount picks from.
 */
#include "graphing/fractal_page.h"

#include "core/function_id.h"
#include "graphing/stat_plot_page.h"
#include "ui/platform/font.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Indexed by Tool's integer value (Move 0, Zoom 1, Focus 2), so the order must follow the enum.
constexpr const char16_t* kToolNames[] = {u"Move", u"Zoom", u"Focus"};

// A window the picture can be computed in: finite, not flat, and with spans
// the doubles still resolve across a canvas.
bool usableFractalWindow(const FractalWindow& w) {
  const double values[] = {w.reMin, w.reMax, w.imTop, w.imBottom};
  for (double v : values) {
    if (!std::isfinite(v) || std::fabs(v) > 1e300) return false;
  }
  const double re = std::fabs(w.reMax - w.reMin);
  const double im = std::fabs(w.imTop - w.imBottom);
  const double scale = std::max({std::fabs(w.reMin), std::fabs(w.reMax), std::fabs(w.imTop), std::fabs(w.imBottom)});
  // Example: with reMin = 1e6 as the largest coordinate, the floor is 1e-6, so a real span of 1e-7
  // is rejected.
  return re > 0 && im > 0 && re > scale * 1e-12 && im > scale * 1e-12 && std::isfinite(re) && std::isfinite(im);
}

}  // namespace

FractalPage::FractalPage() {
  // setColorCount reads indexes 0 and 2 of this list, so the view's starting palette needs at
  // least three colours.
  m_keyColors = m_view.colors();
  m_view.setSize(m_canvas.right - m_canvas.left, m_canvas.bottom - m_canvas.top);
}

bool FractalPage::plotExpression(const Expr* e, WString& error) {
  error.clear();
  // With no arguments the call becomes null and falls through to the standard picture below.
  if (e && e->is(ExprKind::Call) && e->tag == FunctionId::FractalPlot) e = e->count > 0 ? e->child(0) : nullptr;
  const WString text = e ? plotText(e) : WString();
  if (text.empty()) {
    // No formula: the standard picture on its standard window.
    m_view.setFormula(u"z^2+c");
    m_view.setWindow(FractalWindow{});
    return true;
  }
  // Only the empty-formula branch resets the window; a new formula that is accepted keeps the
  // current window.
  if (!m_view.setFormula(text)) {
    error = PlotMessage::Unable;
    return false;
  }
  return true;
}

void FractalPage::setCanvas(const Rect& canvas) {
  m_canvas = canvas;
  // Negative sizes from an inverted rectangle reach the view as zero, while m_canvas keeps the
  // rectangle as given.
  m_view.setSize(std::max(0, canvas.right - canvas.left), std::max(0, canvas.bottom - canvas.top));
}

void FractalPage::paint(FrameBuffer& fb, Font* font) {
  if (m_canvas.empty()) return;
  fb.fillRect(m_canvas.left, m_canvas.top, m_canvas.right - m_canvas.left, m_canvas.bottom - m_canvas.top,
              Colours::White);
  // Something is always on screen at once: the coarse grid at least.
  while (!m_view.coarseDone()) m_view.advance(rowBudgetMs);
  m_view.paint(fb, m_canvas.left, m_canvas.top);
  if (m_dragging && tool == Tool::Focus) {
    const int x0 = std::min(m_pressX, m_pointerX), x1 = std::max(m_pressX, m_pointerX);
    const int y0 = std::min(m_pressY, m_pointerY), y1 = std::max(m_pressY, m_pointerY);
    // The inner white frame and the outer black one, a pixel larger on every side, keep the band
    // visible over light and dark pixels.
    fb.frameRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Colours::White);
    fb.frameRect(x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3, Colours::Black);
  }
  if (!font) return;
  // The tool and the window along the bottom edge.
  WString status = kToolNames[static_cast<int>(tool)];
  for (const PageField& f : fields()) status += u"  " + f.label + f.text;
  const int h = font->height() + 2;
  // Text width plus 3 pixels of padding on each side, capped at the canvas width.
  const int w = std::min(m_canvas.right - m_canvas.left, font->textWidth(status) + 6);
  fb.fillRect(m_canvas.left, m_canvas.bottom - h, w, h, Colours::White);
  fb.drawText(*font, m_canvas.left + 3, m_canvas.bottom - h + 1, status, Colours::Black);
}

bool FractalPage::advance() {
  if (m_canvas.empty()) return false;
  return m_view.advance(rowBudgetMs);
}

bool FractalPage::trySetWindow(const FractalWindow& w) {
  if (!usableFractalWindow(w)) return false;
  m_view.setWindow(w);
  return true;
}

bool FractalPage::moveBy(int dx, int dy) {
  FractalWindow w = m_view.window();
  const double re = (w.reMax - w.reMin) / 4 * dx;
  // Example: moveBy(1, 0) on -2.5 .. 1.5 shifts by a quarter of 4, giving -1.5 .. 2.5; positive dy
  // raises both imaginary edges.
  const double im = (w.imTop - w.imBottom) / 4 * dy;
  w.reMin += re;
  w.reMax += re;
  w.imTop += im;
  w.imBottom += im;
  return trySetWindow(w);
}

bool FractalPage::zoom(bool in) {
  FractalWindow w = m_view.window();
  // Zooming in moves each edge inward by a quarter, halving a span of 4 to 2; zooming out widens
  // it by half, so 2 becomes 3.
  const double s = in ? 1 : -1;
  const double re = (w.reMax - w.reMin) / 4 * s;
  const double im = (w.imTop - w.imBottom) / 4 * s;
  w.reMin += re;
  w.reMax -= re;
  w.imTop -= im;
  w.imBottom += im;
  return trySetWindow(w);
}

bool FractalPage::focus(int x0, int y0, int x1, int y1) {
  // Pointer positions arrive in screen coordinates and are made canvas-relative before columns and
  // rows are mapped.
  x0 -= m_canvas.left;
  x1 -= m_canvas.left;
  y0 -= m_canvas.top;
  y1 -= m_canvas.top;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Rectangles under 2 pixels in either direction are ignored, so a plain click does not focus.
  if (x1 - x0 < 2 || y1 - y0 < 2) return false;
  FractalWindow w;
  // The window takes the corners' coordinates, so its aspect follows the dragged rectangle, not
  // the canvas.
  w.reMin = m_view.columnRe(x0);
  w.reMax = m_view.columnRe(x1);
  w.imTop = m_view.rowIm(y0);
  w.imBottom = m_view.rowIm(y1);
  return trySetWindow(w);
}

void FractalPage::setColorCount(int count) {
  std::vector<Colour> colors;
  // Counts of 2 or 3 both give two colours; 4 or more give the whole key list. The fill flag is
  // carried over.
  if (count <= 1) colors = {m_keyColors[0]};
  else if (count < 4) colors = {m_keyColors[0], m_keyColors[2]};
  else colors = m_keyColors;
  m_view.setColors(colors, m_view.fill());
}

bool FractalPage::handleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        // The result of moveBy and zoom is dropped: the key is consumed even when the new window
        // is rejected.
        case Key::Left: moveBy(-1, 0); return true;
        case Key::Right: moveBy(1, 0); return true;
        case Key::Up:
          if (tool == Tool::Zoom) zoom(true);
          else moveBy(0, 1);
          return true;
        case Key::Down:
          if (tool == Tool::Zoom) zoom(false);
          else moveBy(0, -1);
          return true;
        case Key::Tab: tool = static_cast<Tool>((static_cast<int>(tool) + 1) % 3); return true;
        default: return false;
      }
    case InputType::TextInput:
      // Each character acts in turn, so "++" zooms in twice; the event is consumed even if no
      // character is known.
      for (WChar c : e.text) {
        switch (c) {
          case u'+': zoom(true); break;
          case u'-': zoom(false); break;
          case u'q': case u'Q': m_view.setQuality((m_view.quality() + 1) % 3); break;
          case u'd': case u'D': m_view.setDetail((m_view.detail() + 1) % 3); break;
          case u'c': case u'C': setColorCount(colorCount() == 1 ? 2 : colorCount() == 2 ? 4 : 1); break;
          case u'f': case u'F': m_view.setColors(m_view.colors(), !m_view.fill()); break;
          default: break;
        }
      }
      return true;
    case InputType::PointerDown:
      // Recorded even outside the canvas, so the wheel can zoom about the last pointer position.
      m_pointerX = e.x;
      m_pointerY = e.y;
      if (!m_canvas.contains(e.x, e.y)) return false;
      m_dragging = true;
      m_pressX = e.x;
      m_pressY = e.y;
      // Drags are measured from this window and press point, so each move applies the total offset
      // and errors do not accumulate.
      m_pressWindow = m_view.window();
      return true;
    case InputType::PointerMove:
      m_pointerX = e.x;
      m_pointerY = e.y;
      if (m_dragging && tool != Tool::Focus) {
        // The picture follows the pointer.
        FractalWindow w = m_pressWindow;
        const double dx = double(e.x - m_pressX) * (w.reMax - w.reMin) / std::max(1, m_view.width());
        // Example: span 4 on a 240-pixel view and a 60-pixel drag right gives dx = 1; rows grow
        // downwards, hence imBottom - imTop here.
        const double dy = double(e.y - m_pressY) * (w.imBottom - w.imTop) / std::max(1, m_view.height());
        w.reMin -= dx;
        w.reMax -= dx;
        w.imTop -= dy;
        w.imBottom -= dy;
        trySetWindow(w);
      }
      return m_dragging;
    case InputType::PointerUp:
      // The drag ends wherever the release happens.
      if (m_dragging && tool == Tool::Focus) focus(m_pressX, m_pressY, e.x, e.y);
      m_dragging = false;
      return true;
    case InputType::Wheel: {
      if (e.y == 0) return false;
      // Zoom about the point under the pointer.
      const double factor = std::pow(0.8, std::clamp(e.y, -20, 20));
      const int px = std::clamp(m_pointerX - m_canvas.left, 0, std::max(0, m_view.width() - 1));
      const int py = std::clamp(m_pointerY - m_canvas.top, 0, std::max(0, m_view.height() - 1));
      const double re = m_view.columnRe(px), im = m_view.rowIm(py);
      FractalWindow w = m_view.window();
      // Every edge is scaled towards the anchor point, so the point under the pointer stays at its
      // pixel.
      w.reMin = re + (w.reMin - re) * factor;
      w.reMax = re + (w.reMax - re) * factor;
      w.imTop = im + (w.imTop - im) * factor;
      w.imBottom = im + (w.imBottom - im) * factor;
      trySetWindow(w);
      return true;
    }
    default: return false;
  }
}

std::vector<PageField> FractalPage::fields() const {
  const FractalWindow& w = m_view.window();
  return {{u"re-min=", pageFieldNumber(w.reMin)},
          {u"re-max=", pageFieldNumber(w.reMax)},
          {u"im-min=", pageFieldNumber(w.imTop)},
          {u"im-max=", pageFieldNumber(w.imBottom)},
          {u"radius=", pageFieldNumber(m_view.radius())}};
}

bool FractalPage::setField(size_t index, WStringView text) {
  double v = 0;
  // Indexes 0 to 3 replace one edge and revalidate the whole window; index 4 sets the radius with
  // only the parse check.
  if (index > 4 || !parsePageField(text, v)) return false;
  if (index == 4) {
    m_view.setRadius(v);
    return true;
  }
  FractalWindow w = m_view.window();
  double* bounds[] = {&w.reMin, &w.reMax, &w.imTop, &w.imBottom};
  *bounds[index] = v;
  return trySetWindow(w);
}

std::vector<double> FractalPage::recordValues() const {
  const FractalWindow& w = m_view.window();
  // Nine values in a fixed order that setRecordValues reads back by position.
  return {w.reMin,
          w.reMax,
          w.imTop,
          w.imBottom,
          m_view.radius(),
          double(m_view.quality()),
          double(m_view.detail()),
          double(m_view.colors().size()),
          m_view.fill() ? 1.0 : 0.0};
}

bool FractalPage::setRecordValues(const std::vector<double>& v) {
  if (v.size() < 9) return false;
  const FractalWindow w{v[0], v[1], v[2], v[3]};
  // Everything is checked before anything is applied, so a bad record changes nothing.
  if (!usableFractalWindow(w) || !std::isfinite(v[4]) || !(v[5] >= 0 && v[5] <= 2) || !(v[6] >= 0 && v[6] <= 2) ||
      !(v[7] >= 1 && v[7] <= 4)) {
    return false;
  }
  m_view.setWindow(w);
  m_view.setRadius(v[4]);
  // Fractional values are truncated, so a stored quality of 1.7 becomes 1.
  m_view.setQuality(static_cast<int>(v[5]));
  m_view.setDetail(static_cast<int>(v[6]));
  setColorCount(static_cast<int>(v[7]));
  // Runs after setColorCount, which keeps the old fill flag, so the stored flag wins.
  m_view.setColors(m_view.colors(), v[8] != 0);
  return true;
}

}  // namespace vantrel
