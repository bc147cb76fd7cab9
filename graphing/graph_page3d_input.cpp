// The 3D page in the window: its tool bar and field line, painting, input
// and animation in time.
#include "graphing/graph_page3d.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr const char16_t* kToolNames[] = {u"Rotate", u"Move", u"Zoom", u"Window", u"Style"};
constexpr int kToolCount = 5;
constexpr int kStyleButton = 4;
constexpr Colour kBarColour = 0xE8E8E8;
constexpr Colour kPressedColour = 0xC0C0C0;
constexpr Colour kFrameColour = 0x808080;
constexpr Colour kTextColour = 0x000000;
constexpr Colour kDimTextColour = 0x606060;
constexpr Colour kEditColour = 0xFFE0C0;
constexpr Colour kErrorColour = 0x0000C0;

}  // namespace

// Moves the other page's items rather than copying them, and marks each one invalid so this page's
// view samples it again for its own window and canvas. The source vector is cleared because the
// moved-from entries stay behind as empty pointers.
bool GraphPage3D::takeItemsFrom(GraphPage& page) {
  auto* from = dynamic_cast<GraphPage3D*>(&page);
  if (!from || from->m_view.items.empty()) return false;
  GraphPage3D& other = *from;
  for (auto& item : other.m_view.items) {
    item->valid = false;
    m_view.items.push_back(std::move(item));
  }
  other.m_view.items.clear();
  return true;
}

void GraphPage3D::applyOptions(bool axes, bool smooth, bool radians) {
  m_view.showAxes = axes;
  m_view.shadeModel = smooth ? ShadeModel::Smooth : ShadeModel::Flat;
  m_view.alwaysRadians = radians;
}

void GraphPage3D::setCanvas(const Rect& canvas) {
  m_canvas = canvas;
  layout(nullptr);
}

// With a font and controls shown, the bar and field line are sized from the font: a font height of
// 12 gives a 20-pixel bar and a 16-pixel field line. Without controls both are zero. setCanvas
// passes no font, so the last measured heights are kept. The min and max keep the view's height
// from going negative when the canvas is shorter than the bar plus the field line.
void GraphPage3D::layout(Font* font) {
  if (font && showControls) {
    m_barHeight = font->height() + 8;
    m_fieldHeight = font->height() + 4;
    m_toolWidth = std::max(56, font->textWidth(u"Window") + 12);
  } else if (!showControls) {
    m_barHeight = m_fieldHeight = 0;
  }
  Rect view = m_canvas;
  view.top = std::min(view.bottom, view.top + m_barHeight);
  view.bottom = std::max(view.top, view.bottom - m_fieldHeight);
  m_view.setCanvas(view);
}

// Buttons sit left to right with equal widths, starting at the canvas's top-left. With a width of
// 56, button 2 spans left+112 to left+168. They are not limited to the canvas's right edge.
Rect GraphPage3D::toolRect(int index) const {
  return {m_canvas.left + index * m_toolWidth, m_canvas.top, m_canvas.left + (index + 1) * m_toolWidth,
          m_canvas.top + m_barHeight};
}

// layout() with the real font comes first, so the view is painted in the area below the bar and
// above the field line. storeView() then copies the camera left by that paint back into the
// record.
void GraphPage3D::paint(FrameBuffer& fb, Font* font) {
  layout(font);
  m_view.paint(fb);
  storeView();
  if (!showControls || !font) return;
  const Rect& c = m_canvas;
  fb.fillRect(c.left, c.top, c.right - c.left, m_barHeight, kBarColour);
  for (int i = 0; i < kToolCount; ++i) {
    const Rect r = toolRect(i);
    if (i == static_cast<int>(m_view.tool)) fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, kPressedColour);
    fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, kFrameColour);
    const int w = font->textWidth(kToolNames[i]);
    fb.drawText(*font, r.left + (r.right - r.left - w) / 2, r.top + 4, kToolNames[i], kTextColour);
  }
  // The page's fields, one after another, as far as they fit.
  const int top = c.bottom - m_fieldHeight;
  fb.fillRect(c.left, top, c.right - c.left, m_fieldHeight, 0xFFFFFF);
  fb.horizontalLine(c.left, c.right - 1, top, kFrameColour);
  int x = c.left + 4;
  const std::vector<PageField> all = fields();
  // While a field is edited the line starts at it, so it is always seen.
  for (size_t i = static_cast<size_t>(std::max(m_field, 0)); i < all.size(); ++i) {
    const bool editing = static_cast<int>(i) == m_field;
    x += fb.drawText(*font, x, top + 2, all[i].label, kDimTextColour);
    const WString text = editing ? m_fieldText + u"|" : all[i].text;
    if (editing) fb.fillRect(x, top + 1, font->textWidth(text) + 2, m_fieldHeight - 1, kEditColour);
    const Colour colour = editing && m_fieldRefused ? kErrorColour : kTextColour;
    // A 10-pixel gap separates one field from the next; once x passes the right edge, no more
    // fields are drawn.
    x += fb.drawText(*font, x, top + 2, text, colour) + 10;
    if (x >= c.right) break;
  }
}

// Called only while a field is being edited. start() moves to the given field, or ends editing
// when the index is past the last field, so Enter on the last field closes the field line.
bool GraphPage3D::handleFieldKey(const InputEvent& e) {
  const std::vector<PageField> all = fields();
  auto start = [&](int index) {
    m_field = index >= 0 && static_cast<size_t>(index) < all.size() ? index : -1;
    m_fieldText = m_field >= 0 ? all[size_t(m_field)].text : WString();
    m_fieldRefused = false;
  };
  if (e.type == InputType::TextInput) {
    // The first key typed replaces the shown value.
    if (m_fieldRefused || m_fieldText == all[size_t(m_field)].text) m_fieldText.clear();
    m_fieldRefused = false;
    m_fieldText += e.text;
    return true;
  }
  switch (e.key) {
    case Key::Escape: m_field = -1; return true;
    case Key::Backspace:
      if (!m_fieldText.empty()) m_fieldText.pop_back();
      m_fieldRefused = false;
      return true;
    case Key::Enter:
    case Key::Tab:
      // A refused value stays in the field, marked, until it is edited. An accepted one
      // invalidates the items so they are sampled again with the new value.
      m_fieldRefused = !setField(static_cast<size_t>(m_field), m_fieldText);
      if (!m_fieldRefused) {
        m_view.invalidateItems();
        start(m_field + 1);
      }
      return true;
    // Every other key is consumed while editing, so arrows and Tab don't also act on the camera or
    // the tools.
    default: return true;
  }
}

bool GraphPage3D::handleEvent(const InputEvent& e) {
  GraphView3D& view = m_view;
  // While a field is edited, all keys and typed text go to the field editor; pointer and wheel
  // events still reach the view.
  if (m_field >= 0 && (e.type == InputType::KeyDown || e.type == InputType::TextInput)) return handleFieldKey(e);
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Enter:
          if (!showControls) return false;
          m_field = 0;
          m_fieldText = fields()[0].text;
          m_fieldRefused = false;
          return true;
        case Key::Left: return view.arrowKey(Arrow3D::Left);
        case Key::Right: return view.arrowKey(Arrow3D::Right);
        case Key::Up: return view.arrowKey(Arrow3D::Up);
        case Key::Down: return view.arrowKey(Arrow3D::Down);
        // Tab cycles only through the first four tool values, so the Style entry (index 4) is
        // never selected as a tool.
        case Key::Tab: view.tool = static_cast<Tool3D>((static_cast<int>(view.tool) + 1) % 4); return true;
        default: return false;
      }
    case InputType::TextInput: {
      bool used = false;
      // Each typed character acts separately, so "ss" advances the style twice.
      for (WChar c : e.text) {
        switch (c) {
          case u's': case u'S': command(4); used = true; break;
          case u'c': case u'C': command(3); used = true; break;
          case u'+': view.distance += 1; used = true; break;
          case u'-': view.distance -= 1; used = true; break;
          default: break;
        }
      }
      return used;
    }
    case InputType::PointerDown:
      // The tool bar is tested only when it is shown. The Style button runs the style command; the
      // other buttons select the tool with their own index.
      for (int i = 0; i < kToolCount && showControls; ++i) {
        if (!toolRect(i).contains(e.x, e.y)) continue;
        if (i == kStyleButton) command(4);
        else view.tool = static_cast<Tool3D>(i);
        return true;
      }
      // A drag starts only inside the view area. m_dragging then keeps delivering moves and the
      // release, even when they fall outside it.
      if (!view.canvas().contains(e.x, e.y)) return false;
      m_dragging = true;
      view.stylusDown(e.x, e.y);
      return true;
    case InputType::PointerMove:
      return m_dragging && view.stylusDrag(e.x, e.y);
    case InputType::PointerUp:
      if (!m_dragging) return false;
      m_dragging = false;
      view.stylusUp(e.x, e.y);
      return true;
    case InputType::Wheel:
      view.distance += static_cast<float>(e.y);
      return true;
    default: return false;
  }
}

// T advances only when controls are shown and some item uses time, and only with a positive,
// finite step. Once T passes tEnd it restarts at tStart; a NaN tEnd restarts it every frame.
// Example: tStart 0, tEnd 10, tStep 4 gives T values of 0, 4, 8, then 12, which exceeds 10, so T
// goes back to 0.
bool GraphPage3D::advance() {
  if (!showControls || !m_view.usesTime()) return false;
  const double step = m_record.tStep;
  if (!(step > 0) || !std::isfinite(step)) return false;
  double t = m_view.time + step;
  if (!(t <= m_record.tEnd)) t = m_record.tStart;
  m_view.time = t;
  return true;
}

}  // namespace vantrel
