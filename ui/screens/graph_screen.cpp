/*
 * Draws a 2D graph page with a tool bar above its canvas and a line of editable fields below it,
 * and sends keys, pointer and wheel input to the page's view, its value table or an analysis popup
 * menu. Each paint sizes the bar and field line from the theme, draws either the canvas or the
 * table, writes the window back into the page and passes the page's record to the Store callback
 * when it differs from the last one sent. Field editing is a small state machine kept in m_field,
 * m_fieldText, m_fieldRefused and m_fieldFresh. The analysis menu uses the theme remembered by the
 * last paint, so it can only open after one. graphScreenFor picks this screen or a PageScreen by
 * the page's dynamic type.
 */
#include "ui/screens/graph_screen.h"

#include "app/entry.h"
#include "app/expr_result_view.h"
#include "graphing/graph_analysis.h"
#include "app/plot_routing.h"
#include "graphing/plot_command.h"
#include "ui/screens/graph_screen_page.h"

#include <algorithm>

namespace vantrel {

namespace {

// Index i is both the button's slot from the left and, for indices below kStyleButton, the
// GraphTool value that selectTool sets; the last two buttons run actions instead of choosing a
// tool.
constexpr const char16_t* kToolNames[] = {u"Move", u"Zoom", u"Trace", u"Focus", u"Table", u"Style", u"Analysis"};
// Must match the number of names above: paint and the pointer hit test walk this many buttons, and
// the title begins at the slot with this index.
constexpr int kToolCount = 7;
constexpr int kStyleButton = 5;
constexpr int kAnalysisButton = 6;
constexpr int kTableTool = static_cast<int>(GraphTool::Table);

// Commands of the analysis menu.
enum MenuCommand : int {
  kMenuMinima = 1,
  kMenuMaxima,
  kMenuZeros,
  kMenuIntersections,
  kMenuCopy,
  kMenuTrace,
  kMenuTable,
};

}  // namespace

// m_stored starts as the page's current record, so the first paint calls Store only if something
// has already changed.
GraphScreen::GraphScreen(std::unique_ptr<GraphPage2D> page, Store store)
    : m_page(std::move(page)), m_store(std::move(store)), m_stored(m_page->recordValues()) {}

// The canvas takes everything between the tool bar and the field line, using the heights from the
// last layout; layout calls this again whenever those heights change.
void GraphScreen::setBounds(const Rect& bounds) {
  Control::setBounds(bounds);
  m_page->view().setCanvas({bounds.left, bounds.top + m_barHeight, bounds.right, bounds.bottom - m_fieldHeight});
}

// Sizes follow the theme's font: if px(n) gives n, a font 16 high makes a bar of 24 and a field
// line of 20. Each button is at least px(56) wide and is widened so that "Analysis", the longest
// label, fits with px(12) of padding.
void GraphScreen::layout(const Theme& theme) {
  const int barHeight = theme.font().height() + theme.px(8);
  const int fieldHeight = theme.font().height() + theme.px(4);
  const int toolWidth = std::max(theme.px(56), theme.font().textWidth(u"Analysis") + theme.px(12));
  // The canvas is re-placed only on a change, so steady frames do not reset the view's canvas.
  if (barHeight != m_barHeight || fieldHeight != m_fieldHeight || toolWidth != m_toolWidth) {
    m_barHeight = barHeight;
    m_fieldHeight = fieldHeight;
    m_toolWidth = toolWidth;
    setBounds(bounds());
  }
}

// Buttons sit side by side from the left edge, each m_toolWidth wide; index kToolCount gives the
// slot just after the last button, which paint uses as the title's left edge.
Rect GraphScreen::toolRect(int index) const {
  const Rect& b = bounds();
  return {b.left + index * m_toolWidth, b.top, b.left + (index + 1) * m_toolWidth, b.top + m_barHeight};
}

void GraphScreen::paint(FrameBuffer& fb, const Theme& theme) {
  layout(theme);
  const Rect& b = bounds();
  fb.fillRect(b.left, b.top, b.right - b.left, m_barHeight, theme.bar);
  // The current tool's int value doubles as the index of the highlighted button.
  const int tool = static_cast<int>(m_page->view().tool);
  for (int i = 0; i < kToolCount; ++i) {
    const Rect r = toolRect(i);
    if (i == tool) fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.barPressed);
    fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.frame);
    drawCentredText(fb, theme.font(), r, kToolNames[i], theme.text);
  }
  // The page's title at the right of the tool bar.
  const Rect titleRect{toolRect(kToolCount).left, b.top, b.right, b.top + m_barHeight};
  // The title is drawn only when the space right of the buttons is wider than its text; otherwise
  // it is left out instead of being clipped.
  if (titleRect.right - titleRect.left > theme.font().textWidth(m_page->title())) {
    drawCentredText(fb, theme.bold(), titleRect, m_page->title(), theme.text);
  }
  // Kept so that openAnalysisMenu, called from input handling, can lay out the popup with this
  // frame's theme.
  m_theme = &theme;
  // The table tool draws the value table in the canvas area; the view is updated first so the
  // table reads the current items.
  if (tool == kTableTool) {
    m_page->view().update();
    m_table.paint(*m_page, fb, theme.font(), m_page->view().canvas());
  } else {
    m_page->view().paint(fb, &theme.font());
  }
  // The window as moved and zoomed goes back into the entry.
  m_page->storeWindow();
  // Store is called only when the record really changed, so a graph left alone does not write to
  // its entry on every frame.
  std::vector<double> values = m_page->recordValues();
  if (values != m_stored) {
    m_stored = std::move(values);
    if (m_store) m_store(m_page->pageKind(), m_stored);
  }
  // The page's fields, as the settings tab shows them; the one being edited
  // with its typed text and a cursor.
  const int top = b.bottom - m_fieldHeight;
  fb.fillRect(b.left, top, b.right - b.left, m_fieldHeight, theme.background);
  fb.horizontalLine(b.left, b.right - 1, top, theme.frame);
  const std::vector<PageField> fields = shownFields();
  int x = b.left + theme.px(4);
  // While a field is edited the line starts at it, so it is always seen.
  const int first = m_field > 0 ? m_field : 0;
  // Editing starts the line at the edited field, so fields before it are not drawn while it is
  // edited.
  for (size_t i = static_cast<size_t>(first); i < fields.size(); ++i) {
    const bool editing = static_cast<int>(i) == m_field;
    // The edited field shows the typed text with "|" as the cursor instead of the page's value.
    const WString text = editing ? m_fieldText + u"|" : fields[i].text;
    x += fb.drawText(theme.font(), x, top + theme.px(2), fields[i].label, theme.dimText);
    // A refused value keeps the error colour until the next key clears m_fieldRefused.
    const Colour colour = editing ? (m_fieldRefused ? theme.error : theme.text) : theme.dimText;
    if (editing) {
      const int w = theme.font().textWidth(text);
      fb.fillRect(x, top + 1, w + theme.px(2), m_fieldHeight - 1, theme.highlight);
    }
    x += fb.drawText(theme.font(), x, top + theme.px(2), text, colour) + theme.px(10);
    // Drawing stops at the first field that reaches the right edge; the fields after it are not
    // shown.
    if (x >= b.right) break;
  }
  // The menu is painted last so it lies over the canvas and the field line.
  if (m_menu.isOpen()) m_menu.paint(fb, theme);
}

// The bottom line and field editing both use this list, so m_field indexes the table's fields
// while the table is shown and the page's fields otherwise.
std::vector<PageField> GraphScreen::shownFields() const {
  return m_page->view().tool == GraphTool::Table ? m_table.fields() : m_page->fields();
}

bool GraphScreen::setShownField(size_t index, WStringView text) {
  if (m_page->view().tool == GraphTool::Table) return m_table.setField(index, text);
  return m_page->setField(index, text);
}

// Changing the tool ends any field edit, because field indices differ between the table and the
// page; choosing the table fills it again from the page each time.
void GraphScreen::selectTool(int tool) {
  m_field = -1;
  m_page->view().tool = static_cast<GraphTool>(tool);
  if (tool == kTableTool) m_table.open(*m_page);
}

// Flips one kind of marker; when it is switched on outside the table, the first marker of that
// kind is selected so the arrow keys and Copy have a point at once.
void GraphScreen::toggleAnalysis(AnalysisKind kind) {
  GraphAnalysis& analysis = m_page->view().analysis;
  const bool on = !analysis.enabled(kind);
  analysis.setEnabled(kind, on);
  if (on && m_page->view().tool != GraphTool::Table) analysis.selectFirst(m_page->view(), kind);
}

// The selected analysis point's text comes first; only when there is none and Trace has a point is
// the traced point copied, as "[x,y]" with 14 significant digits. Nothing is copied until a
// clipboard is set.
void GraphScreen::copyResult() {
  GraphView& view = m_page->view();
  WString text = view.analysis.copyText();
  if (text.empty() && view.tool == GraphTool::Trace && view.trace.hasPoint()) {
    text = u"[" + significantText(view.trace.x(), 14) + u"," + significantText(view.trace.y(), 14) + u"]";
  }
  if (!text.empty() && m_clipboard) m_clipboard->setText(text);
}

void GraphScreen::openAnalysisMenu() {
  // Without a theme from an earlier paint the popup cannot be sized, so the menu does not open
  // before the first frame.
  if (!m_theme) return;
  const GraphView& view = m_page->view();
  const GraphAnalysis& a = view.analysis;
  // Checked kinds get a check mark and unchecked ones three spaces, so the labels line up.
  auto mark = [](bool on, const char16_t* label) { return WString(on ? u"\u2713 " : u"   ") + label; };
  const bool canCopy = a.hasSelection() || (view.tool == GraphTool::Trace && view.trace.hasPoint());
  // Only function curves are analysed; intersections need two of them.
  size_t functions = 0;
  // Counts the function curves, adding each comparison as 0 or 1.
  for (const auto& item : view.items) functions += item->kind() == PlotKind::Function;
  // Items with an empty label and command 0 are separators. Intersections need two function
  // curves, so with a single curve (functions == 1) that item is disabled while the other three
  // are enabled.
  std::vector<MenuItem> items = {
      {mark(a.minima, u"Minima"), kMenuMinima, functions > 0},
      {mark(a.maxima, u"Maxima"), kMenuMaxima, functions > 0},
      {mark(a.zeros, u"Zeros"), kMenuZeros, functions > 0},
      {mark(a.intersections, u"Intersections"), kMenuIntersections, functions > 1},
      {u"", 0},
      {u"Copy Result", kMenuCopy, canCopy},
      {u"", 0},
      {u"Trace", kMenuTrace},
      {u"Table", kMenuTable},
  };
  const Rect button = toolRect(kAnalysisButton);
  m_menu.open(std::move(items), button.left, bounds().bottom, bounds(), *m_theme);
}

void GraphScreen::runMenuCommand(int command) {
  switch (command) {
    case kMenuMinima: toggleAnalysis(AnalysisKind::Minimum); break;
    case kMenuMaxima: toggleAnalysis(AnalysisKind::Maximum); break;
    case kMenuZeros: toggleAnalysis(AnalysisKind::Zero); break;
    case kMenuIntersections: toggleAnalysis(AnalysisKind::Intersection); break;
    case kMenuCopy: copyResult(); break;
    case kMenuTrace: selectTool(static_cast<int>(GraphTool::Trace)); break;
    case kMenuTable: selectTool(kTableTool); break;
    default: break;
  }
}

// A refused value keeps the field open and draws it in the error colour; an accepted one
// invalidates the items so the curves are computed again for the new settings.
bool GraphScreen::applyField() {
  m_fieldRefused = !setShownField(static_cast<size_t>(m_field), m_fieldText);
  if (m_fieldRefused) return false;
  m_page->view().invalidateItems();
  return true;
}

bool GraphScreen::handleFieldKey(const InputEvent& e) {
  const std::vector<PageField> fields = shownFields();
  // start(index) begins editing field index with its current value; an index past the last field
  // ends editing instead, so Enter on the last field applies it and closes the line. It is only
  // called with m_field + 1, which is at least 1.
  auto start = [&](int index) {
    m_field = index;
    m_fieldText = index >= 0 && static_cast<size_t>(index) < fields.size() ? fields[index].text : WString();
    m_fieldRefused = false;
    m_fieldFresh = true;
    if (static_cast<size_t>(index) >= fields.size()) m_field = -1;
  };
  if (e.type == InputType::TextInput) {
    // The first character typed replaces the shown value.
    if (m_fieldRefused || m_fieldFresh) m_fieldText.clear();
    m_fieldRefused = false;
    m_fieldFresh = false;
    m_fieldText += e.text;
    return true;
  }
  switch (e.key) {
    case Key::Escape: m_field = -1; return true;
    case Key::Backspace:
      if (!m_fieldText.empty()) m_fieldText.pop_back();
      m_fieldRefused = false;
      m_fieldFresh = false;
      return true;
    case Key::Enter:
    case Key::Tab:
      if (applyField()) start(m_field + 1);
      return true;
    // While a field is edited every other key is swallowed, so the arrows do not move the graph
    // under the field.
    default: return true;
  }
}

bool GraphScreen::handleEvent(const InputEvent& e) {
  GraphView& view = m_page->view();
  // The open menu takes every event, and an open field takes keys and text, before the tools see
  // anything.
  if (m_menu.isOpen()) {
    m_menu.handleEvent(e);
    if (m_menu.state() == PopupMenu::State::Chosen) {
      const int command = m_menu.chosen();
      m_menu.close();
      runMenuCommand(command);
    }
    // Reporting the event as used, even when the menu closed without a choice, keeps the Escape
    // that closes the menu from also closing the screen.
    return true;
  }
  if (m_field >= 0 && (e.type == InputType::KeyDown || e.type == InputType::TextInput)) return handleFieldKey(e);
  const bool table = view.tool == GraphTool::Table;
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Enter:
          // Enter starts editing at the first field, showing its current value, which the first
          // typed character replaces.
          m_field = 0;
          m_fieldText = shownFields()[0].text;
          m_fieldRefused = false;
          m_fieldFresh = true;
          return true;
        // Left and Right always go to the view, even while the table is shown; Up and Down go to
        // the table when it is shown.
        case Key::Left: view.arrowKey(ArrowKey::Left); return true;
        case Key::Right: view.arrowKey(ArrowKey::Right); return true;
        case Key::Up:
          if (table) m_table.arrowKey(ArrowKey::Up);
          else view.arrowKey(ArrowKey::Up);
          return true;
        case Key::Down:
          if (table) m_table.arrowKey(ArrowKey::Down);
          else view.arrowKey(ArrowKey::Down);
          return true;
        case Key::PageUp:
        case Key::PageDown:
          // Outside the table the page keys are left unused, so the caller may handle them.
          if (!table) return false;
          // Scrolls by one page of the rows shown last, at least one row.
          m_table.scroll((e.key == Key::PageUp ? -1 : 1) * std::max(1, m_table.lastRowCount()));
          return true;
        // Cycles through tool values 0 to 4 and wraps back to 0, so Tab never reaches the Style
        // and Analysis buttons.
        case Key::Tab: selectTool((static_cast<int>(view.tool) + 1) % 5); return true;
        case Key::Menu:
        case Key::F10: openAnalysisMenu(); return true;
        case Key::Character:
          // Only Ctrl+C is used; other characters, like the default case with Escape, return
          // false, and an unused Escape makes the notebook close this screen.
          if (e.ctrl() && e.character == u'c') {
            copyResult();
            return true;
          }
          return false;
        default: return false;
      }
    case InputType::TextInput:
      // Every character of the text acts in turn; "+" and "-" switch to the Zoom tool just for one
      // arrow step and then put the previous tool back.
      for (WChar c : e.text) {
        if (c == u'+' || c == u'-') {
          const GraphTool tool = view.tool;
          view.tool = GraphTool::Zoom;
          view.arrowKey(c == u'+' ? ArrowKey::Up : ArrowKey::Down);
          view.tool = tool;
        } else if (c == u's' || c == u'S') {
          // Sends the same page command as the Style button.
          m_page->command(4);
        } else if (c == u'n' || c == u'N') {
          toggleAnalysis(AnalysisKind::Minimum);
        } else if (c == u'x' || c == u'X') {
          toggleAnalysis(AnalysisKind::Maximum);
        } else if (c == u'z' || c == u'Z') {
          toggleAnalysis(AnalysisKind::Zero);
        } else if (c == u'i' || c == u'I') {
          toggleAnalysis(AnalysisKind::Intersection);
        }
      }
      return true;
    case InputType::PointerDown:
      m_pointerX = e.x;
      m_pointerY = e.y;
      // A press on a button runs it and never starts a drag: Style sends the page command,
      // Analysis opens the menu, any other button selects its tool.
      for (int i = 0; i < kToolCount; ++i) {
        if (!toolRect(i).contains(e.x, e.y)) continue;
        if (i == kStyleButton) m_page->command(4);
        else if (i == kAnalysisButton) openAnalysisMenu();
        else selectTool(i);
        return true;
      }
      // A drag starts only inside the canvas and never while the table is shown.
      if (view.canvas().contains(e.x, e.y) && !table) {
        m_dragging = true;
        view.stylusDown(e.x, e.y);
      }
      return true;
    case InputType::PointerMove:
      m_pointerX = e.x;
      m_pointerY = e.y;
      // The pointer position is remembered because the wheel event's y carries the wheel amount,
      // so the wheel zooms about the last known pointer position.
      if (m_dragging) view.stylusDrag(e.x, e.y);
      return true;
    case InputType::PointerUp:
      // The release point is dragged to before the stylus is lifted, so the view ends exactly
      // where the pointer was released.
      if (m_dragging) {
        view.stylusDrag(e.x, e.y);
        view.stylusUp(e.x, e.y);
      }
      m_dragging = false;
      return true;
    case InputType::Wheel:
      // The amount is negated for the table, so turning the wheel up scrolls back through the
      // rows.
      if (table) m_table.scroll(-e.y);
      else view.wheel(m_pointerX, m_pointerY, e.y);
      return true;
    default:
      return false;
  }
}

// Builds the entry's page and hands it to the overload below.
std::unique_ptr<ModalView> graphScreenFor(Entry& entry, Notebook* notebook, bool plotKey, GraphScreen::Store store) {
  return graphScreenFor(entryGraphPage(entry, notebook, plotKey), std::move(store));
}

// Returns null for a null page. A 2D page moves into a GraphScreen: ownership is released only
// after the cast succeeded and is taken again by the new unique_ptr, so the page is not freed
// twice.
std::unique_ptr<ModalView> graphScreenFor(std::unique_ptr<GraphPage> page, GraphScreen::Store store) {
  if (!page) return nullptr;
  if (auto* page2D = dynamic_cast<GraphPage2D*>(page.get())) {
    page.release();
    return std::make_unique<GraphScreen>(std::unique_ptr<GraphPage2D>(page2D), std::move(store));
  }
  return std::make_unique<PageScreen>(std::move(page), std::move(store));
}

}  // namespace vantrel
