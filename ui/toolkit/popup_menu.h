// PopupMenu: a list of commands shown over the screen until one is chosen.
//
// Items carry a label and a command number; separators divide groups and
// disabled items are drawn grey and cannot be chosen. The menu is driven by
// the keyboard (Up, Down, Enter, Escape, or an item's first letter) and by
// the pointer; a press outside it closes it without a choice. A menu taller
// than the screen flows into more columns.
#pragma once

#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

struct MenuItem {
  WString label;
  int command = 0;  // 0 for a separator
  bool enabled = true;
  bool separator() const { return command == 0; }
};

class PopupMenu : public Control {
 public:
  enum class State { Open, Chosen, Cancelled };

  // Opens the menu with its bottom left corner at x, y (moved to fit inside
  // `area`).
  void open(std::vector<MenuItem> items, int x, int bottom, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  // The chosen command once state() is Chosen.
  int chosen() const { return m_chosen; }
  void close() { m_state = State::Cancelled; }
  const std::vector<MenuItem>& items() const { return m_items; }
  int highlighted() const { return m_highlighted; }
  // Where an item lies (for tests and the pointer).
  Rect itemRect(int index) const {
    return index >= 0 && index < int(m_rects.size()) ? m_rects[size_t(index)] : Rect{};
  }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  int itemAt(int x, int y) const;
  void move(int step);
  void choose(int index);

  std::vector<MenuItem> m_items;
  std::vector<Rect> m_rects;  // where each item lies
  int m_itemHeight = 0;
  int m_separatorHeight = 0;
  int m_highlighted = -1;
  int m_chosen = 0;
  State m_state = State::Cancelled;
};

}  // namespace vantrel
