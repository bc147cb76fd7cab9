#include "ui/toolkit/popup_menu.h"

#include <algorithm>
#include <cwctype>

namespace vantrel {

void PopupMenu::open(std::vector<MenuItem> items, int x, int bottom, const Rect& area,
                     const Theme& theme) {
  m_items = std::move(items);
  m_itemHeight = theme.font().height() + theme.px(8);
  m_separatorHeight = theme.px(7);
  const int pad = theme.px(4);
  int width = 0;
  for (const MenuItem& item : m_items) width = std::max(width, theme.font().textWidth(item.label));
  width += theme.px(32);
  // Items run down a column; one that would reach past the area starts the
  // next column, so a long menu stays whole on a small screen.
  const int room = std::max(m_itemHeight, area.bottom - area.top - 2 * pad);
  m_rects.clear();
  int column = 0;
  int y = 0;
  int height = 0;
  for (const MenuItem& item : m_items) {
    int h = item.separator() ? m_separatorHeight : m_itemHeight;
    if (y > 0 && y + h > room) {
      ++column;
      y = 0;
    }
    // A separator at the top of a column divides nothing.
    if (item.separator() && y == 0 && column > 0) h = 0;
    m_rects.push_back({column * width, y, (column + 1) * width, y + h});
    y += h;
    height = std::max(height, y);
  }
  height += 2 * pad;
  int total = (column + 1) * width;
  int left = std::clamp(x, area.left, std::max(area.left, area.right - total));
  int top = std::clamp(bottom - height, area.top, std::max(area.top, area.bottom - height));
  setBounds({left, top, left + total, top + height});
  for (Rect& r : m_rects) r = {r.left + left, r.top + top + pad, r.right + left, r.bottom + top + pad};
  m_highlighted = -1;
  move(1);
  m_chosen = 0;
  m_state = State::Open;
}

int PopupMenu::itemAt(int x, int y) const {
  if (!bounds().contains(x, y)) return -1;
  for (int i = 0; i < int(m_items.size()); ++i) {
    if (m_rects[size_t(i)].contains(x, y)) return i;
  }
  return -1;
}

void PopupMenu::move(int step) {
  int n = int(m_items.size());
  if (n == 0) return;
  int i = m_highlighted;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i + step) % n + n) % n;
    if (!m_items[size_t(i)].separator() && m_items[size_t(i)].enabled) {
      m_highlighted = i;
      return;
    }
  }
}

void PopupMenu::choose(int index) {
  if (index < 0 || index >= int(m_items.size())) return;
  const MenuItem& item = m_items[size_t(index)];
  if (item.separator() || !item.enabled) return;
  m_chosen = item.command;
  m_state = State::Chosen;
}

bool PopupMenu::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Up: move(-1); return true;
        case Key::Down: move(1); return true;
        case Key::Enter: choose(m_highlighted); return true;
        case Key::Escape:
        case Key::F10:
        case Key::Menu: close(); return true;
        default: return true;  // the menu keeps the keyboard while open
      }
    case InputType::TextInput: {
      if (e.text.empty()) return true;
      WChar c = WChar(std::towlower(wint_t(e.text[0])));
      for (int i = 0; i < int(m_items.size()); ++i) {
        const MenuItem& item = m_items[size_t(i)];
        if (!item.separator() && item.enabled && !item.label.empty() &&
            WChar(std::towlower(wint_t(item.label[0]))) == c) {
          choose(i);
          break;
        }
      }
      return true;
    }
    case InputType::PointerMove: {
      int i = itemAt(e.x, e.y);
      if (i >= 0 && !m_items[size_t(i)].separator() && m_items[size_t(i)].enabled) m_highlighted = i;
      return true;
    }
    case InputType::PointerDown:
      if (!bounds().contains(e.x, e.y)) close();
      return true;
    case InputType::PointerUp: {
      int i = itemAt(e.x, e.y);
      if (i >= 0) choose(i);
      return true;
    }
    default:
      return false;
  }
}

void PopupMenu::paint(FrameBuffer& fb, const Theme& theme) {
  if (!isOpen()) return;
  const Rect& r = bounds();
  int shadow = theme.px(3);
  fb.fillRect(r.left + shadow, r.top + shadow, r.right - r.left, r.bottom - r.top, theme.frame);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.bar);
  fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
  for (int i = 0; i < int(m_items.size()); ++i) {
    const MenuItem& item = m_items[size_t(i)];
    const Rect& at = m_rects[size_t(i)];
    if (at.left > r.left && at.top == m_rects.front().top)  // the first item of a further column
      fb.verticalLine(at.left, r.top + theme.px(4), r.bottom - theme.px(5), theme.frame);
    if (item.separator()) {
      if (at.bottom > at.top)
        fb.horizontalLine(at.left + theme.px(6), at.right - theme.px(7), at.top + m_separatorHeight / 2,
                          theme.frame);
      continue;
    }
    Colour colour = item.enabled ? theme.text : theme.dimText;
    if (i == m_highlighted) {
      fb.fillRect(at.left + 2, at.top, at.right - at.left - 4, m_itemHeight, theme.menuHighlight);
      colour = theme.menuHighlightText;
    }
    fb.drawText(theme.font(), at.left + theme.px(16),
                at.top + (m_itemHeight - theme.font().height()) / 2, item.label, colour);
  }
}

}  // namespace vantrel
