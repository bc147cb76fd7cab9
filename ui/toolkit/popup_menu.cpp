/*
 * Lays out and runs a popup menu that can open cascading submenus, each one a PopupMenu owned by
 * its parent. place() fits the items into one or more columns within the area, positions the menu
 * and highlights the first usable item. handleEvent then moves the highlight, opens submenus, or
 * records a chosen command and sets the state to Chosen or Cancelled. While a submenu is open,
 * keys and pointer events over it go to it first, and its choice is copied up to the parent.
 * close() cascades down the chain of submenus, and paint draws each open submenu after its parent
 * so it lies on top.
 */
#include "ui/toolkit/popup_menu.h"

#include <algorithm>
#include <cwctype>

namespace vantrel {

PopupMenu::PopupMenu() = default;
PopupMenu::~PopupMenu() = default;

void PopupMenu::open(std::vector<MenuItem> items, int x, int bottom, const Rect& area,
                     const Theme& theme) {
  // A top of -1 makes place() put the menu's bottom edge at `bottom`, and with no fallback side
  // given, the menu is only clamped into the area.
  place(std::move(items), x, -1, bottom, area, theme);
}

void PopupMenu::close() {
  // Closing cascades down to any open submenu.
  m_state = State::Cancelled;
  if (m_sub) m_sub->close();
  m_subIndex = -1;
}

void PopupMenu::place(std::vector<MenuItem> items, int x, int top, int bottom, const Rect& area,
                      const Theme& theme, int rightIfNoRoom) {
  // Closes any submenu that belonged to the previous items.
  if (m_sub) m_sub->close();
  m_subIndex = -1;
  m_items = std::move(items);
  m_area = area;
  // The area and theme are kept so that submenus opened later can be placed with them.
  m_theme = theme;
  m_itemHeight = theme.font().height() + theme.px(8);
  m_separatorHeight = theme.px(7);
  const int pad = theme.px(4);
  int width = 0;
  for (const MenuItem& item : m_items) width = std::max(width, theme.font().textWidth(item.label));
  // All columns share one width: the widest label plus 32 scaled pixels, which leaves room for the
  // text indent and the submenu arrow.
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
    // The y > 0 test keeps at least one item in each column, so an item taller than the room still
    // starts at the top of a column.
    if (y > 0 && y + h > room) {
      ++column;
      y = 0;
    }
    // A separator at the top of a column divides nothing.
    if (item.separator() && y == 0 && column > 0) h = 0;
    // Rects are relative to the menu's top-left at first and are shifted once the menu's position
    // is known.
    m_rects.push_back({column * width, y, (column + 1) * width, y + h});
    y += h;
    height = std::max(height, y);
  }
  // The height is the tallest column plus padding above and below.
  height += 2 * pad;
  int total = (column + 1) * width;
  // A menu that would reach past the right edge ends at `rightIfNoRoom`
  // instead when that is given (a submenu then opens on the other side).
  if (x + total > area.right && rightIfNoRoom >= 0) x = rightIfNoRoom - total;
  // Clamped so the menu stays inside the area when it fits; a menu wider than the area starts at
  // the area's left edge.
  int left = std::clamp(x, area.left, std::max(area.left, area.right - total));
  // Without a top, the menu's bottom edge goes at `bottom`, and the same clamping then keeps the
  // menu inside the area vertically.
  if (top < 0) top = bottom - height;
  top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  setBounds({left, top, left + total, top + height});
  for (Rect& r : m_rects) r = {r.left + left, r.top + top + pad, r.right + left, r.bottom + top + pad};
  m_highlighted = -1;
  // Starting from -1, move(1) highlights the first enabled item that is not a separator, or
  // nothing when there is no such item.
  move(1);
  m_chosen = 0;
  m_state = State::Open;
}

bool PopupMenu::covers(int x, int y) const {
  if (!isOpen()) return false;
  if (bounds().contains(x, y)) return true;
  const PopupMenu* sub = submenu();
  // Coverage takes in the whole chain of open submenus through this recursion.
  return sub && sub->covers(x, y);
}

void PopupMenu::openSubmenu(int index) {
  const MenuItem& item = m_items[size_t(index)];
  if (!m_sub) m_sub = std::make_unique<PopupMenu>();
  // Marked as nested so that Left inside the submenu closes it and returns to this menu.
  m_sub->m_nested = true;
  const Rect& at = m_rects[size_t(index)];
  // The submenu opens at the item's right edge, 4 scaled pixels higher, so that after its own
  // padding its first item lines up with this item; if it would pass the area's right edge, it
  // ends at this menu's left edge instead.
  m_sub->place(item.submenu, at.right, at.top - m_theme.px(4), -1, m_area, m_theme, bounds().left);
  m_highlighted = index;
  m_subIndex = index;
}

bool PopupMenu::forwardToSubmenu(const InputEvent& e) {
  const bool pointer = e.type == InputType::PointerDown || e.type == InputType::PointerUp ||
                       e.type == InputType::PointerMove;
  // The pointer over this menu is this menu's, even while a submenu is open.
  if (pointer && !m_sub->covers(e.x, e.y)) return false;
  // Keys always reach the open submenu first, so its Escape or Left closes only the submenu.
  m_sub->handleEvent(e);
  if (m_sub->state() == State::Chosen) {
    m_chosen = m_sub->chosen();
    m_state = State::Chosen;
  } else if (e.type == InputType::KeyDown && (e.key == Key::F10 || e.key == Key::Menu)) {
    close();  // the menu key closes the whole menu
  }
  return true;
}

int PopupMenu::itemAt(int x, int y) const {
  // Points outside the bounds, the padding included, are turned away before the item search.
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
  // At most n tries, so a menu with no usable item keeps its highlight as it was.
  for (int tries = 0; tries < n; ++tries) {
    // The double modulo keeps the index non-negative: with 5 items, stepping -1 from 0 gives 4,
    // and stepping 1 from -1 gives 0.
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
  // An item with a submenu opens it instead of being chosen, so such items never produce a
  // command.
  if (item.hasSubmenu()) {
    openSubmenu(index);
    return;
  }
  m_chosen = item.command;
  m_state = State::Chosen;
}

bool PopupMenu::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  // When the submenu takes the event, this menu does nothing more with it.
  if (submenu() && forwardToSubmenu(e)) return true;
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Up: move(-1); return true;
        case Key::Down: move(1); return true;
        case Key::Enter: choose(m_highlighted); return true;
        case Key::Right:
          // Right only opens a submenu; on a plain item it does nothing.
          if (m_highlighted >= 0 && m_items[size_t(m_highlighted)].hasSubmenu()) choose(m_highlighted);
          return true;
        case Key::Left:
          if (m_nested) close();  // back to the menu it came from
          return true;
        case Key::Escape:
        case Key::F10:
        case Key::Menu: close(); return true;
        default: return true;  // the menu keeps the keyboard while open
      }
    case InputType::TextInput: {
      if (e.text.empty()) return true;
      // Compares first characters without regard to case and chooses the first usable item whose
      // label starts with the typed character, so 'S' picks the first item beginning with 's' or
      // 'S'.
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
      // While a submenu is open its item stays marked.
      if (i >= 0 && !submenu() && !m_items[size_t(i)].separator() && m_items[size_t(i)].enabled)
        m_highlighted = i;
      return true;
    }
    case InputType::PointerDown:
      // A press outside this menu and all its submenus closes the whole menu, and the press is
      // still consumed.
      if (!covers(e.x, e.y)) close();
      return true;
    case InputType::PointerUp: {
      int i = itemAt(e.x, e.y);
      // A second tap on the item of the open submenu leaves it open.
      if (i >= 0 && !(i == m_subIndex && submenu())) choose(i);
      return true;
    }
    default:
      // Other event types are left unhandled.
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
      // A separator squeezed to zero height at the top of a column draws nothing.
      if (at.bottom > at.top)
        fb.horizontalLine(at.left + theme.px(6), at.right - theme.px(7), at.top + m_separatorHeight / 2,
                          theme.frame);
      continue;
    }
    Colour colour = item.enabled ? theme.text : theme.dimText;
    if (i == m_highlighted) {
      // The highlight bar is inset two pixels from the sides of its column.
      fb.fillRect(at.left + 2, at.top, at.right - at.left - 4, m_itemHeight, theme.menuHighlight);
      colour = theme.menuHighlightText;
    }
    fb.drawText(theme.font(), at.left + theme.px(16),
                at.top + (m_itemHeight - theme.font().height()) / 2, item.label, colour);
    if (item.hasSubmenu()) {
      // An arrow pointing to where the submenu opens.
      const int size = std::max(2, theme.font().height() / 4);
      const int tip = at.right - theme.px(7);
      const int middle = at.top + m_itemHeight / 2;
      // The arrow is a right-pointing triangle made of vertical lines that shrink to one pixel at
      // the tip: with size 4 the lines are 9, 7, 5, 3 and 1 pixels tall.
      for (int k = 0; k <= size; ++k)
        fb.verticalLine(tip - size + k, middle - (size - k), middle + (size - k), colour);
    }
  }
  // The submenu is painted after this menu so it lies over it.
  if (PopupMenu* sub = m_sub && m_sub->isOpen() ? m_sub.get() : nullptr) sub->paint(fb, theme);
}

}  // namespace vantrel
