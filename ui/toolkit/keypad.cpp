/*
 * Builds the three key layouts and maps them onto a ten-column grid over the keypad's bounds,
 * rebuilt from the current page and case each time keys are drawn, hit-tested or looked up.
 * Pointer-down records the key under the pointer. A release on that same key either toggles the
 * case or changes the page here, or stores the key for the owner to collect with takePressed().
 * paint shades the recorded key as pressed. Rows divide the height evenly and keys divide the
 * width by their span, so the layout follows bounds() without stored rectangles.
 */
#include "ui/toolkit/keypad.h"

#include <algorithm>

namespace vantrel {
namespace {

// The spans in every page row add up to this many columns, so each key's width is a number of
// tenths of the keypad width.
constexpr int kColumns = 10;

// A typing key shows and types the same text unless it is given a separate label, as Space is.
KeypadKey type(WString text) { return {text, text}; }
KeypadKey type(WString label, WString text) { return {std::move(label), std::move(text)}; }
KeypadKey sign(WChar code) { return type(WString(1, code)); }
// A prefix sign that is always followed by its bracket (√( and ∫().
KeypadKey prefixSign(WChar code) { return type(WString(1, code), WString(1, code) + u"("); }
// Action keys type nothing; their action decides what the keypad or the owner does with them.
KeypadKey action(const char16_t* label, KeyAction a) { return {label, u"", a}; }
KeypadKey pageKey(const char16_t* label, KeypadPage page) {
  return {label, u"", KeyAction::Page, page};
}
KeypadKey wide(KeypadKey key, int span) {
  key.span = span;
  return key;
}

std::vector<KeypadKey> letterRow(const char* letters, bool upperCase) {
  std::vector<KeypadKey> row;
  for (const char* p = letters; *p; ++p) {
    // Upper case comes from shifting ASCII lower-case letters, which are the only characters these
    // rows hold.
    char c = upperCase ? char(*p - 'a' + 'A') : *p;
    row.push_back(type(WString(1, WChar(c))));
  }
  return row;
}

}  // namespace

std::vector<std::vector<KeypadKey>> keypadRows(KeypadPage page, bool upperCase) {
  // These keys are shared by the pages, so each page's bottom row ends with the same cursor and
  // Line keys.
  const KeypadKey back = action(u"Back", KeyAction::Backspace);
  const KeypadKey left = action(u"\u2190", KeyAction::Left);
  const KeypadKey right = action(u"\u2192", KeyAction::Right);
  const KeypadKey line = action(u"Line", KeyAction::NewLine);
  const KeypadKey space = wide(type(u"Space", u" "), 2);
  switch (page) {
    case KeypadPage::Letters: {
      std::vector<KeypadKey> second = letterRow("asdfghjkl", upperCase);
      second.push_back(back);
      std::vector<KeypadKey> third = {action(upperCase ? u"Aa" : u"aA", KeyAction::Shift)};
      for (KeypadKey& k : letterRow("zxcvbnm", upperCase)) third.push_back(std::move(k));
      third.push_back(type(u","));
      third.push_back(type(u"_"));
      // Each row comes to ten columns: the third row is shift, seven letters, comma and
      // underscore, and the bottom row counts Space as two.
      return {letterRow("qwertyuiop", upperCase),
              second,
              third,
              {pageKey(u"123", KeypadPage::Numbers), pageKey(u"Sym", KeypadPage::Signs), type(u"("),
               type(u")"), space, type(u"="), left, right, line}};
    }
    case KeypadPage::Numbers:
      // The ans key is two columns wide, which brings this bottom row to ten columns as well.
      return {{type(u"7"), type(u"8"), type(u"9"), type(u"/"), type(u"^"), type(u"("), type(u")"),
               type(u"["), type(u"]"), back},
              {type(u"4"), type(u"5"), type(u"6"), type(u"*"), prefixSign(CharCode::SquareRoot),
               type(u"x"), type(u"y"), type(u"z"), type(u","), type(u";")},
              {type(u"1"), type(u"2"), type(u"3"), type(u"-"), sign(CharCode::ExponentSign),
               sign(CharCode::Pi), sign(CharCode::E), sign(CharCode::ImaginaryUnit), type(u"="),
               type(u"!")},
              {pageKey(u"abc", KeypadPage::Letters), pageKey(u"Sym", KeypadPage::Signs), type(u"0"),
               type(u"."), type(u"+"), wide(type(u"ans"), 2), left, right, line}};
    case KeypadPage::Signs:
      return {{sign(CharCode::Pi), sign(CharCode::E), sign(CharCode::ImaginaryUnit),
               sign(CharCode::Infinity), sign(CharCode::Gamma), sign(CharCode::Theta),
               sign(CharCode::Phi), sign(CharCode::Degree), sign(CharCode::Angle), back},
              {prefixSign(CharCode::SquareRoot), prefixSign(CharCode::Integral),
               sign(CharCode::ExponentSign), type(u"!"), type(u"'"), type(u"\""), type(u":"),
               type(u";"), type(u"&"), type(u"|")},
              {type(u"<"), type(u">"), type(u"<="), type(u">="), type(u"=="), type(u"!="),
               type(u"&&"), type(u"||"), type(u"("), type(u")")},
              {pageKey(u"abc", KeypadPage::Letters), pageKey(u"123", KeypadPage::Numbers),
               type(u"["), type(u"]"), space, type(u"^"), left, right, line}};
  }
  // Reached only for a page value outside the enum; the empty layout makes placedKeys place
  // nothing.
  return {};
}

void Keypad::setPage(KeypadPage page) {
  m_page = page;
  // The old pressed index pointed at a key of the previous page, so it is dropped.
  m_pressedIndex = -1;
}

int Keypad::preferredHeight(const Theme& theme) const {
  // Four rows, each a text line plus 12 scaled pixels: font height 16 with px(12) = 12 gives 112.
  return 4 * (theme.font().height() + theme.px(12));
}

std::vector<Keypad::Placed> Keypad::placedKeys() const {
  std::vector<Placed> placed;
  const Rect& r = bounds();
  std::vector<std::vector<KeypadKey>> rows = keypadRows(m_page, m_upperCase);
  int rowCount = int(rows.size());
  if (rowCount == 0) return placed;
  for (int row = 0; row < rowCount; ++row) {
    // Row edges are computed from the row number, not summed, so rounding leaves no gaps and the
    // last row ends exactly at the bottom.
    int top = r.top + (r.bottom - r.top) * row / rowCount;
    int bottom = r.top + (r.bottom - r.top) * (row + 1) / rowCount;
    int column = 0;
    for (KeypadKey& key : rows[size_t(row)]) {
      // On a keypad 300 pixels wide, a two-column key starting at column 4 runs from 120 to 180;
      // the column count never goes past ten.
      int left = r.left + (r.right - r.left) * column / kColumns;
      column = std::min(kColumns, column + key.span);
      int right = r.left + (r.right - r.left) * column / kColumns;
      placed.push_back({std::move(key), {left, top, right, bottom}});
    }
  }
  return placed;
}

std::optional<KeypadKey> Keypad::keyAt(int x, int y) const {
  // The layout is rebuilt on each call, so the key returned is taken out of a temporary list.
  for (Placed& p : placedKeys()) {
    if (p.rect.contains(x, y)) return std::move(p.key);
  }
  return std::nullopt;
}

Rect Keypad::keyRect(WStringView text) const {
  for (const Placed& p : placedKeys()) {
    // Only typing keys can match, so action keys, whose text is empty, are never found here.
    if (p.key.action == KeyAction::Type && p.key.text == text) return p.rect;
  }
  return {};
}

std::optional<KeypadKey> Keypad::takePressed() {
  std::optional<KeypadKey> key = std::move(m_pressed);
  m_pressed.reset();
  return key;
}

bool Keypad::handleEvent(const InputEvent& e) {
  // A hidden keypad handles no events, so nothing can be pressed while it is not drawn.
  if (!visible()) return false;
  bool isPointer = e.type == InputType::PointerDown || e.type == InputType::PointerUp ||
                   e.type == InputType::PointerMove;
  if (!isPointer) return false;
  if (!bounds().contains(e.x, e.y)) {
    // A release outside the keypad ends any press so no key stays drawn pressed, and the event is
    // still left unhandled.
    if (e.type == InputType::PointerUp) m_pressedIndex = -1;
    return false;
  }
  std::vector<Placed> keys = placedKeys();
  int index = -1;
  for (int i = 0; i < int(keys.size()); ++i) {
    // If more than one rectangle contains the point, the last of them wins.
    if (keys[size_t(i)].rect.contains(e.x, e.y)) index = i;
  }
  if (e.type == InputType::PointerDown) {
    m_pressedIndex = index;
  } else if (e.type == InputType::PointerUp) {
    // A key counts when the press is released on the key it began on.
    bool same = index >= 0 && index == m_pressedIndex;
    m_pressedIndex = -1;
    // A release on a different key, or on no key, only cancels the press; it is still consumed
    // because it fell inside the keypad.
    if (!same) return true;
    KeypadKey key = keys[size_t(index)].key;
    switch (key.action) {
      // Case and page keys change the keypad itself and are never handed to the owner.
      case KeyAction::Shift: m_upperCase = !m_upperCase; break;
      case KeyAction::Page: setPage(key.page); break;
      // m_pressed is replaced, not queued, so a second release before takePressed() overwrites the
      // first key.
      default: m_pressed = std::move(key); break;
    }
  }
  return true;
}

void Keypad::paint(FrameBuffer& fb, const Theme& theme) {
  if (!visible()) return;
  const Rect& r = bounds();
  // Filling the background with the frame colour and insetting each key by one pixel leaves
  // frame-coloured lines between the keys.
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
  std::vector<Placed> keys = placedKeys();
  for (int i = 0; i < int(keys.size()); ++i) {
    const Placed& p = keys[size_t(i)];
    Rect k{p.rect.left + 1, p.rect.top + 1, p.rect.right - 1, p.rect.bottom - 1};
    // Every non-typing key, page and shift keys included, gets the bar face and the label colour.
    bool editing = p.key.action != KeyAction::Type;
    Colour face = i == m_pressedIndex ? theme.barPressed : editing ? theme.bar : theme.background;
    fb.fillRect(k.left, k.top, k.right - k.left, k.bottom - k.top, face);
    drawCentredText(fb, theme.font(), k, p.key.label, editing ? theme.label : theme.text);
  }
}

}  // namespace vantrel
