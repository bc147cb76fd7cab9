/*
 * Draws the tutorial strip. setContent() copies the name, current instruction, sign hint and
 * button state from a tutorial. preferredHeight() and paint() lay out the same pieces from top to
 * bottom: the title row with X, the wrapped instruction, an optional hint and the button row.
 * actionAt() maps a pointer position using the same rectangle functions that paint() draws with.
 * signHint() is a free function that builds the typing help from the instruction's signs.
 */
#include "ui/screens/tutorial_panel.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr int kPadding = 6;
constexpr const char16_t* kTitlePrefix = u"Tutorial: ";

TextLayoutOptions wrapped(int left, int right, int top, Colour colour) {
  TextLayoutOptions o;
  o.left = left;
  // Right is kept at least one past left, so a very narrow panel never gives the layout an empty
  // or inverted width.
  o.right = std::max(left + 1, right);
  o.top = top;
  o.wrap = true;
  o.markup = true;
  o.defaultColour = colour;
  return o;
}

}  // namespace

WString signHint(const std::vector<WChar>& signs) {
  WString hint;
  WString onKeypad;
  for (WChar c : signs) {
    // A π sign produces the typing sentence, and a repeated π only rewrites that same sentence;
    // every other sign is gathered for the keypad sentence.
    if (c == CharCode::Pi) hint = u"Type [blue]pi[/] for " + WString(1, c) + u".";
    else onKeypad += c;
  }
  if (!onKeypad.empty()) {
    if (!hint.empty()) hint += u" ";
    // The verb follows the count: one keypad sign takes "is", two or more take "are".
    hint += onKeypad + u" " + (onKeypad.size() == 1 ? u"is" : u"are") +
            u" on the [blue]Sym[/] page of the keypad (Ctrl + K shows it).";
  }
  return hint;
}

void TutorialPanel::setContent(const Tutorial& tutorial) {
  m_title = kTitlePrefix + tutorial.name;
  m_instruction = instruction(tutorial);
  m_hint = signHint(m_instruction.signs);
  m_button = vantrel::buttonText(tutorial);
  m_buttonActive = vantrel::buttonActive(tutorial);
}

int TutorialPanel::textHeight(WStringView text, int width, const Theme& theme) const {
  if (text.empty()) return 0;
  Font& font = theme.font();
  std::vector<PlacedChar> placed = layoutText(font, text, wrapped(0, width, 0, theme.text));
  // The result is at least one line high even when nothing is placed; otherwise it is the bottom
  // of the lowest placed character's line.
  int bottom = font.height();
  for (const PlacedChar& p : placed) bottom = std::max(bottom, p.y + font.height());
  return bottom;
}

int TutorialPanel::preferredHeight(int width, const Theme& theme) const {
  int pad = theme.px(kPadding);
  int inner = width - 2 * pad;
  int button = theme.font().height() + theme.px(8);
  int hint = textHeight(m_hint, inner, theme);
  // Mirrors paint(): the title row, the instruction, an optional hint with its gap, and the button
  // row, separated by pads.
  return pad + button + pad + textHeight(m_instruction.text, inner, theme) + (hint > 0 ? pad + hint : 0) +
         pad + button + pad;
}

Rect TutorialPanel::closeRect(const Theme& theme) const {
  const Rect& r = bounds();
  int pad = theme.px(kPadding);
  int size = theme.font().height() + theme.px(8);
  return {r.right - pad - size, r.top + pad, r.right - pad, r.top + pad + size};
}

Rect TutorialPanel::buttonRect(const Theme& theme) const {
  const Rect& r = bounds();
  int pad = theme.px(kPadding);
  int height = theme.font().height() + theme.px(8);
  int width = std::max(theme.font().textWidth(m_button) + theme.px(24), theme.px(70));
  return {r.right - pad - width, r.bottom - pad - height, r.right - pad, r.bottom - pad};
}

TutorialPanel::Action TutorialPanel::actionAt(int x, int y, const Theme& theme) const {
  if (closeRect(theme).contains(x, y)) return Action::Close;
  // The X is tested first and always answers; the button answers only while active.
  if (m_buttonActive && buttonRect(theme).contains(x, y)) return Action::Button;
  return Action::None;
}

void TutorialPanel::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  if (r.empty()) return;
  Font& font = theme.font();
  int pad = theme.px(kPadding);
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.highlight);
  fb.horizontalLine(r.left, r.right - 1, r.top, theme.menuHighlight);

  Rect close = closeRect(theme);
  fb.drawText(theme.bold(), r.left + pad, close.top + (close.bottom - close.top - theme.bold().height()) / 2,
              m_title, theme.menuHighlight);
  fb.fillRect(close.left, close.top, close.right - close.left, close.bottom - close.top, theme.bar);
  fb.frameRect(close.left, close.top, close.right - close.left, close.bottom - close.top, theme.frame);
  drawCentredText(fb, theme.bold(), close, u"X", theme.text);

  int y = close.bottom + pad;
  std::vector<PlacedChar> placed =
      layoutText(font, m_instruction.text, wrapped(r.left + pad, r.right - pad, y, theme.text));
  drawPlacedText(fb, font, placed);
  // The height is measured at the same inner width the layout wrapped to, so the hint starts under
  // the last wrapped line.
  y += textHeight(m_instruction.text, r.right - r.left - 2 * pad, theme);
  if (!m_hint.empty()) {
    y += pad;
    drawPlacedText(fb, font, layoutText(font, m_hint, wrapped(r.left + pad, r.right - pad, y, theme.dimText)));
  }

  Rect b = buttonRect(theme);
  // An inactive button takes the panel's own highlight colour and frame-coloured text.
  fb.fillRect(b.left, b.top, b.right - b.left, b.bottom - b.top, m_buttonActive ? theme.bar : theme.highlight);
  fb.frameRect(b.left, b.top, b.right - b.left, b.bottom - b.top, theme.frame);
  drawCentredText(fb, font, b, m_button, m_buttonActive ? theme.text : theme.frame);
  // The keys of the two buttons, at the left of the button row.
  WString keys = m_buttonActive ? u"F1: " + m_button + u"    Esc: close" : WString(u"Esc: close the tutorial");
  fb.drawText(font, r.left + pad, b.top + (b.bottom - b.top - font.height()) / 2, keys, theme.dimText);
  fb.setClip(saved);
}

}  // namespace vantrel
