/*
 * Implements the catalog panel's filtering, selection, layout, input and painting. open lays the
 * panel out and then loads a group. setGroup reads that group's items and clears the filter, and
 * refilter keeps the items whose names begin with the filter, ignoring ASCII case, and selects the
 * first. m_first is the top visible row, and selectIndex keeps the selection inside the visible
 * rows. Choosing copies the item's insert text and sets the state to Chosen, after which events
 * and painting are ignored until the owner reopens the panel.
 */
#include "ui/screens/catalog_panel.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

// Used both to split the tab strip into equal pages and to wrap group stepping around.
constexpr int kGroupCount = int(kCatalogGroupNames.size());

// Only A to Z are folded; any other character must match exactly.
WChar lowerAscii(WChar c) { return c >= u'A' && c <= u'Z' ? WChar(c + 32) : c; }

// An empty prefix matches every text, so an empty filter shows the whole group.
bool startsWithIgnoringCase(WStringView text, WStringView prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
  }
  return true;
}

void drawButton(FrameBuffer& fb, const Theme& theme, const Rect& r, WStringView label) {
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.bar);
  fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
  drawCentredText(fb, theme.font(), r, label, theme.text);
}

}  // namespace

// The layout must come before setGroup, because refilter's selectIndex needs visibleRows, which
// reads the list rectangle and row height. Clearing m_insert drops the text of an earlier choice.
void CatalogPanel::open(const Notebook* notebook, const CatalogSource* source,
                        CatalogOptions options, CatalogGroup group, const Rect& area,
                        const Theme& theme) {
  m_notebook = notebook;
  m_source = source;
  m_options = options;
  m_insert.clear();
  setBounds(area);
  layout(theme);
  m_state = State::Open;
  setGroup(group);
}

// Lists are re-read on each group change, and the filter is cleared, so a filter never carries
// over to another group.
void CatalogPanel::setGroup(CatalogGroup group) {
  m_group = group;
  m_items = catalogItems(group, m_notebook, m_source, m_options);
  m_filter.clear();
  refilter();
}

// Scrolls back to the top and selects the first shown item; on an empty result m_selected stays
// -1.
void CatalogPanel::refilter() {
  m_shown.clear();
  for (const CatalogItem& item : m_items) {
    if (startsWithIgnoringCase(item.name, m_filter)) m_shown.push_back(item);
  }
  m_first = 0;
  m_selected = -1;
  selectIndex(0);
}

// Exact, case-sensitive comparison, unlike the filter.
bool CatalogPanel::select(WStringView name) {
  for (int i = 0; i < int(m_shown.size()); ++i) {
    if (m_shown[size_t(i)].name == name) {
      selectIndex(i);
      return true;
    }
  }
  return false;
}

// At least 1 even when the list is shorter than a row. A list 100 pixels tall with rows of 20
// gives 5.
int CatalogPanel::visibleRows() const {
  return std::max(1, (m_list.bottom - m_list.top) / std::max(m_rowHeight, 1));
}

// Clamps the index and scrolls just enough to show it. With 5 rows, m_first 0 and index 7, m_first
// becomes 3. With m_first 3 and index 1, m_first becomes 1.
void CatalogPanel::selectIndex(int index) {
  if (m_shown.empty()) {
    m_selected = -1;
    return;
  }
  m_selected = std::clamp(index, 0, int(m_shown.size()) - 1);
  int rows = visibleRows();
  if (m_selected < m_first) m_first = m_selected;
  if (m_selected >= m_first + rows) m_first = m_selected - rows + 1;
}

// With nothing selected, Enter or Insert does nothing and the panel stays open.
void CatalogPanel::choose() {
  if (m_selected < 0) return;
  m_insert = m_shown[size_t(m_selected)].insert;
  m_state = State::Chosen;
}

// Built from both ends: title and tabs from the top, buttons and a two-line help area from the
// bottom. The list takes the space between them but is kept at least one row tall, even if it then
// overlaps the help.
void CatalogPanel::layout(const Theme& theme) {
  const Rect& r = bounds();
  int pad = theme.px(6);
  m_titleHeight = theme.bold().height() + theme.px(8);
  m_rowHeight = theme.font().height() + theme.px(4);
  int tabHeight = theme.font().height() + theme.px(8);
  int buttonHeight = theme.font().height() + theme.px(10);
  int helpHeight = 2 * theme.font().height() + theme.px(4);
  m_tabs = {r.left, r.top + m_titleHeight, r.right, r.top + m_titleHeight + tabHeight};
  int buttonTop = r.bottom - pad - buttonHeight;
  m_help = {r.left + pad, buttonTop - pad - helpHeight, r.right - pad, buttonTop - pad};
  m_list = {r.left + pad, m_tabs.bottom + pad, r.right - pad,
            std::max(m_tabs.bottom + pad + m_rowHeight, m_help.top - pad)};
  // Both buttons share this width: three button heights, or the "Insert" label plus padding if
  // wider. Close sits at the right edge and Insert just left of it.
  int bw = std::max(buttonHeight * 3, theme.font().textWidth(u"Insert") + theme.px(16));
  m_closeButton = {r.right - pad - bw, buttonTop, r.right - pad, buttonTop + buttonHeight};
  m_insertButton = {m_closeButton.left - pad - bw, buttonTop, m_closeButton.left - pad,
                    buttonTop + buttonHeight};
}

// Integer division spreads the leftover pixels. A strip 403 wide with 4 groups gives edges at 0,
// 100, 201, 302 and 403.
Rect CatalogPanel::groupRect(CatalogGroup group) const {
  int i = int(group);
  int w = m_tabs.right - m_tabs.left;
  return {m_tabs.left + w * i / kGroupCount, m_tabs.top, m_tabs.left + w * (i + 1) / kGroupCount,
          m_tabs.bottom};
}

// Rows scrolled out of view, and indexes outside the shown list, give an empty rectangle. The
// one-pixel inset keeps rows inside the list frame.
Rect CatalogPanel::itemRect(int index) const {
  int row = index - m_first;
  if (index < 0 || index >= int(m_shown.size()) || row < 0 || row >= visibleRows()) return {};
  int top = m_list.top + 1 + row * m_rowHeight;
  return {m_list.left + 1, top, m_list.right - 1, top + m_rowHeight};
}

// While open, every event is consumed, so nothing beneath the panel receives input. When not open,
// it returns false.
bool CatalogPanel::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  int page = visibleRows();
  auto stepGroup = [this](int step) {
    // The second modulo wraps negative steps: group 0 stepped by -1 gives ((-1 % 4) + 4) % 4 = 3.
    setGroup(CatalogGroup(((int(m_group) + step) % kGroupCount + kGroupCount) % kGroupCount));
  };
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Escape: m_state = State::Cancelled; break;
        case Key::Enter: choose(); break;
        case Key::Up: selectIndex(m_selected - 1); break;
        case Key::Down: selectIndex(m_selected + 1); break;
        case Key::PageUp: selectIndex(m_selected - page); break;
        case Key::PageDown: selectIndex(m_selected + page); break;
        case Key::Home: selectIndex(0); break;
        case Key::End: selectIndex(int(m_shown.size()) - 1); break;
        case Key::Left: stepGroup(-1); break;
        case Key::Right: stepGroup(1); break;
        case Key::Tab: stepGroup(e.shift() ? -1 : 1); break;
        case Key::Backspace:
          if (!m_filter.empty()) {
            m_filter.pop_back();
            refilter();
          }
          break;
        default: break;
      }
      return true;
    case InputType::TextInput: {
      // Narrow the list; a text that matches nothing is not taken, so the
      // list never goes empty by a slip of the finger.
      WString wider = m_filter + e.text;
      bool any = std::any_of(m_items.begin(), m_items.end(), [&](const CatalogItem& item) {
        return startsWithIgnoringCase(item.name, wider);
      });
      if (any && wider.size() <= 64) {
        m_filter = wider;
        refilter();
      }
      return true;
    }
    case InputType::Wheel:
      // Scrolls three rows per wheel step without moving the selection. The top row is held so
      // that the last page stays full: with 20 items and 5 rows, m_first stays within 0 to 15.
      m_first = std::clamp(m_first - e.y * 3, 0, std::max(0, int(m_shown.size()) - page));
      return true;
    case InputType::PointerUp: {
      if (m_insertButton.contains(e.x, e.y)) {
        choose();
      } else if (m_closeButton.contains(e.x, e.y)) {
        m_state = State::Cancelled;
      } else if (m_tabs.contains(e.x, e.y)) {
        for (int g = 0; g < kGroupCount; ++g) {
          // The tab rectangles are laid side by side, so one press sets the group of the tab under
          // the pointer.
          if (groupRect(CatalogGroup(g)).contains(e.x, e.y)) setGroup(CatalogGroup(g));
        }
      } else if (m_list.contains(e.x, e.y)) {
        // Subtracts the same one-pixel inset as itemRect, so a press maps to the row drawn there.
        // A press on the selected row chooses it.
        int index = m_first + (e.y - m_list.top - 1) / std::max(m_rowHeight, 1);
        if (index >= 0 && index < int(m_shown.size())) {
          if (index == m_selected) choose();
          else selectIndex(index);
        }
      }
      return true;
    }
    default:
      return true;
  }
}

// Lays out again on each paint, so a changed theme or font size takes effect. The caller's clip is
// restored at the end.
void CatalogPanel::paint(FrameBuffer& fb, const Theme& theme) {
  if (!isOpen()) return;
  layout(theme);
  const Rect& r = bounds();
  int pad = theme.px(6);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.background);
  fb.fillRect(r.left, r.top, r.right - r.left, m_titleHeight, theme.menuHighlight);
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.drawText(theme.bold(), r.left + pad, r.top + theme.px(4), u"Catalog", theme.menuHighlightText);
  if (!m_filter.empty()) {
    WString find = u"Find: " + m_filter;
    fb.drawText(theme.font(), r.right - pad - theme.font().textWidth(find), r.top + theme.px(4),
                find, theme.menuHighlightText);
  }

  for (int g = 0; g < kGroupCount; ++g) {
    Rect t = groupRect(CatalogGroup(g));
    bool current = g == int(m_group);
    fb.fillRect(t.left, t.top, t.right - t.left, t.bottom - t.top, current ? theme.background : theme.bar);
    fb.frameRect(t.left, t.top, t.right - t.left, t.bottom - t.top, theme.frame);
    drawCentredText(fb, current ? theme.bold() : theme.font(), t, kCatalogGroupNames[size_t(g)],
                    theme.text);
  }

  fb.frameRect(m_list.left, m_list.top, m_list.right - m_list.left, m_list.bottom - m_list.top, theme.frame);
  fb.setClip({m_list.left + 1, m_list.top + 1, m_list.right - 1, m_list.bottom - 1});
  // The Variables group gets its own message when it is empty.
  if (m_shown.empty()) {
    fb.drawText(theme.font(), m_list.left + pad, m_list.top + theme.px(3),
                m_group == CatalogGroup::Variables ? u"No variables are defined."
                                                   : u"Nothing to list.",
                theme.dimText);
  }
  // Stops at the first row itemRect reports as hidden, which is the first row below the visible
  // list.
  for (int i = m_first; i < int(m_shown.size()); ++i) {
    Rect row = itemRect(i);
    if (row.empty()) break;
    const CatalogItem& item = m_shown[size_t(i)];
    bool chosen = i == m_selected;
    if (chosen) fb.fillRect(row.left, row.top, row.right - row.left, row.bottom - row.top, theme.menuHighlight);
    int x = row.left + pad;
    int y = row.top + theme.px(2);
    fb.drawText(theme.font(), x, y, item.name, chosen ? theme.menuHighlightText : theme.text);
    // The catalog line is split at the length of the name: the name is drawn in the text colour
    // and the rest of the line is dimmed.
    WString rest = catalogLine(m_group, item).substr(item.name.size());
    fb.drawText(theme.font(), x + theme.font().textWidth(item.name), y, rest,
                chosen ? theme.menuHighlightText : theme.dimText);
  }
  fb.setClip(r);

  // The chosen name in full, wrapped, so long parameter lists stay readable.
  if (m_selected >= 0) {
    TextLayoutOptions o;
    o.left = m_help.left;
    o.right = m_help.right;
    o.top = m_help.top + theme.px(2);
    o.bottom = m_help.bottom - theme.font().height();
    o.wrap = true;
    o.defaultColour = theme.text;
    // Breaking at spaces, commas and opening parentheses lets long parameter lists wrap between
    // parameters.
    o.breakCharacters = u" ,(";
    drawPlacedText(fb, theme.font(),
                   layoutText(theme.font(), catalogLine(m_group, m_shown[size_t(m_selected)]), o));
  }
  drawButton(fb, theme, m_insertButton, u"Insert");
  drawButton(fb, theme, m_closeButton, u"Close");
  fb.setClip(saved);
}

}  // namespace vantrel
