/*
 * Tests TextEditor through its event handling. A table of start texts and input events checks the
 * resulting text and cursor. Further tests check that Up and Down report unhandled at the first
 * and last rows. They also cover cut and paste through a MemoryClipboard, a single-line editor
 * that joins rows with a space, and the cap on total length.
 */
#include "ui/toolkit/text_editor.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Builds a key press with optional modifier bits; mods defaults to none.
InputEvent key(Key k, uint8_t mods = 0) { return InputEvent::keyDown(k, mods); }

TEST(TextEditor, EditingTable) {
  struct Case {
    const char* name;
    const char16_t* start;  // the cursor starts at the end
    std::vector<InputEvent> events;
    const char16_t* expected;
    TextPosition cursor;
  };
  // Cursors are {row, column}. In "left wraps", the cursor starts at row 1, column 2. Home moves
  // it to column 0, Left wraps to the end of row 0 (column 2), and X lands so the cursor ends at
  // {0, 3}.
  std::vector<Case> cases = {
      {"typing", u"", {InputEvent::textInput(u"1/3")}, u"1/3", {0, 3}},
      {"backspace joins rows", u"ab\ncd", {key(Key::Home), key(Key::Backspace)}, u"abcd", {0, 2}},
      {"delete at row end joins", u"ab\ncd", {key(Key::Up), key(Key::End), key(Key::Delete)}, u"abcd", {0, 2}},
      {"typing replaces a selection", u"hello",
       {key(Key::Left, Modifier::Shift), key(Key::Left, Modifier::Shift), InputEvent::textInput(u"p!")},
       u"help!", {0, 5}},
      {"select all then delete", u"a\nb\nc", {InputEvent::shortcut(u'a'), key(Key::Backspace)}, u"", {0, 0}},
      {"left wraps to the row above", u"ab\ncd", {key(Key::Home), key(Key::Left), InputEvent::textInput(u"X")},
       u"abX\ncd", {0, 3}},
      {"backspace at the very start does nothing", u"", {key(Key::Backspace), key(Key::Delete)}, u"", {0, 0}},
      {"control characters are dropped", u"", {InputEvent::textInput(u"a\x01" u"b")}, u"ab", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEditor editor;
    editor.setText(c.start);
    for (const InputEvent& e : c.events) editor.handleEvent(e);
    EXPECT_EQ(editor.text(), c.expected);
    EXPECT_EQ(editor.cursor(), c.cursor);
  }
}

TEST(TextEditor, UpAndDownAreLeftToTheScreenAtTheEdges) {
  TextEditor editor;
  editor.setText(u"one\ntwo");
  // Down on the last row returns false so the screen can use the key itself; Up from row 1 is
  // handled and moves to row 0.
  EXPECT_FALSE(editor.handleEvent(key(Key::Down)));
  EXPECT_TRUE(editor.handleEvent(key(Key::Up)));
  EXPECT_EQ(editor.cursor().row, 0);
  EXPECT_FALSE(editor.handleEvent(key(Key::Up)));
}

TEST(TextEditor, ClipboardAndSingleLine) {
  MemoryClipboard clipboard;
  TextEditor editor;
  editor.setClipboard(&clipboard);
  editor.setText(u"x^2\n+1");
  editor.selectAll();
  editor.cut();
  EXPECT_EQ(clipboard.text(), u"x^2\n+1");
  EXPECT_EQ(editor.text(), u"");
  clipboard.setText(u"a\r\nb");
  editor.paste();
  // The \r\n pair counts as one line break, giving two rows rather than a row ending in \r.
  EXPECT_EQ(editor.rows(), (std::vector<WString>{u"a", u"b"}));

  TextEditor line(true);
  line.setClipboard(&clipboard);
  line.paste();
  // In the single-line editor, the pasted break became a space and newLine adds nothing, so the
  // text stays "a b".
  line.newLine();
  EXPECT_EQ(line.text(), u"a b");
}

TEST(TextEditor, ALongPasteIsCutAtTheLimit) {
  MemoryClipboard clipboard;
  clipboard.setText(WString(TextEditor::kMaxLength + 500, u'7'));
  TextEditor editor;
  editor.setClipboard(&clipboard);
  editor.paste();
  // The first paste already filled the editor to kMaxLength, dropping the extra 500 characters, so
  // the second paste adds nothing.
  editor.paste();
  EXPECT_EQ(editor.text().size(), TextEditor::kMaxLength);
}

}  // namespace
}  // namespace vantrel
