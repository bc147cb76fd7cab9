// InputEvent: keyboard, text, pointer and window events in a form that does
// not depend on the window system.
//
// The SDL window translates its events into these and the headless window
// replays them from a queue, so the toolkit and the notebook screen are driven
// the same way on a real display and in the tests. Text typed by the user
// arrives as TextInput (already composed, UTF-8 decoded into WString codes);
// Key events carry the keys that edit or navigate.
#pragma once

#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

enum class Key : uint8_t {
  None,
  Enter,
  Escape,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F10,
  PrintScreen,  // Print or F12: capture a screenshot
  Menu,       // the context-menu key
  Character,  // a letter or digit pressed together with Ctrl or Alt: see `character`
};

namespace Modifier {
inline constexpr uint8_t Shift = 1;
inline constexpr uint8_t Ctrl = 2;
inline constexpr uint8_t Alt = 4;
}  // namespace Modifier

enum class InputType : uint8_t {
  None,
  KeyDown,
  TextInput,
  PointerDown,
  PointerUp,
  PointerMove,
  Wheel,        // `y` holds the wheel steps, positive away from the user
  Resized,      // the window's client area changed size; redraw at the new size
  Exposed,      // the window needs to be presented again
  CloseRequest, // the user closed the window
  RaiseRequest, // a second start of the program asked this window to come forward
};

struct InputEvent {
  InputType type = InputType::None;
  Key key = Key::None;
  uint8_t modifiers = 0;
  char16_t character = 0;  // with Key::Character: the lower-case letter or digit
  WString text;            // TextInput
  int x = 0;               // pointer position in frame-buffer pixels
  int y = 0;

  bool shift() const { return (modifiers & Modifier::Shift) != 0; }
  bool ctrl() const { return (modifiers & Modifier::Ctrl) != 0; }
  bool alt() const { return (modifiers & Modifier::Alt) != 0; }

  static InputEvent keyDown(Key key, uint8_t modifiers = 0) {
    InputEvent e;
    e.type = InputType::KeyDown;
    e.key = key;
    e.modifiers = modifiers;
    return e;
  }
  static InputEvent shortcut(char16_t character, uint8_t modifiers = Modifier::Ctrl) {
    InputEvent e = keyDown(Key::Character, modifiers);
    e.character = character;
    return e;
  }
  static InputEvent textInput(WStringView text) {
    InputEvent e;
    e.type = InputType::TextInput;
    e.text = WString(text);
    return e;
  }
  static InputEvent pointer(InputType type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
  }
};

}  // namespace vantrel
