// PopupMenu: a list of commands shown over the screen until one is chosen.
//
// Items carry a label and a command number; separators divide groups and
// disabled items are drawn grey and cannot be chosen. An item may instead
// hold a submenu (drawn with an arrow): choosing it opens the submenu beside
// it, and a command chosen there is the menu's choice. The menu is driven by
// the keyboard (Up, Down, Enter, Escape, or an item's first letter; Right
// opens a submenu, Left and Escape close it) and by the pointer; a press
// outside it closes it without a choice. A menu taller than the screen flows
// into more columns.
#pragma once

#include "ui/toolkit/control.h"

#include <memory>
#include <vector>

namespace vantrel {

struct MenuItem {
  WString label;
  int command = 0;  // 0 for a separator (or an item with a submenu)
  bool enabled = true;
  std::vector<MenuItem> submenu = {};  // non-empty: the item opens these
  bool separator() const { return command == 0 && submenu.empty(); }
  bool hasSubmenu() const { return !submenu.empty(); }
};

class PopupMenu : public Control {
 public:
  enum class State { Open, Chosen, Cancelled };

  PopupMenu();
  ~PopupMenu() override;

  // Opens the menu with its bottom left corner at x, y (moved to fit inside
  // `area`).
  void open(std::vector<MenuItem> items, int x, int bottom, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  // The chosen command once state() is Chosen.
  int chosen() const { return m_chosen; }
  void close();
  const std::vector<MenuItem>& items() const { return m_items; }
  int highlighted() const { return m_highlighted; }
  // Where an item lies (for tests and the pointer).
  Rect itemRect(int index) const {
    return index >= 0 && index < int(m_rects.size()) ? m_rects[size_t(index)] : Rect{};
  }
  // The submenu open beside this menu; null when none is.
  const PopupMenu* submenu() const { return m_sub && m_sub->isOpen() ? m_sub.get() : nullptr; }
  // Whether the point lies on the menu or on one of its open submenus.
  bool covers(int x, int y) const;

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  // Lays the items out with the menu's top left corner at (left, top), or
  // its bottom at `bottom` when `top` is negative, inside `area`.
  // A menu too wide for the area right of `left` ends at `rightIfNoRoom`
  // instead when that is not negative.
  void place(std::vector<MenuItem> items, int left, int top, int bottom, const Rect& area, const Theme& theme,
             int rightIfNoRoom = -1);
  int itemAt(int x, int y) const;
  void move(int step);
  void choose(int index);
  void openSubmenu(int index);
  // Hands an event to the open submenu; takes over its choice.
  bool forwardToSubmenu(const InputEvent& e);

  std::vector<MenuItem> m_items;
  std::vector<Rect> m_rects;  // where each item lies
  int m_itemHeight = 0;
  int m_separatorHeight = 0;
  int m_highlighted = -1;
  int m_chosen = 0;
  State m_state = State::Cancelled;
  Rect m_area;
  Theme m_theme;
  std::unique_ptr<PopupMenu> m_sub;  // the open submenu
  int m_subIndex = -1;               // the item it belongs to
  bool m_nested = false;             // this menu is another's submenu
};

}  // namespace vantrel
