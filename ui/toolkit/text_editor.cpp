/*
 * Keeps text as a vector of rows that is never empty, with a cursor and an anchor whose difference
 * is the selection. Edits go through insert, deleteSelection, backspace or deleteForward, which
 * keep both positions inside the rows and set m_changed. setText, setRows and clearChanged reset
 * that flag. handleEvent maps typed text and keys onto these calls, and paint scrolls sideways
 * before drawing so the cursor stays visible.
 */
#include "ui/toolkit/text_editor.h"

#include <algorithm>

namespace vantrel {

WString TextEditor::text() const {
  WString out;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (i > 0) out += u'\n';
    out += m_rows[i];
  }
  return out;
}

size_t TextEditor::length() const {
  // Counts one character for each break between rows, matching text().
  size_t n = m_rows.size() - 1;
  for (const WString& r : m_rows) n += r.size();
  return n;
}

void TextEditor::setText(WStringView text) {
  m_rows.assign(1, WString());
  // Starts from the top so insert builds the rows from scratch and leaves the cursor after the
  // last character; m_changed is cleared afterwards because insert sets it.
  m_cursor = m_anchor = {};
  insert(text);
  m_changed = false;
}

void TextEditor::setRows(std::vector<WString> rows) {
  m_rows = std::move(rows);
  // An empty vector becomes one empty row, keeping the rule that every row index relies on.
  if (m_rows.empty()) m_rows.emplace_back();
  m_cursor = m_anchor = clamp({int(m_rows.size()) - 1, int(m_rows.back().size())});
  m_scrollX = 0;
  m_changed = false;
}

TextPosition TextEditor::clamp(TextPosition p) const {
  p.row = std::clamp(p.row, 0, int(m_rows.size()) - 1);
  p.column = std::clamp(p.column, 0, int(m_rows[size_t(p.row)].size()));
  return p;
}

void TextEditor::setCursor(TextPosition p, bool extendSelection) {
  m_cursor = clamp(p);
  if (!extendSelection) m_anchor = m_cursor;
}

WString TextEditor::selectedText() const {
  // The earlier of anchor and cursor starts the range, whichever way the selection was made.
  TextPosition a = std::min(m_anchor, m_cursor), b = std::max(m_anchor, m_cursor);
  WString out;
  for (int r = a.row; r <= b.row; ++r) {
    const WString& row = m_rows[size_t(r)];
    int from = r == a.row ? a.column : 0;
    int to = r == b.row ? b.column : int(row.size());
    out += row.substr(size_t(from), size_t(to - from));
    if (r < b.row) out += u'\n';
  }
  return out;
}

void TextEditor::selectAll() {
  m_anchor = {};
  m_cursor = {int(m_rows.size()) - 1, int(m_rows.back().size())};
}

void TextEditor::deleteSelection() {
  if (!hasSelection()) return;
  // Joins the start of the first selected row to the tail of the last, removes the rows in
  // between, then collapses the selection to its start.
  TextPosition a = std::min(m_anchor, m_cursor), b = std::max(m_anchor, m_cursor);
  WString tail = m_rows[size_t(b.row)].substr(size_t(b.column));
  m_rows[size_t(a.row)].resize(size_t(a.column));
  m_rows[size_t(a.row)] += tail;
  m_rows.erase(m_rows.begin() + a.row + 1, m_rows.begin() + b.row + 1);
  m_cursor = m_anchor = a;
  m_changed = true;
}

void TextEditor::insert(WStringView text) {
  deleteSelection();
  // Room is measured after the selection is gone, so replaced text frees space; a row break also
  // uses one.
  size_t room = kMaxLength > length() ? kMaxLength - length() : 0;
  WString& row0 = m_rows[size_t(m_cursor.row)];
  // The text after the cursor is set aside and re-appended to whichever row the insertion ends on.
  WString tail = row0.substr(size_t(m_cursor.column));
  row0.resize(size_t(m_cursor.column));
  for (WChar c : text) {
    if (room == 0) break;
    if (c == u'\r') continue;
    // Tabs always become a space, and so do line ends in a single-line editor; otherwise a line
    // end opens a new row below the cursor.
    if (c == u'\n' || c == u'\t') {
      if (m_singleLine || c == u'\t') c = u' ';
      else {
        m_rows.insert(m_rows.begin() + m_cursor.row + 1, WString());
        ++m_cursor.row;
        m_cursor.column = 0;
        --room;
        continue;
      }
    }
    // Other control characters are dropped without using room.
    if (c < 32) continue;
    m_rows[size_t(m_cursor.row)] += c;
    ++m_cursor.column;
    --room;
  }
  m_rows[size_t(m_cursor.row)] += tail;
  m_anchor = m_cursor;
  m_preferredX = -1;
  m_changed = true;
}

void TextEditor::newLine() {
  if (!m_singleLine) insert(u"\n");
}

void TextEditor::backspace() {
  if (hasSelection()) return deleteSelection();
  if (m_cursor.column > 0) {
    m_rows[size_t(m_cursor.row)].erase(size_t(m_cursor.column - 1), 1);
    --m_cursor.column;
  } else if (m_cursor.row > 0) {
    int col = int(m_rows[size_t(m_cursor.row - 1)].size());
    m_rows[size_t(m_cursor.row - 1)] += m_rows[size_t(m_cursor.row)];
    m_rows.erase(m_rows.begin() + m_cursor.row);
    m_cursor = {m_cursor.row - 1, col};
  } else {
    return;
  }
  m_anchor = m_cursor;
  m_changed = true;
}

void TextEditor::deleteForward() {
  if (hasSelection()) return deleteSelection();
  WString& row = m_rows[size_t(m_cursor.row)];
  if (m_cursor.column < int(row.size())) {
    row.erase(size_t(m_cursor.column), 1);
  } else if (m_cursor.row + 1 < int(m_rows.size())) {
    row += m_rows[size_t(m_cursor.row + 1)];
    m_rows.erase(m_rows.begin() + m_cursor.row + 1);
  } else {
    return;
  }
  m_changed = true;
}

void TextEditor::clear() {
  m_rows.assign(1, WString());
  m_cursor = m_anchor = {};
  m_scrollX = 0;
  m_changed = true;
}

void TextEditor::cut() {
  if (!hasSelection()) return;
  copy();
  deleteSelection();
}

void TextEditor::copy() {
  if (m_clipboard && hasSelection()) m_clipboard->setText(selectedText());
}

void TextEditor::paste() {
  if (m_clipboard) insert(m_clipboard->text());
}

int TextEditor::lineHeight(const Theme& theme) const { return theme.font().height(); }

int TextEditor::preferredHeight(const Theme& theme) const {
  return int(m_rows.size()) * lineHeight(theme);
}

int TextEditor::columnAt(const Theme& theme, int row, int x) const {
  const WString& text = m_rows[size_t(row)];
  int pen = bounds().left - m_scrollX;
  for (size_t i = 0; i < text.size(); ++i) {
    int w = theme.font().charWidth(text[i]);
    // Picks the character boundary nearest x, since a point left of a character's midpoint lands
    // before it. Example: with characters 8 px wide from pen 0, x 11 is before the second one's
    // midpoint at 12, so the result is column 1.
    if (x < pen + w / 2) return int(i);
    pen += w;
  }
  return int(text.size());
}

Rect TextEditor::cursorRect(const Theme& theme) const {
  int h = lineHeight(theme);
  const WString& row = m_rows[size_t(m_cursor.row)];
  int x = bounds().left - m_scrollX +
          theme.font().textWidth(WStringView(row).substr(0, size_t(m_cursor.column)));
  int y = bounds().top + m_cursor.row * h;
  return {x, y, x + theme.px(2), y + h};
}

void TextEditor::pointAt(int x, int y, const Theme& theme, bool extendSelection) {
  // The row comes from the distance below the top, clamped so a point above or below the text
  // picks the first or last row; the max with 1 avoids dividing by zero.
  int row = std::clamp((y - bounds().top) / std::max(lineHeight(theme), 1), 0,
                       int(m_rows.size()) - 1);
  setCursor({row, columnAt(theme, row, x)}, extendSelection);
  m_preferredX = -1;
}

void TextEditor::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  int h = lineHeight(theme);
  // Keep the cursor inside the control horizontally.
  const WString& crow = m_rows[size_t(m_cursor.row)];
  int cx = theme.font().textWidth(WStringView(crow).substr(0, size_t(m_cursor.column)));
  int width = r.right - r.left - theme.px(3);
  // Scrolls right just enough to put the cursor at the right edge. When the cursor has gone left
  // of the view, it scrolls back so the cursor sits about a third of the way in.
  if (cx - m_scrollX > width) m_scrollX = cx - width;
  if (cx < m_scrollX) m_scrollX = std::max(0, cx - width / 3);

  // Drawing is limited to the part of the control inside the existing clip, which is restored at
  // the end.
  Rect saved = fb.clip();
  Rect clip{std::max(saved.left, r.left), std::max(saved.top, r.top),
            std::min(saved.right, r.right), std::min(saved.bottom, r.bottom)};
  if (clip.empty()) return;
  fb.setClip(clip);
  TextPosition a = std::min(m_anchor, m_cursor), b = std::max(m_anchor, m_cursor);
  for (int i = 0; i < int(m_rows.size()); ++i) {
    int y = r.top + i * h;
    // Rows below the clip end the loop; rows above it are skipped.
    if (y >= clip.bottom) break;
    if (y + h <= clip.top) continue;
    const WString& row = m_rows[size_t(i)];
    int x0 = r.left - m_scrollX;
    if (hasSelection() && i >= a.row && i <= b.row) {
      int from = i == a.row ? a.column : 0;
      int to = i == b.row ? b.column : int(row.size());
      int sx = x0 + theme.font().textWidth(WStringView(row).substr(0, size_t(from)));
      int ex = x0 + theme.font().textWidth(WStringView(row).substr(0, size_t(to)));
      // A selection running past a row's end adds a space's width to show the selected line break.
      if (i < b.row) ex += theme.font().charWidth(u' ');
      fb.fillRect(sx, y, ex - sx, h, theme.selection);
    }
    fb.drawText(theme.font(), x0, y, row, theme.text);
  }
  Rect c = cursorRect(theme);
  fb.fillRect(c.left, c.top, c.right - c.left, c.bottom - c.top, theme.text);
  fb.setClip(saved);
}

bool TextEditor::handleEvent(const InputEvent& e) {
  if (e.type == InputType::TextInput) {
    insert(e.text);
    return true;
  }
  if (e.type != InputType::KeyDown) return false;
  bool shift = e.shift();
  switch (e.key) {
    case Key::Left:
      // Without Shift, Left collapses a selection to its start; otherwise it steps back one
      // character, wrapping to the end of the previous row.
      if (!shift && hasSelection()) setCursor(std::min(m_anchor, m_cursor));
      else if (m_cursor.column > 0) setCursor({m_cursor.row, m_cursor.column - 1}, shift);
      else if (m_cursor.row > 0)
        setCursor({m_cursor.row - 1, int(m_rows[size_t(m_cursor.row - 1)].size())}, shift);
      m_preferredX = -1;
      return true;
    case Key::Right:
      if (!shift && hasSelection()) setCursor(std::max(m_anchor, m_cursor));
      else if (m_cursor.column < int(m_rows[size_t(m_cursor.row)].size()))
        setCursor({m_cursor.row, m_cursor.column + 1}, shift);
      else if (m_cursor.row + 1 < int(m_rows.size())) setCursor({m_cursor.row + 1, 0}, shift);
      m_preferredX = -1;
      return true;
    case Key::Home:
      setCursor({e.ctrl() ? 0 : m_cursor.row, 0}, shift);
      return true;
    case Key::End:
      if (e.ctrl()) setCursor({int(m_rows.size()) - 1, int(m_rows.back().size())}, shift);
      else setCursor({m_cursor.row, int(m_rows[size_t(m_cursor.row)].size())}, shift);
      return true;
    case Key::Up:
    case Key::Down: {
      int row = m_cursor.row + (e.key == Key::Up ? -1 : 1);
      // Returning false at the first or last row leaves the key for the screen.
      if (row < 0 || row >= int(m_rows.size())) return false;
      // Keep roughly the same column, by character count (the font is not at hand).
      setCursor({row, m_cursor.column}, shift);
      return true;
    }
    case Key::Backspace:
      backspace();
      return true;
    case Key::Delete:
      if (shift) cut();
      else deleteForward();
      return true;
    case Key::Character:
      // Only Ctrl without Alt reaches the a, c, x and v shortcuts.
      if (!e.ctrl() || e.alt()) return false;
      switch (e.character) {
        case u'a': selectAll(); return true;
        case u'c': copy(); return true;
        case u'x': cut(); return true;
        case u'v': paste(); return true;
        default: return false;
      }
    default:
      return false;
  }
}

}  // namespace vantrel
