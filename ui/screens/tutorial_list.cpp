/*
 * Runs the tutorial-selection dialog. open() makes one check box per tutorial, sizes the panel and
 * lays the boxes out under the welcome text. handleEvent() moves the keyboard focus, passes input
 * to the boxes and sets the Go or Cancelled state that the owner polls. selected() reads the ticks
 * back in list order. open() must come first, since it fixes every rectangle and the padding that
 * paint() uses.
 */
#include "ui/screens/tutorial_list.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {

void TutorialList::open(const std::vector<Tutorial>& tutorials, const Rect& area, const Theme& theme) {
  m_boxes.clear();
  // Boxes are rebuilt on each open, so ticks from an earlier run are dropped and each box starts
  // from its tutorial's selected flag.
  for (const Tutorial& t : tutorials) m_boxes.push_back(std::make_unique<CheckBox>(t.name, t.selected));
  m_padding = theme.px(10);
  m_titleHeight = theme.bold().height() + theme.px(8);
  int row = theme.font().height() + theme.px(6);
  int button = theme.font().height() + theme.px(10);
  // The width is the area less 20 scaled pixels, clamped between 160 and 360; an area 500 wide at
  // scale 1 gives 480, clamped to 360.
  int width = std::clamp(area.right - area.left - theme.px(20), theme.px(160), theme.px(360));
  int height = m_titleHeight + m_padding + theme.font().height() + m_padding + row * count() + m_padding +
               button + m_padding;
  int left = area.left + (area.right - area.left - width) / 2;
  // The panel sits a third of the way down the spare height, or at the area's top when the panel
  // is taller than the area.
  int top = area.top + std::max(0, (area.bottom - area.top - height) / 3);
  setBounds({left, top, left + width, top + height});
  m_textTop = top + m_titleHeight + m_padding;
  int y = m_textTop + theme.font().height() + m_padding;
  for (auto& box : m_boxes) {
    box->setBounds({left + m_padding, y, left + width - m_padding, y + row});
    y += row;
  }
  int buttonWidth = std::max(theme.font().textWidth(u"Close") + theme.px(24), theme.px(70));
  int buttonTop = top + height - m_padding - button;
  m_close = {left + width - m_padding - buttonWidth, buttonTop, left + width - m_padding, buttonTop + button};
  // Go sits left of Close with the same width, which is measured on the text Close.
  m_go = {m_close.left - m_padding - buttonWidth, buttonTop, m_close.left - m_padding, buttonTop + button};
  setFocus(0);
  m_state = State::Open;
}

std::vector<bool> TutorialList::selected() const {
  std::vector<bool> out;
  for (const auto& box : m_boxes) out.push_back(box->checked());
  return out;
}

void TutorialList::setFocus(int index) {
  if (m_boxes.empty()) return;
  // Wraps the index both ways: with 4 boxes, -1 becomes (-1 % 4 + 4) % 4 = 3, and 4 becomes 0.
  m_focus = (index % count() + count()) % count();
  for (int i = 0; i < count(); ++i) m_boxes[size_t(i)]->setFocused(i == m_focus);
}

void TutorialList::paint(FrameBuffer& fb, const Theme& theme) {
  if (!isOpen()) return;
  const Rect& r = bounds();
  int shadow = theme.px(3);
  // The frame-coloured copy, offset down and right by 3 scaled pixels, is drawn first, so the
  // panel covers all of it but a shadow edge.
  fb.fillRect(r.left + shadow, r.top + shadow, r.right - r.left, r.bottom - r.top, theme.frame);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.background);
  fb.fillRect(r.left, r.top, r.right - r.left, m_titleHeight, theme.menuHighlight);
  fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.drawText(theme.bold(), r.left + m_padding, r.top + (m_titleHeight - theme.bold().height()) / 2,
              u"Select Tutorials", theme.menuHighlightText);
  TextLayoutOptions o;
  o.left = r.left + m_padding;
  o.right = r.right - m_padding;
  o.top = m_textTop;
  o.markup = true;
  o.defaultColour = theme.text;
  drawPlacedText(fb, theme.font(), layoutText(theme.font(), kTutorialWelcome, o));
  for (auto& box : m_boxes) box->paint(fb, theme);
  for (const auto& [rect, label] : {std::pair{m_go, u"Go"}, std::pair{m_close, u"Close"}}) {
    fb.fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.bar);
    fb.frameRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.frame);
    drawCentredText(fb, theme.font(), rect, label, theme.text);
  }
  fb.setClip(saved);
}

bool TutorialList::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Enter: m_state = State::Go; break;
        case Key::Escape: m_state = State::Cancelled; break;
        case Key::Up: setFocus(m_focus - 1); break;
        case Key::Down: setFocus(m_focus + 1); break;
        case Key::Tab: setFocus(m_focus + (e.shift() ? -1 : 1)); break;
        default: break;
      }
      break;
    case InputType::TextInput:
      // Text input is passed only to the box with the keyboard focus.
      if (!m_boxes.empty()) m_boxes[size_t(m_focus)]->handleEvent(e);
      break;
    case InputType::PointerUp:
      if (m_go.contains(e.x, e.y)) m_state = State::Go;
      else if (m_close.contains(e.x, e.y)) m_state = State::Cancelled;
      for (int i = 0; i < count(); ++i) {
        // Every box sees the release, and a box that uses it also takes the focus; this loop runs
        // even after Go or Close was hit.
        if (m_boxes[size_t(i)]->handleEvent(e)) setFocus(i);
      }
      break;
    default:
      break;
  }
  // Returns true for every event while open, so the dialog consumes all input until it closes.
  return true;
}

}  // namespace vantrel
