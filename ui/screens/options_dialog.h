// OptionsDialog: the "Options..." dialog: five pages ("Numbers", "Options",
// "Graphs", "Screenshots", "More") of choice lists and check boxes over a
// copy of the settings, the "Font Size" steps and the "Debug Mode" box.
//
// Nothing changes until OK: the owner then takes settings(), fontSize() and
// debugMode(). Keys: Tab, Shift+Tab, Up and Down move between the controls
// of a page, Ctrl+Tab, PageUp and PageDown change the page, Left and Right
// step a choice list, Space ticks a box, Enter is OK and Escape Cancel. The
// help text of the control with the keyboard is shown under the page.
#pragma once

#include "app/settings.h"
#include "ui/toolkit/form_controls.h"

#include <memory>
#include <vector>

namespace vantrel {

class OptionsDialog : public Control {
 public:
  enum class State { Closed, Open, Accepted, Cancelled };

  void open(const Settings& settings, int fontSize, bool debugMode, const Rect& area,
            const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  void reset() { m_state = State::Closed; }

  // The values of the controls (meaningful after OK).
  Settings settings() const;
  int fontSize() const;
  bool debugMode() const;

  int page() const { return m_tabs.current(); }
  const TabBar& tabs() const { return m_tabs; }
  // Labels of the controls on the current page, in order.
  std::vector<WString> pageLabels() const;
  int focused() const { return m_focus; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  enum class Kind { Choice, Check, AlwaysRadians, FontSize, DebugMode };
  struct Item {
    Kind kind;
    int index;  // into kChoiceControls or kCheckControls
    OptionPage page;
    WString help;
    std::unique_ptr<Control> control;
  };
  std::vector<Item*> pageItems() const;
  void layout(const Theme& theme);
  void moveFocus(int step);
  void setPage(int page);
  void updateFocus();

  State m_state = State::Closed;
  Settings m_original;
  TabBar m_tabs;
  std::vector<Item> m_items;
  int m_focus = 0;  // index among the current page's items
  Rect m_ok;
  Rect m_cancel;
  Rect m_help;
};

}  // namespace vantrel
