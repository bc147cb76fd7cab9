// Keypad: the on-screen keys docked under the entries, with three pages:
// letters, numbers and the special signs and operators.
//
// Most keys type text into the row being edited; the signs page types the
// system's own character codes (π as CharCode::Pi, √ as the root sign and a
// bracket). A few keys edit (Back, the cursor keys, Line) and a few switch the
// page or the letter case; those are handled here. The owner hands pointer
// events to the keypad and, after each, takes the key that was pressed.
#pragma once

#include "ui/toolkit/control.h"

#include <optional>
#include <vector>

namespace vantrel {

enum class KeypadPage { Letters, Numbers, Signs };

enum class KeyAction {
  Type,       // types `text`
  Backspace,  // deletes the character before the cursor
  Left,       // moves the cursor
  Right,
  NewLine,    // starts a new row
  Shift,      // letters page: switches between lower and upper case
  Page,       // shows `page`
};

struct KeypadKey {
  WString label;
  WString text;
  KeyAction action = KeyAction::Type;
  KeypadPage page = KeypadPage::Letters;
  int span = 1;  // columns the key is wide
};

// The keys of a page, row by row; each row fills the same number of columns.
// On the letters page the letters follow `upperCase`.
std::vector<std::vector<KeypadKey>> keypadRows(KeypadPage page, bool upperCase = false);

class Keypad : public Control {
 public:
  KeypadPage page() const { return m_page; }
  void setPage(KeypadPage page);
  bool upperCase() const { return m_upperCase; }

  // Height of the four rows of keys.
  int preferredHeight(const Theme& theme) const;

  // The key under x, y, or nothing.
  std::optional<KeypadKey> keyAt(int x, int y) const;
  // Where the key that types `text` lies on the current page (empty when
  // the page has none); lets tests press keys by what they type.
  Rect keyRect(WStringView text) const;
  // The key the last pointer release chose that the owner must carry out
  // (typing, editing); nothing when none. Page and case keys are done here.
  std::optional<KeypadKey> takePressed();

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  struct Placed {
    KeypadKey key;
    Rect rect;
  };
  std::vector<Placed> placedKeys() const;

  KeypadPage m_page = KeypadPage::Letters;
  bool m_upperCase = false;
  int m_pressedIndex = -1;  // key under a pointer press, drawn pressed
  std::optional<KeypadKey> m_pressed;
};

}  // namespace vantrel
