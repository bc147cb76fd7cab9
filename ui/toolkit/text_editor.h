// TextEditor: rows of editable text with a cursor, a selection and the
// clipboard; the control entries are typed into.
//
// The text is a list of rows (the entry's input lines). The cursor and the
// selection anchor are (row, column) positions; typing replaces the
// selection. Up at the first row and Down at the last row are not used, so
// the screen can move to the neighbouring entry; Enter is left to the screen
// too (evaluate), while newLine() starts a row. A single-line editor (the
// name box of a dialog) ignores line ends. Rows longer than the control are
// scrolled sideways so the cursor stays in view.
#pragma once

#include "ui/platform/window.h"
#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

struct TextPosition {
  int row = 0;
  int column = 0;
  bool operator==(const TextPosition&) const = default;
  bool operator<(const TextPosition& o) const {
    return row < o.row || (row == o.row && column < o.column);
  }
};

class TextEditor : public Control {
 public:
  // Longest text the editor keeps, in characters (a paste is cut to it).
  static constexpr size_t kMaxLength = 100000;

  explicit TextEditor(bool singleLine = false) : m_singleLine(singleLine) {}

  void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }

  const std::vector<WString>& rows() const { return m_rows; }
  // The rows joined by "\n".
  WString text() const;
  // Replaces the text; the cursor goes to its end.
  void setText(WStringView text);
  void setRows(std::vector<WString> rows);
  bool changed() const { return m_changed; }
  void clearChanged() { m_changed = false; }

  TextPosition cursor() const { return m_cursor; }
  void setCursor(TextPosition p, bool extendSelection = false);
  bool hasSelection() const { return !(m_anchor == m_cursor); }
  WString selectedText() const;
  void selectAll();

  // Replaces the selection with `text` ("\n" starts rows, "\r" is dropped).
  void insert(WStringView text);
  void newLine();
  void backspace();
  void deleteForward();
  // Empties the text ("Clear").
  void clear();
  void cut();
  void copy();
  void paste();

  // Height that shows every row.
  int preferredHeight(const Theme& theme) const;
  // Where the cursor is drawn, relative to the frame buffer (for scrolling).
  Rect cursorRect(const Theme& theme) const;

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;
  // Places the cursor at a point (needs the theme's font to measure).
  void pointAt(int x, int y, const Theme& theme, bool extendSelection);

 private:
  TextPosition clamp(TextPosition p) const;
  void deleteSelection();
  int lineHeight(const Theme& theme) const;
  int columnAt(const Theme& theme, int row, int x) const;
  size_t length() const;

  std::vector<WString> m_rows{WString()};
  TextPosition m_cursor;
  TextPosition m_anchor;
  bool m_singleLine;
  bool m_changed = false;
  int m_scrollX = 0;
  int m_preferredX = -1;  // column pixel kept while moving up and down
  Clipboard* m_clipboard = nullptr;
};

}  // namespace vantrel
