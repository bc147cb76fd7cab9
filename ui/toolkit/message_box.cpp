/*
 * Sizes and centres a modal message box in open(), storing the heights that paint and the button
 * hit test reuse. paint draws a title bar, the wrapped text and a centred OK button, all clipped
 * to the box. The text is laid out once in open() to count its lines and again at its real
 * position in paint, with the same width and padding, so the measured height matches what is
 * drawn. While the box is open, handleEvent consumes every event.
 */
#include "ui/toolkit/message_box.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

TextLayoutOptions wrapOptions(const Rect& r, int padding, int top) {
  TextLayoutOptions o;
  o.left = r.left + padding;
  o.right = r.right - padding;
  o.top = top;
  o.wrap = true;
  return o;
}

}  // namespace

void MessageBox::open(WStringView title, WStringView text, const Rect& area, const Theme& theme) {
  m_title = WString(title);
  m_text = WString(text);
  m_padding = theme.px(10);
  m_titleHeight = theme.bold().height() + theme.px(8);
  m_buttonHeight = theme.font().height() + theme.px(10);
  // The width is the area less 20 scaled pixels, capped at 360 and raised to at least 120, even
  // when that is wider than the area.
  int width = std::min(area.right - area.left - theme.px(20), theme.px(360));
  width = std::max(width, theme.px(120));
  // Lays the text out at the origin only to measure it; the padding matches what paint uses.
  Rect probe{0, 0, width, 0};
  std::vector<PlacedChar> placed = layoutText(theme.font(), m_text, wrapOptions(probe, m_padding, 0));
  int lines = 1;
  // Lines are counted from the lowest glyph: font height 16 and a last y of 32 give 3 lines, and
  // empty text still counts as one line.
  for (const PlacedChar& p : placed) lines = std::max(lines, p.y / std::max(theme.font().height(), 1) + 1);
  m_textHeight = lines * theme.font().height();
  int height = m_titleHeight + m_padding + m_textHeight + m_padding + m_buttonHeight + m_padding;
  int left = area.left + (area.right - area.left - width) / 2;
  // The box sits a third of the spare height down and never above the area's top.
  int top = area.top + std::max(0, (area.bottom - area.top - height) / 3);
  setBounds({left, top, left + width, top + height});
  m_open = true;
}

Rect MessageBox::buttonRect() const {
  const Rect& r = bounds();
  // The button is three button-heights wide, and at least 40 pixels.
  int w = std::max(m_buttonHeight * 3, 40);
  int left = r.left + (r.right - r.left - w) / 2;
  return {left, r.bottom - m_padding - m_buttonHeight, left + w, r.bottom - m_padding};
}

void MessageBox::paint(FrameBuffer& fb, const Theme& theme) {
  if (!m_open) return;
  const Rect& r = bounds();
  int shadow = theme.px(3);
  // The shadow is painted first, offset down and right; the box then covers all of it except its
  // right and bottom strips.
  fb.fillRect(r.left + shadow, r.top + shadow, r.right - r.left, r.bottom - r.top, theme.frame);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.background);
  fb.fillRect(r.left, r.top, r.right - r.left, m_titleHeight, theme.menuHighlight);
  fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
  // Clipping to the box keeps long titles and text inside it, and the previous clip is restored at
  // the end.
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.drawText(theme.bold(), r.left + m_padding, r.top + (m_titleHeight - theme.bold().height()) / 2,
              m_title, theme.menuHighlightText);
  std::vector<PlacedChar> placed = layoutText(
      theme.font(), m_text, wrapOptions(r, m_padding, r.top + m_titleHeight + m_padding));
  for (PlacedChar& p : placed) p.colour = theme.text;
  drawPlacedText(fb, theme.font(), placed);
  Rect b = buttonRect();
  fb.fillRect(b.left, b.top, b.right - b.left, b.bottom - b.top, theme.bar);
  fb.frameRect(b.left, b.top, b.right - b.left, b.bottom - b.top, theme.frame);
  drawCentredText(fb, theme.font(), b, u"OK", theme.text);
  fb.setClip(saved);
}

bool MessageBox::handleEvent(const InputEvent& e) {
  if (!m_open) return false;
  if (e.type == InputType::KeyDown && (e.key == Key::Enter || e.key == Key::Escape)) close();
  if (e.type == InputType::PointerUp && buttonRect().contains(e.x, e.y)) close();
  // Returns true even for events it ignores, so the box stays modal while open.
  return true;
}

}  // namespace vantrel
