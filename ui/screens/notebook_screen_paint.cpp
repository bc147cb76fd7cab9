// NotebookScreen: layout of the entry list and drawing of entries, results
// and the error display.
#include "ui/screens/notebook_screen.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

// Each of these lengths is in unscaled units and goes through m_theme.px before use, so the whole
// layout scales with the theme.
constexpr int kMargin = 8;       // left and right margin of entry text
constexpr int kPadding = 4;      // above and below an entry's content
constexpr int kResultGap = 2;    // between the rows and the result
constexpr int kScrollBarWidth = 8;
// Drawn dimmed in place of a script's header when the header is empty, and over the editor when a
// selected script's first row is empty.
constexpr const char16_t* kScriptHint = u"name(parameters)";

// One line of the error display: the label sits at the left, and the value starts just after the
// label and wraps under itself.
struct LabelledLine {
  WString label;  // drawn in the label colour; empty for a bare message
  WString value;
};

// A Message or OutOfMemory status gives one bare line, with a fixed text if an out-of-memory
// result has no message. Any other failure gives up to four lines, in the order Function, Line,
// Error, Try, and only Error is always present.
std::vector<LabelledLine> errorDisplay(const Entry& e) {
  const EntryResult& r = e.result;
  std::vector<LabelledLine> lines;
  if (r.status == EntryStatus::Message || r.status == EntryStatus::OutOfMemory) {
    lines.push_back({u"", r.status == EntryStatus::OutOfMemory && r.message.empty()
                              ? WString(u"Out of memory")
                              : r.message});
    return lines;
  }
  if (!r.functionName.empty()) lines.push_back({u"Function: ", r.functionName});
  if (r.line > 0 && (e.rows.size() > 1 || !r.functionName.empty()))
    lines.push_back({u"Line: ", toWString(std::to_string(r.line))});
  lines.push_back({u"Error: ", r.message});
  if (!r.detail.empty()) lines.push_back({u"Try: ", r.detail});
  return lines;
}

// Lays out `line` at x, y within `width`; the value wraps under itself.
// Returns the height used; draws when `fb` is given.
int labelledLine(FrameBuffer* fb, const Theme& theme, const LabelledLine& line, int x, int y,
                 int width) {
  Font& font = theme.font();
  int labelWidth = font.textWidth(line.label);
  TextLayoutOptions o;
  o.left = x + labelWidth;
  // The wrap area is kept at least one 'W' wide, so a label wider than the available width still
  // leaves room for the value to be laid out.
  o.right = std::max(o.left + font.charWidth(u'W'), x + width);
  o.top = y;
  o.wrap = true;
  o.defaultColour = theme.text;
  std::vector<PlacedChar> placed = layoutText(font, line.value, o);
  // Starting at one line height means an empty value still takes one line; the label itself is
  // never wrapped.
  int bottom = y + font.height();
  for (const PlacedChar& p : placed) bottom = std::max(bottom, p.y + font.height());
  // Without a frame buffer this only measures. resultHeight measures with the same width that
  // paintError later draws with (width minus font height minus px(4)), so the reserved and painted
  // heights match only while the two stay in step.
  if (fb) {
    fb->drawText(font, x, y, line.label, theme.label);
    drawPlacedText(*fb, font, placed);
  }
  return bottom - y;
}

}  // namespace

// Widest row label of the entry, or 0 if no row has one; every row's text starts this far right of
// the margin so the labels line up.
int NotebookScreen::labelWidth(const Entry& e) const {
  int width = 0;
  for (const EntryRow& row : e.rows) width = std::max(width, m_theme.font().textWidth(row.label));
  return width;
}

// The part of the window above the soft keys, the keypad when it is visible and the tutorial
// panel, less the scroll bar strip at the right; never smaller than 1 by 1. It reads
// m_tutorialPanelHeight, so it reflects the panel height set by the last layout call.
Rect NotebookScreen::entryArea() const {
  int keys = m_softKeys.preferredHeight(m_theme);
  if (m_keypad.visible()) keys += m_keypad.preferredHeight(m_theme);
  keys += m_tutorialPanelHeight;
  return {0, 0, std::max(1, m_fb.width() - m_theme.px(kScrollBarWidth)),
          std::max(1, m_fb.height() - keys)};
}

// Stacks the bottom controls upward from the window's bottom edge: soft keys, then keypad, then
// tutorial panel. The panel height must be known before entryArea is called, and layoutEntries
// runs last because it depends on that area.
void NotebookScreen::layout() {
  int w = std::max(1, m_window.width());
  int h = std::max(1, m_window.height());
  if (m_fb.width() != w || m_fb.height() != h) m_fb.resize(w, h);
  int keys = m_softKeys.arrange(m_theme, w);
  m_softKeys.setBounds({0, h - keys, w, h});
  int pad = m_keypad.visible() ? m_keypad.preferredHeight(m_theme) : 0;
  // A hidden keypad gets a zero-height rectangle directly above the soft keys.
  m_keypad.setBounds({0, std::max(0, h - keys - pad), w, h - keys});
  // The running tutorial's panel sits between the entries and the keypad.
  m_tutorialPanelHeight = 0;
  if (tutorialShown()) {
    m_tutorialPanel.setContent(*m_app.tutorials().current());
    // The panel never takes more than half the window height.
    m_tutorialPanelHeight = std::min(m_tutorialPanel.preferredHeight(w, m_theme), h / 2);
  }
  int panelBottom = h - keys - pad;
  m_tutorialPanel.setBounds({0, std::max(0, panelBottom - m_tutorialPanelHeight), w, panelBottom});
  Rect area = entryArea();
  m_scrollBar.setBounds({area.right, 0, w, area.bottom});
  for (const std::unique_ptr<ModalView>& view : m_views) view->setBounds({0, 0, w, h});
  layoutEntries();
}

// Returns 0 for an unevaluated entry and for a successful entry without a view. A failed entry's
// height is the sum of its error lines, measured without drawing.
int NotebookScreen::resultHeight(Entry& e, int width) {
  if (!e.evaluated) return 0;
  if (e.result.status != EntryStatus::Ok) {
    int iconSpace = m_theme.font().height() + m_theme.px(4);
    int h = 0;
    for (const LabelledLine& line : errorDisplay(e))
      h += labelledLine(nullptr, m_theme, line, 0, 0, width - iconSpace);
    return h;
  }
  if (!e.view) return 0;
  return e.view->measure(m_theme.fonts, width).height;
}

// Boxes are stacked in content coordinates starting at 0, one per entry and in list order. For
// example, with px as identity, two rows of height 16 and no result: 8 + 32 + 0 + 1 = 41. The
// extra 1 is the separator row that paintEntry draws on the box's last line.
void NotebookScreen::layoutEntries() {
  EntryList& list = m_app.entries();
  Rect area = entryArea();
  int width = area.right - area.left - 2 * m_theme.px(kMargin);
  int lineHeight = m_theme.font().height();
  m_boxes.resize(size_t(list.count()));
  int top = 0;
  for (int i = 0; i < list.count(); ++i) {
    Entry& e = list.at(i);
    EntryBox& box = m_boxes[size_t(i)];
    box.top = top;
    // A script shows its name and parameters as a line above its rows.
    box.inputHeight = (int(e.rows.size()) + (e.type == EntryType::Script ? 1 : 0)) * lineHeight;
    int result = resultHeight(e, width);
    box.height = 2 * m_theme.px(kPadding) + box.inputHeight +
                 (result > 0 ? m_theme.px(kResultGap) + result : 0) + 1;
    top += box.height;
  }
  m_contentHeight = top;
  // The scroll bar receives the content height, the visible height and the current scroll, and
  // m_scroll is then taken back from the bar's offset.
  m_scrollBar.setRange(m_contentHeight, area.bottom - area.top, m_scroll);
  m_scroll = m_scrollBar.offset();
}

// Screen y where the entries end, clamped to the entry area; it is 0 when everything is scrolled
// above the top.
int NotebookScreen::contentBottom() const {
  Rect area = entryArea();
  return std::clamp(m_contentHeight - m_scroll, 0, area.bottom);
}

void NotebookScreen::paintError(const Entry& e, int x, int y, int width) {
  Font& font = m_theme.font();
  int size = font.height();
  // The icon's radius is about two fifths of the line height, but never below 3. For example, a
  // height of 20 gives a radius of 8.
  int radius = std::max(3, size * 2 / 5);
  Colour icon = e.result.status == EntryStatus::Message ? m_theme.message : m_theme.error;
  m_fb.fillCircle(x + radius, y + size / 2, radius, icon);
  int bang = m_theme.bold().charWidth(u'!');
  m_fb.drawText(m_theme.bold(), x + radius - bang / 2, y + (size - m_theme.bold().height()) / 2, u"!",
                Colours::White);
  // Error text starts one line height plus px(4) right of x, past the icon.
  int textX = x + size + m_theme.px(4);
  for (const LabelledLine& line : errorDisplay(e)) {
    y += labelledLine(&m_fb, m_theme, line, textX, y, width - (textX - x));
  }
}

void NotebookScreen::paintEntry(Entry& e, const EntryBox& box, bool selected) {
  Rect area = entryArea();
  // The box's top in screen coordinates.
  int y = box.top - m_scroll;
  int margin = m_theme.px(kMargin);
  int width = area.right - area.left - 2 * margin;
  // The highlight stops one row short so the separator line stays visible.
  if (selected) m_fb.fillRect(area.left, y, area.right - area.left, box.height - 1, m_theme.highlight);
  int inputTop = y + m_theme.px(kPadding);
  if (selected) {
    // Labelled lines ("x=", "y=") show their labels left of the text typed.
    const int labels = labelWidth(e);
    // In a selected script, the editor's first row holds the header, so the row labels start one
    // line lower.
    int rowY = inputTop + (e.type == EntryType::Script ? m_theme.font().height() : 0);
    for (const EntryRow& row : e.rows) {
      if (!row.label.empty()) m_fb.drawText(m_theme.font(), area.left + margin, rowY, row.label, m_theme.label);
      rowY += m_theme.font().height();
    }
    m_editor.setBounds({area.left + margin + labels, inputTop, area.right - margin, inputTop + box.inputHeight});
    m_editor.paint(m_fb, m_theme);
  } else {
    // Unselected entries are clipped to their input rows, within the entry area, so long text
    // cannot run into the result or the right margin. The previous clip is restored afterwards.
    Rect saved = m_fb.clip();
    m_fb.setClip({area.left, std::max(area.top, inputTop), area.right - margin,
                  std::min(area.bottom, inputTop + box.inputHeight)});
    int rowY = inputTop;
    if (e.type == EntryType::Script) {
      WString header = scriptHeader(e);
      if (header.empty()) m_fb.drawText(m_theme.font(), area.left + margin, rowY, kScriptHint, m_theme.dimText);
      else m_fb.drawText(m_theme.bold(), area.left + margin, rowY, header, m_theme.text);
      rowY += m_theme.font().height();
    }
    // Text entries are notes: drawn in the label colour, never evaluated.
    Colour colour = e.type == EntryType::Text ? m_theme.label : m_theme.text;
    const int labels = labelWidth(e);
    for (const EntryRow& row : e.rows) {
      int x = area.left + margin;
      if (!row.label.empty()) m_fb.drawText(m_theme.font(), x, rowY, row.label, m_theme.label);
      m_fb.drawText(m_theme.font(), x + labels, rowY, row.text, colour);
      rowY += m_theme.font().height();
    }
    m_fb.setClip(saved);
  }
  // The hint is drawn over the editor, indented px(4), while the script's first line is still
  // empty.
  if (selected && e.type == EntryType::Script && m_editor.rows().front().empty()) {
    // What the first line of a new script is for.
    m_fb.drawText(m_theme.font(), area.left + margin + m_theme.px(4), inputTop, kScriptHint, m_theme.dimText);
  }
  if (m_app.debugMode()) {
    WString id = u"#" + toWString(std::to_string(e.id));
    m_fb.drawText(m_theme.font(), area.right - margin - m_theme.font().textWidth(id), inputTop, id,
                  m_theme.dimText);
  }
  if (e.evaluated) {
    int resultTop = inputTop + box.inputHeight + m_theme.px(kResultGap);
    if (e.result.status != EntryStatus::Ok) {
      paintError(e, area.left + margin, resultTop, width);
    } else if (e.view) {
      ViewSize size = e.view->measure(m_theme.fonts, width);
      // The result is right-aligned, but never starts left of the margin.
      int x = std::max(area.left + margin, area.right - margin - size.width);
      e.view->draw(m_fb, m_theme.fonts, x, resultTop, width);
      // The angle unit a circular result was computed in, at the left.
      if (!e.angleMarker.empty() && x > area.left + margin + m_theme.font().textWidth(e.angleMarker))
        m_fb.drawText(m_theme.font(), area.left + margin, resultTop, e.angleMarker, m_theme.dimText);
    }
  }
  // The separator takes the last pixel row of the box, matching the +1 in layoutEntries.
  m_fb.horizontalLine(area.left, area.right - 1, y + box.height - 1, m_theme.frame);
}

void NotebookScreen::paintNotebook() {
  Rect area = entryArea();
  m_fb.setClip(area);
  EntryList& list = m_app.entries();
  // The loop is also bounded by m_boxes.size, in case the list has grown since the last layout.
  for (int i = 0; i < list.count() && i < int(m_boxes.size()); ++i) {
    const EntryBox& box = m_boxes[size_t(i)];
    // Boxes are sorted by top, so boxes above the view are skipped and the loop stops at the first
    // box below it. Comparing with area.bottom works because the area's top is 0.
    if (box.top + box.height <= m_scroll) continue;
    if (box.top >= m_scroll + area.bottom) break;
    paintEntry(list.at(i), box, i == list.selected());
  }
  m_fb.resetClip();
  m_scrollBar.paint(m_fb, m_theme);
  m_softKeys.paint(m_fb, m_theme);
  m_keypad.paint(m_fb, m_theme);
  if (m_tutorialPanelHeight > 0) {
    m_tutorialPanel.paint(m_fb, m_theme);
    paintTutorialTarget();
  }
}

// Layout comes first so that the editor sync and the cursor scroll use current boxes. Overlays are
// painted after the notebook in a fixed order, so later ones appear on top. The window title is
// set only when it changes.
void NotebookScreen::render() {
  layout();
  syncEditor();
  if (m_followCursor) ensureCursorVisible();
  m_fb.resetClip();
  m_fb.fill(m_theme.background);
  if (ModalView* view = topView()) {
    // The top view covers the window; the entries under it are not drawn.
    view->paint(m_fb, m_theme);
    m_fb.resetClip();
  } else {
    paintNotebook();
  }
  m_catalog.paint(m_fb, m_theme);
  m_menu.paint(m_fb, m_theme);
  if (m_fileDialog.isOpen()) m_fileDialog.paint(m_fb, m_theme);
  m_options.paint(m_fb, m_theme);
  m_tutorialList.paint(m_fb, m_theme);
  m_messageBox.paint(m_fb, m_theme);
  WString title = m_app.title();
  if (ModalView* view = topView(); view && !view->title().empty()) title += u" - " + view->title();
  title += m_captureTitle;
  if (title != m_title) {
    m_title = title;
    m_window.setTitle(title);
  }
  m_window.present(m_fb);
}

}  // namespace vantrel
