#include "ui/toolkit/popup_menu.h"

#include <algorithm>
#include <cwctype>

namespace vantrel {

void PopupMenu::open(std::vector<MenuItem> items, int x, int bottom, const Rect& area,
                     const Theme& theme) {
  m_items = std::move(items);
  m_itemHeight = theme.font().height() + theme.px(8);
  m_separatorHeight = theme.px(7);
  int width = 0;
  int height = theme.px(4);
  m_tops.clear();
  for (const MenuItem& item : m_items) {
    m_tops.push_back(height);
    height += item.separator() ? m_separatorHeight : m_itemHeight;
    width = std::max(width, theme.font().textWidth(item.label));
  }
  height += theme.px(4);
  width += theme.px(32);
  int left = std::clamp(x, area.left, std::max(area.left, area.right - width));
  int top = std::clamp(bottom - height, area.top, std::max(area.top, area.bottom - height));
  setBounds({left, top, left + width, top + height});
  for (int& t : m_tops) t += top;
  m_highlighted = -1;
  move(1);
  m_chosen = 0;
  m_state = State::Open;
}

int PopupMenu::itemAt(int x, int y) const {
  if (!bounds().contains(x, y)) return -1;
  for (int i = 0; i < int(m_items.size()); ++i) {
    int h = m_items[size_t(i)].separator() ? m_separatorHeight : m_itemHeight;
    if (y >= m_tops[size_t(i)] && y < m_tops[size_t(i)] + h) return i;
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
    int top = m_tops[size_t(i)];
    if (item.separator()) {
      fb.horizontalLine(r.left + theme.px(6), r.right - theme.px(7), top + m_separatorHeight / 2,
                        theme.frame);
      continue;
    }
    Colour colour = item.enabled ? theme.text : theme.dimText;
    if (i == m_highlighted) {
      fb.fillRect(r.left + 2, top, r.right - r.left - 4, m_itemHeight, theme.menuHighlight);
      colour = theme.menuHighlightText;
    }
    fb.drawText(theme.font(), r.left + theme.px(16),
                top + (m_itemHeight - theme.font().height()) / 2, item.label, colour);
  }
}

}  // namespace vantrel
