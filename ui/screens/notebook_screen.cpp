// NotebookScreen: input handling, soft keys, menus and commands.
#include "ui/screens/notebook_screen.h"

#include "ui/screens/control_strip.h"

#include "ui/screens/screenshot.h"

#include "ui/screens/graph_screen.h"
#include "ui/screens/graph_screen_page.h"
#include "graphing/graph_page3d.h"

#include "app/code_file_writer.h"
#include "app/page_kind_choice.h"
#include "app/plot_routing.h"
#include "graphing/plot_command_pages.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_draw.h"
#include "ui/platform/png_writer.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace vantrel {
namespace {

// The lengths must match first, then each pair is compared through towlower; "plot" matches
// "Plot", while "Plot" and "Plots" do not match.
bool sameIgnoringCase(WStringView a, WStringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
  }
  return true;
}

// Letters, digits and "_" continue a name.
bool isNameChar(WChar c) {
  return c == u'_' || (c >= u'0' && c <= u'9') || std::iswalpha(wint_t(c));
}

// True when "pi" ends at `end` in `row` as a word of its own: no name goes
// on before it (digits alone may: 2pi is 2π, x2pi is a name) nor after it.
bool isPiWord(const WString& row, size_t end) {
  // For "2pi" with end 3, the loop walks back over the digit to index 0, which counts as a word;
  // for "x2pi" it stops at index 1 and 'x' continues a name, so it is not one; "api" fails the
  // same way, and "pix" fails on the character after.
  if (end < 2 || row[end - 2] != u'p' || row[end - 1] != u'i') return false;
  if (end < row.size() && isNameChar(row[end])) return false;
  size_t i = end - 2;
  while (i > 0 && ((row[i - 1] >= u'0' && row[i - 1] <= u'9') || row[i - 1] == u'.')) --i;
  return i == 0 || !isNameChar(row[i - 1]);
}

}  // namespace

// The keypad starts hidden and the soft keys take their labels from kSoftKeys; layout runs once
// the theme has its fonts and scale.
NotebookScreen::NotebookScreen(Application& app, Window& window, const FontSet& fonts, double scale)
    : m_app(app), m_window(window) {
  m_theme.fonts = fonts;
  m_theme.scale = scale;
  m_editor.setClipboard(&window.clipboard());
  m_keypad.setVisible(false);
  std::vector<WString> labels;
  for (const char16_t* key : kSoftKeys) labels.emplace_back(key);
  m_softKeys.setLabels(std::move(labels));
  layout();
}

void NotebookScreen::setFonts(const FontSet& fonts, double scale) {
  m_theme.fonts = fonts;
  m_theme.scale = scale;
  layout();
}

// Reloads the editor only when the selected entry differs from the one it holds; callers set
// m_editorEntry to nullptr first to force a reload after the entries may have changed.
void NotebookScreen::syncEditor(bool cursorAtStart) {
  Entry* e = m_app.entries().selectedEntry();
  if (e == m_editorEntry) return;
  m_editorEntry = e;
  std::vector<WString> rows;
  if (e) {
    // A script is edited with its name and parameters as the first line.
    if (e->type == EntryType::Script) rows.push_back(scriptHeader(*e));
    for (const EntryRow& row : e->rows) rows.push_back(row.text);
  }
  m_editor.setRows(std::move(rows));
  if (cursorAtStart) m_editor.setCursor({0, 0});
}

// Writes the editor back only after a change. For a script the first line becomes the header and
// the rest the text; with no newline the text is empty.
void NotebookScreen::commitEditor() {
  if (!m_editor.changed()) return;
  m_editor.clearChanged();
  Entry* e = m_app.entries().selectedEntry();
  if (e == nullptr) return;
  if (e->type == EntryType::Script) {
    WString text = m_editor.text();
    size_t end = text.find(u'\n');
    setScriptHeader(*e, WStringView(text).substr(0, end));
    e->setText(end == WString::npos ? WStringView() : WStringView(text).substr(end + 1));
    // An edited script runs as it now reads: it is compiled again on "Solve"
    // or at its next call.
    e->code.clear();
    e->machine.reset();
  } else {
    e->setText(m_editor.text());
  }
  m_editorEntry = e;
}

// An index out of range is ignored; the π undo is dropped because the cursor leaves its place, and
// the editor is forced to reload the new entry.
void NotebookScreen::selectEntry(int index, bool cursorAtStart) {
  EntryList& list = m_app.entries();
  if (index < 0 || index >= list.count()) return;
  list.select(index);
  m_piAt.reset();
  m_editorEntry = nullptr;
  syncEditor(cursorAtStart);
  m_followCursor = true;
}

// With a visible page of 400, an entry at 1000 and 200 high fits whole, so it spans 1000 to 1200;
// from m_scroll 500 its bottom passes 900, so m_scroll becomes 800. The scroll bar then clamps the
// offset and m_scroll takes the clamped value.
void NotebookScreen::ensureCursorVisible() {
  int index = m_app.entries().selected();
  if (index < 0 || index >= int(m_boxes.size())) return;
  Rect area = entryArea();
  int page = area.bottom - area.top;
  const EntryBox& box = m_boxes[size_t(index)];
  int line = m_theme.font().height();
  int cursorTop = box.top + m_theme.px(4) + m_editor.cursor().row * line;
  // Show the whole entry when it fits, otherwise at least the cursor's row.
  int top = box.height <= page ? box.top : cursorTop;
  int bottom = box.height <= page ? box.top + box.height : cursorTop + line;
  if (top < m_scroll) m_scroll = top;
  if (bottom > m_scroll + page) m_scroll = bottom - page;
  m_scrollBar.setRange(m_contentHeight, page, m_scroll);
  m_scroll = m_scrollBar.offset();
}

// Tutorial progress is checked after every event, whichever path handled it.
bool NotebookScreen::handle(const InputEvent& e) {
  bool goOn = handleInput(e);
  updateTutorial();
  return goOn;
}

// Window events come first, then the screenshot key, then the open overlays in a fixed order:
// message box, tutorial list, options, catalog, file dialog, menu, top view. The first one open
// takes the event and nothing after it sees it. Returning false ends the program's event loop.
bool NotebookScreen::handleInput(const InputEvent& e) {
  switch (e.type) {
    case InputType::CloseRequest:
      m_quit = true;
      return false;
    case InputType::RaiseRequest:
      m_window.raise();
      return true;
    case InputType::Resized:
    case InputType::Exposed:
      layout();
      return true;
    default:
      break;
  }
  syncEditor();
  // Keys and clicks may change the notebook: its recovery copy is due.
  if (e.type == InputType::KeyDown || e.type == InputType::TextInput || e.type == InputType::PointerUp)
    m_app.noteChange();
  // A screenshot shows whatever is open, so the key works over menus and dialogs.
  if (e.type == InputType::KeyDown && e.key == Key::PrintScreen) {
    captureScreenshot();
    return !m_quit;
  }
  if (m_messageBox.isOpen()) {
    m_messageBox.handleEvent(e);
    return !m_quit;
  }
  if (m_tutorialList.isOpen()) {
    m_tutorialList.handleEvent(e);
    if (!m_tutorialList.isOpen()) finishTutorialList();
    showMessages();
    return !m_quit;
  }
  if (m_options.isOpen()) {
    m_options.handleEvent(e);
    if (!m_options.isOpen()) finishOptions();
    return !m_quit;
  }
  if (m_catalog.isOpen()) {
    m_catalog.handleEvent(e);
    if (!m_catalog.isOpen()) finishCatalog();
    return !m_quit;
  }
  if (m_fileDialog.isOpen()) {
    m_fileDialog.handleEvent(e);
    if (!m_fileDialog.isOpen()) finishFileDialog();
    showMessages();
    return !m_quit;
  }
  if (m_menu.isOpen()) {
    m_menu.handleEvent(e);
    if (!m_menu.isOpen()) handleMenuChoice();
    showMessages();
    return !m_quit;
  }
  // While a view is on the stack the entry list itself gets no input.
  if (!m_views.empty()) {
    handleTopView(e);
    showMessages();
    return !m_quit;
  }

  if (handleTutorialInput(e)) {
    showMessages();
    return !m_quit;
  }
  // The undo of a π replacement is offered for the very next key only.
  std::optional<TextPosition> piAt = m_piAt;
  // The saved copy is still passed on, so this one key may still undo the replacement.
  if (e.type == InputType::KeyDown || e.type == InputType::TextInput) m_piAt.reset();
  switch (e.type) {
    case InputType::PointerDown:
    case InputType::PointerUp:
    case InputType::PointerMove:
      handlePointer(e);
      break;
    case InputType::Wheel: {
      // Each wheel notch scrolls three lines, a positive y scrolling up; following the cursor
      // stops so the next layout does not pull the view back.
      m_scroll -= e.y * 3 * m_theme.font().height();
      layoutEntries();
      m_followCursor = false;
      break;
    }
    case InputType::TextInput:
      typeText(e, piAt);
      commitEditor();
      m_followCursor = true;
      break;
    case InputType::KeyDown:
      m_followCursor = true;
      if (handleShortcut(e)) break;
      switch (e.key) {
        case Key::Enter:
          // Shift+Enter adds a line, Ctrl+Enter plots and a plain Enter solves.
          if (e.shift()) {
            newLine();
            commitEditor();
          } else {
            pressSoftKey(e.ctrl() ? u"Plot" : u"Solve");
          }
          break;
        case Key::F10:
        case Key::Menu:
          // The Menu key or Shift+F10 opens the entry menu; a plain F10 opens the main menu.
          if (e.key == Key::Menu || e.shift()) openEntryMenu();
          else openMainMenu();
          break;
        case Key::PageUp:
        case Key::PageDown: {
          Rect area = entryArea();
          // A page moves nine tenths of the visible height: with an area 500 high that is 450
          // pixels.
          m_scroll += (e.key == Key::PageUp ? -1 : 1) * (area.bottom - area.top) * 9 / 10;
          layoutEntries();
          m_followCursor = false;
          break;
        }
        case Key::Up:
        case Key::Down:
          // Up and Down move inside the editor first; only a key the editor does not use moves to
          // the neighbouring entry, with the cursor at its start when going down.
          if (!m_editor.handleEvent(e)) {
            int index = m_app.entries().selected() + (e.key == Key::Up ? -1 : 1);
            if (index >= 0 && index < m_app.entries().count()) {
              selectEntry(index, e.key == Key::Down);
            }
          }
          break;
        case Key::Backspace:
          // A Backspace right after a π replacement turns it back into "pi" instead of deleting.
          if (!undoPi(piAt)) m_editor.handleEvent(e);
          commitEditor();
          break;
        default:
          m_editor.handleEvent(e);
          commitEditor();
          break;
      }
      break;
    default:
      break;
  }
  showMessages();
  return !m_quit;
}

void NotebookScreen::newLine() {
  // At the end of a script's name line with no script written yet, "Line"
  // goes to the script's first (empty) row instead of adding another.
  const Entry* e = m_app.entries().selectedEntry();
  const std::vector<WString>& rows = m_editor.rows();
  TextPosition c = m_editor.cursor();
  if (e && e->type == EntryType::Script && c.row == 0 && !m_editor.hasSelection() &&
      c.column == int(rows.front().size()) && rows.size() == 2 && rows[1].empty()) {
    m_editor.setCursor({1, 0});
    return;
  }
  m_editor.newLine();
}

// After text ending in "i" is typed, a "pi" word ending at the cursor is selected and replaced by
// π, and the position after π is kept for undo; typing "2pi" gives "2π".
void NotebookScreen::typeText(const InputEvent& e, std::optional<TextPosition> piAt) {
  // A letter or digit right after the replacement: "pi" began a longer name.
  if (!e.text.empty() && isNameChar(e.text.front())) undoPi(piAt);
  m_editor.handleEvent(e);
  if (e.text.empty() || e.text.back() != u'i' || m_editor.hasSelection()) return;
  TextPosition c = m_editor.cursor();
  if (!isPiWord(m_editor.rows()[size_t(c.row)], size_t(c.column))) return;
  // Selects the two letters by placing the cursor before them and then extending to the old
  // cursor.
  m_editor.setCursor({c.row, c.column - 2});
  m_editor.setCursor(c, true);
  m_editor.insert(WString(1, CharCode::Pi));
  m_piAt = m_editor.cursor();
}

// Undoes only when the cursor still stands exactly where π was inserted, nothing is selected and
// the character before the cursor is still π; the position is then forgotten, so the undo works
// once.
bool NotebookScreen::undoPi(std::optional<TextPosition> piAt) {
  if (!piAt || m_editor.hasSelection() || !(m_editor.cursor() == *piAt) || piAt->column < 1) return false;
  const WString& row = m_editor.rows()[size_t(piAt->row)];
  if (size_t(piAt->column) > row.size() || row[size_t(piAt->column) - 1] != CharCode::Pi) return false;
  m_editor.setCursor({piAt->row, piAt->column - 1});
  m_editor.setCursor(*piAt, true);
  m_editor.insert(u"pi");
  m_piAt.reset();
  return true;
}

// The pending edit is committed before the entry is evaluated with the new page kind; the graph
// opens only if the evaluation ran.
void NotebookScreen::choosePageKind(int kind) {
  commitEditor();
  Entry* entry = m_app.entries().selectedEntry();
  if (entry == nullptr) return;
  m_window.escapePressed();  // forget a press made before this evaluation began
  const bool evaluated = m_app.choosePageKind(kind);
  // Set only when the evaluation ran and ended cancelled.
  m_swallowEscape = evaluated && entry->result.status == EntryStatus::Cancelled;
  m_editorEntry = nullptr;
  syncEditor();
  // Typing goes on in the first line (between the quotes of a new include).
  const WString& first = m_editor.rows().front();
  const bool include = entry->type == EntryType::Include && first == u"include(\"\")";
  // For a new include the cursor lands between the quotes: "include(\"\")" is 11 characters, so
  // the column is 9.
  m_editor.setCursor({0, include ? int(first.size()) - 2 : int(first.size())});
  if (!evaluated) return;
  m_plotEntryId = entry->id;
  m_lastTick = m_window.ticks();
  pushView(graphViewFor(*entry, true, true));
}

std::unique_ptr<ModalView> NotebookScreen::graphViewFor(Entry& entry, bool plot, bool ownKind) {
  std::unique_ptr<ModalView> graph = pageViewFor(entry, plot, ownKind);
  // Only an entry whose drawing has controls gets the strip; the strip's callback keeps the
  // entry's id, not a pointer, because the entry list may change while the view is shown.
  if (!graph || !entry.drawing || entry.drawing->controls.empty()) return graph;
  // An entry with parameter controls shows their strip under its graph.
  return std::make_unique<ControlStripView>(
      std::move(graph), entry.drawing,
      [this, id = entry.id](WString& message) { return reevaluateGraph(id, message); });
}

// Finds the entry by id, evaluates it again and builds its page as for Plot. Without a page the
// message is "Plot: Unable to plot" for a successful result, or the error prefixed with its
// function name, as in "f: " before the message. An id no longer in the list gives null and leaves
// the message as it was.
std::unique_ptr<ModalView> NotebookScreen::reevaluateGraph(int entryId, WString& message) {
  EntryList& list = m_app.entries();
  for (int i = 0; i < list.count(); ++i) {
    Entry& entry = list.at(i);
    if (entry.id != entryId) continue;
    m_app.evaluate(i, false);
    std::unique_ptr<ModalView> view = pageViewFor(entry, true);
    if (!view) {
      const EntryResult& r = entry.result;
      message = r.status == EntryStatus::Ok ? WString(u"Plot: Unable to plot") : r.message;
      if (r.status != EntryStatus::Ok && !r.functionName.empty()) message = r.functionName + u": " + message;
    }
    return view;
  }
  return nullptr;
}

std::unique_ptr<ModalView> NotebookScreen::pageViewFor(Entry& entry, bool plot, bool ownKind) {
  // The page's settings are kept in the entry (found by id: the view may
  // outlive the pointer).
  std::unique_ptr<GraphPage> page =
      ownKind ? entryPageOfKind(entry, &m_app.notebook()) : entryGraphPage(entry, &m_app.notebook(), plot);
  // Every entry that still has this id gets the page kind and settings; when the entry has been
  // deleted the settings are dropped.
  auto graph = graphScreenFor(std::move(page), [this, id = entry.id](int kind, const std::vector<double>& settings) {
    EntryList& list = m_app.entries();
    for (int i = 0; i < list.count(); ++i) {
      if (list.at(i).id != id) continue;
      list.at(i).type = kind;
      list.at(i).graphSettings = settings;
    }
  });
  // 2D screens follow the radians setting and copy to the window's clipboard.
  if (auto* screen = dynamic_cast<GraphScreen*>(graph.get())) {
    screen->page().view().alwaysRadians = alwaysGraphInRadians(m_app.settings());
    screen->setClipboard(&m_window.clipboard());
  }
  // A 3D page shows its tool bar here and follows the graph options.
  if (auto* screen = dynamic_cast<PageScreen*>(graph.get())) {
    if (auto* page = dynamic_cast<GraphPage3D*>(&screen->page())) {
      page->showControls = true;
      page->applyOptions(m_app.settings().axis3d, m_app.settings().smoothShading,
                         alwaysGraphInRadians(m_app.settings()));
    }
  }
  return graph;
}

// 0 when no animated entry's graph is on top, so tick does nothing.
int NotebookScreen::timerPeriod() const {
  const Entry* entry = animatedEntry();
  return entry ? entry->drawing->timerPeriod() : 0;
}

const Entry* NotebookScreen::animatedEntry() const {
  // Animation runs only while one of the graph views is the top view, so any other view pushed
  // above the graph pauses it.
  if (m_views.empty() || m_plotEntryId < 0) return nullptr;
  // Only while the entry's own graph is the view on top.
  const ModalView* top = m_views.back().get();
  if (!dynamic_cast<const GraphScreen*>(top) && !dynamic_cast<const PageScreen*>(top) &&
      !dynamic_cast<const ControlStripView*>(top))
    return nullptr;
  const EntryList& list = m_app.entries();
  for (int i = 0; i < list.count(); ++i) {
    const Entry& e = list.at(i);
    if (e.id == m_plotEntryId) return e.drawing && e.drawing->animated() ? &e : nullptr;
  }
  return nullptr;
}

bool NotebookScreen::tick(uint64_t nowMs) {
  const int period = timerPeriod();
  // With a period of 50 and the last tick at 1000, a call at 1040 waits and a call at 1060 steps
  // and sets the last tick to 1060.
  if (period <= 0 || nowMs - m_lastTick < uint64_t(period)) return false;
  m_lastTick = nowMs;
  return stepAnimation();
}

// Returns true when the picture changed: the strip got the new result, or the top view was
// replaced. Without a strip a failed evaluation keeps the old view and returns false.
bool NotebookScreen::stepAnimation() {
  if (!animatedEntry()) return false;
  EntryList& list = m_app.entries();
  for (int i = 0; i < list.count(); ++i) {
    Entry& e = list.at(i);
    if (e.id != m_plotEntryId) continue;
    // One step of every animation, then the entry is evaluated again with
    // the new values and its graph replaces the one shown.
    e.drawing->advance();
    WString message;
    std::unique_ptr<ModalView> view = reevaluateGraph(e.id, message);
    // The strip stays (a drag on it goes on); the graph under it is new.
    if (auto* strip = dynamic_cast<ControlStripView*>(m_views.back().get())) {
      strip->showResult(std::move(view), std::move(message));
      return true;
    }
    if (!view) return false;
    // The new view gets the full-screen bounds itself, since it replaces the top instead of going
    // through pushView.
    view->setBounds({0, 0, m_fb.width(), m_fb.height()});
    m_views.back() = std::move(view);
    return true;
  }
  return false;
}

void NotebookScreen::pushView(std::unique_ptr<ModalView> view) {
  // A null view is ignored, so callers may pass the result of a plot that made no page.
  if (!view) return;
  view->setBounds({0, 0, m_fb.width(), m_fb.height()});
  m_views.push_back(std::move(view));
}

void NotebookScreen::popView() {
  if (m_views.empty()) return;
  m_views.pop_back();
  // The entries may have changed under the view (a plot evaluated them).
  m_editorEntry = nullptr;
  syncEditor();
  layoutEntries();
}

void NotebookScreen::handleTopView(const InputEvent& e) {
  ModalView* view = m_views.back().get();
  bool used = view->handleEvent(e);
  if (view != topView()) return;  // the view replaced itself through the screen
  // An Escape the view did not use closes it; GraphScreen, for one, returns false for Escape.
  bool escape = e.type == InputType::KeyDown && e.key == Key::Escape;
  if (view->closeRequested() || (escape && !used)) popView();
}

bool NotebookScreen::handleShortcut(const InputEvent& e) {
  // Only Ctrl shortcuts without Alt are taken; Ctrl+C without Shift returns false and falls
  // through to the editor, while Ctrl+Shift+C copies the entry's result.
  if (e.key != Key::Character || !e.ctrl() || e.alt()) return false;
  switch (e.character) {
    case u'z': runCommand(Command::Undo); return true;
    case u'y': runCommand(Command::Redo); return true;
    case u'n': runCommand(Command::New); return true;
    case u'o': runCommand(Command::Open); return true;
    case u's': runCommand(e.shift() ? Command::SaveAs : Command::Save); return true;
    case u'q': runCommand(Command::Exit); return true;
    case u'k': runCommand(Command::ShowKeypad); return true;
    case u'l': runCommand(Command::OpenCatalog); return true;
    case u'c':
      if (!e.shift()) return false;
      runCommand(Command::CopyResult);
      return true;
    default: return false;
  }
}

// The keypad, then the scroll bar, then the soft keys, then the entries get the pointer, each
// stopping the others once it uses it.
void NotebookScreen::handlePointer(const InputEvent& e) {
  if (m_keypad.handleEvent(e)) {
    applyKeypadKey();
    return;
  }
  if (m_scrollBar.handleEvent(e)) {
    m_scroll = m_scrollBar.offset();
    m_followCursor = false;
    return;
  }
  // A pointer-down that carries Key::Menu skips the soft keys and goes to the entries, where it
  // opens the entry menu.
  if (e.type == InputType::PointerDown && e.key != Key::Menu) {
    int key = m_softKeys.keyAt(e.x, e.y);
    m_softKeys.setPressed(key);
    // A press on a soft key only shows it pressed; the action runs on release.
    if (key >= 0) return;
  }
  if (e.type == InputType::PointerUp) {
    int key = m_softKeys.keyAt(e.x, e.y);
    // The soft key under the release point runs, and the pressed look is cleared either way.
    bool wasPressed = key >= 0;
    m_softKeys.setPressed(-1);
    if (wasPressed) {
      pressSoftKey(m_softKeys.labels()[size_t(key)]);
      return;
    }
  }
  Rect area = entryArea();
  if (!area.contains(e.x, e.y)) return;
  if (e.type == InputType::PointerDown) m_piAt.reset();  // the cursor moves away
  // Converts the pointer to content coordinates, where the entry boxes are laid out.
  int y = e.y + m_scroll;
  for (int i = 0; i < int(m_boxes.size()); ++i) {
    const EntryBox& box = m_boxes[size_t(i)];
    if (y < box.top || y >= box.top + box.height) continue;
    if (e.type == InputType::PointerDown) {
      if (i != m_app.entries().selected()) selectEntry(i, false);
      layoutEntries();
      if (e.key == Key::Menu) {
        openEntryMenu();
        return;
      }
      Rect b = m_editor.bounds();
      const int left = area.left + m_theme.px(8) + labelWidth(m_app.entries().at(i));  // the margin, the labels
      // The editor is moved over the hit entry's input rows before pointAt, so the click maps onto
      // that entry's text; Shift extends the selection.
      m_editor.setBounds({left, box.top - m_scroll + m_theme.px(4), b.right,
                          box.top - m_scroll + m_theme.px(4) + box.inputHeight});
      m_editor.pointAt(e.x, e.y, m_theme, e.shift());
    } else if (e.type == InputType::PointerMove && i == m_app.entries().selected()) {
      m_editor.pointAt(e.x, e.y, m_theme, true);
    }
    return;
  }
}

void NotebookScreen::pressSoftKey(WStringView label) {
  syncEditor();
  Entry* entry = m_app.entries().selectedEntry();
  m_followCursor = true;
  if (sameIgnoringCase(label, u"Solve") || sameIgnoringCase(label, u"Plot")) {
    bool plot = sameIgnoringCase(label, u"Plot");
    // For an empty expression the key inserts "Solve()" or "Plot()" and puts the cursor between
    // the brackets, e.g. column 6 after "Plot()" becomes 5, without evaluating.
    if (entry && entry->type == EntryType::Expression && entry->isEmpty()) {
      m_editor.insert(plot ? u"Plot()" : u"Solve()");
      m_editor.setCursor({m_editor.cursor().row, m_editor.cursor().column - 1});
      commitEditor();
      return;
    }
    commitEditor();
    m_window.escapePressed();  // forget a press made before this evaluation began
    if (plot) m_app.plotSelected();
    else m_app.solveSelected();
    // An evaluation cancelled with Escape leaves that key queued.
    m_swallowEscape = entry && entry->result.status == EntryStatus::Cancelled;
    m_editorEntry = nullptr;
    syncEditor(true);
    // A plot command, or any result with "Plot", opens its graph page; the
    // page's settings are kept in the entry (found by id: the view may
    // outlive the pointer).
    if (entry) {
      m_plotEntryId = entry->id;
      m_lastTick = m_window.ticks();
      // A graph view is pushed after every Solve or Plot; when the entry yields no page, pushView
      // ignores the null and only the result is shown.
      pushView(graphViewFor(*entry, plot));
    }
  } else if (sameIgnoringCase(label, u"Entry")) {
    openEntryMenu();
  } else if (sameIgnoringCase(label, u"Clear")) {
    m_editor.clear();
    commitEditor();
  } else if (sameIgnoringCase(label, u"Delete")) {
    m_editor.deleteForward();
    commitEditor();
  } else if (sameIgnoringCase(label, u"Back")) {
    // The π position is taken out with exchange, so the offer to undo is used up by this key
    // whether or not it applies.
    if (!undoPi(std::exchange(m_piAt, std::nullopt))) m_editor.backspace();
    commitEditor();
  } else if (sameIgnoringCase(label, u"Line")) {
    newLine();
    commitEditor();
  } else if (sameIgnoringCase(label, u"Menu")) {
    openMainMenu();
  }
}

void NotebookScreen::openMainMenu() {
  // Cut and Copy are enabled only with a selection; the menu opens from the right edge of the last
  // soft key, in the area above the soft keys.
  m_entryMenuShown = false;
  std::vector<MenuItem> items = {
      {u"New", Command::New},
      {u"Open...", Command::Open},
      {u"Save", Command::Save},
      {u"Save As...", Command::SaveAs},
      {u"Compile...", Command::Compile},
      {u"", 0},
      {u"Cut", Command::Cut, m_editor.hasSelection()},
      {u"Copy", Command::Copy, m_editor.hasSelection()},
      {u"Paste", Command::Paste},
      {u"Clear", Command::Clear},
      {m_keypad.visible() ? u"Hide Keypad" : u"Keypad", Command::ShowKeypad},
      {u"Catalog...", Command::OpenCatalog},
      {u"", 0},
      {u"Options...", Command::Options},
      {u"Capture Screenshot", Command::CaptureScreenshot},
      {u"Select Tutorials...", Command::SelectTutorials},
      {u"Visit Website", Command::VisitWebsite},
      {u"Online Manual", Command::OnlineManual},
      {toWString(std::string("About ") + kProgramName + "..."), Command::About},
      {u"", 0},
      {u"Exit", Command::Exit},
  };
  Rect key = m_softKeys.keyRect(int(std::size(kSoftKeys)) - 1);
  Rect area{0, 0, m_fb.width(), m_softKeys.bounds().top};
  m_menu.open(std::move(items), key.right, area.bottom, area, m_theme);
}

void NotebookScreen::openEntryMenu() {
  m_entryMenuShown = true;
  EntryList& list = m_app.entries();
  Entry* e = list.selectedEntry();
  // Cut and Copy Entry are enabled only when more than one entry exists.
  bool many = list.count() > 1;
  std::vector<MenuItem> items = {
      {u"Plot", Command::PlotEntry, e != nullptr},
      {u"Copy Result", Command::CopyResult, e && e->evaluated},
      {u"Copy Result as LaTeX", Command::CopyResultLatex, e && e->evaluated && e->view && !e->view->latex().empty()},
      {u"", 0},
      {u"Undo", Command::Undo, list.canUndo()},
      {u"Redo", Command::Redo, list.canRedo()},
      {u"", 0},
      {u"Insert Entry", Command::InsertEntry},
      {u"Insert Script Entry", Command::InsertScriptEntry},
      {u"Insert Text Entry", Command::InsertTextEntry},
      {u"Delete Entry", Command::DeleteEntry},
      {u"Cut Entry", Command::CutEntry, many},
      {u"Copy Entry", Command::CopyEntry, many},
      {u"Paste Entry", Command::PasteEntry, m_app.hasKeptEntry()},
      {u"Order Entries", Command::OrderEntries},
      {u"", 0},
  };
  // The page kinds the entry can show, a submenu per group.
  auto hasPage = [](int kind) { return !isGraphKind(kind) || hasGraphPage(kind); };
  for (const PageKindMenuGroup& group : pageKindMenu()) {
    MenuItem item{group.name, 0, e != nullptr, {}};
    for (const PageKindMenuItem& kind : group.kinds)
      item.submenu.push_back({kind.label, Command::ChoosePageKind + kind.kind, hasPage(kind.kind)});
    items.push_back(std::move(item));
  }
  Rect key = m_softKeys.keyRect(2);
  Rect area{0, 0, m_fb.width(), m_softKeys.bounds().top};
  m_menu.open(std::move(items), key.left, area.bottom, area, m_theme);
}

void NotebookScreen::handleMenuChoice() {
  // A menu closed without a choice does nothing.
  if (m_menu.state() != PopupMenu::State::Chosen) return;
  int command = m_menu.chosen();
  m_menu.close();
  runCommand(command);
}

void NotebookScreen::showMessages() {
  // While a box is open, messages stay queued in the application until it closes.
  if (m_messageBox.isOpen()) return;
  for (const UserMessage& m : m_app.takeMessages()) {
    // One box at a time; later messages of the same step are joined.
    WString text = fromUtf8(m.text);
    // The first message opens the box; each later one reopens it with its text appended to the
    // box's text, so one box shows them all under the last title.
    if (m_messageBox.isOpen()) text = m_messageBox.text() + u"\n" + text;
    m_messageBox.open(fromUtf8(m.title), text, {0, 0, m_fb.width(), m_fb.height()}, m_theme);
  }
}

void NotebookScreen::showFileDialog(FileTask task) {
  m_fileTask = task;
  // Compile writes ".vtc" files into the program folder; Open and Save As use ".vt" files in the
  // dialog folder, which is created first.
  const char* extension = task == FileTask::Compile ? ".vtc" : ".vt";
  const char16_t* title = task == FileTask::Open     ? u"Open"
                          : task == FileTask::SaveAs ? u"Save As"
                                                     : u"Compile";
  WString name;
  // Save As offers the current file name when the notebook already has one.
  if (task == FileTask::SaveAs && !m_app.needsName()) name = pathToText(m_app.notebook().path().filename());
  FilePath folder = m_app.dialogFolder();
  if (task == FileTask::Compile) folder = m_app.programFolder();
  if (task != FileTask::Compile) createFolder(folder);
  m_fileDialog.open(title, folder, extension, task != FileTask::Open, name,
                    {0, 0, m_fb.width(), m_fb.height()}, m_theme);
}

void NotebookScreen::finishFileDialog() {
  FileTask task = m_fileTask;
  // The task is cleared before acting, so a dialog started while acting is not confused with this
  // one; a cancelled dialog is only reset.
  m_fileTask = FileTask::None;
  if (m_fileDialog.state() != FileDialog::State::Chosen) {
    m_fileDialog.reset();
    return;
  }
  FilePath path = m_fileDialog.chosen();
  m_fileDialog.reset();
  switch (task) {
    case FileTask::Open:
      m_app.openNotebook(path);
      break;
    case FileTask::SaveAs:
      m_app.saveAs(path);
      break;
    case FileTask::Compile: {
      std::string why;
      // A failed compile shows the reason writeCodeFile gave.
      if (!writeCodeFile(path, m_app.notebook(), &why)) m_messageBox.open(u"Compile", fromUtf8(why), {0, 0, m_fb.width(), m_fb.height()}, m_theme);
      break;
    }
    case FileTask::None:
      break;
  }
  // Opening or saving may replace the entries, so the editor is reloaded.
  m_editorEntry = nullptr;
  syncEditor();
}

void NotebookScreen::finishOptions() {
  bool accepted = m_options.state() == OptionsDialog::State::Accepted;
  m_options.reset();
  if (!accepted) return;
  m_app.applySettings(m_options.settings());
  m_app.setDebugMode(m_options.debugMode());
  int size = m_options.fontSize();
  // A new font size is stored and reported to the callback before layout runs with it.
  if (size != m_app.fontSize()) {
    m_app.setFontSize(size);
    if (m_fontSizeChanged) m_fontSizeChanged(size);
  }
  layout();
}

void NotebookScreen::openCatalog() {
  CatalogOptions options;
  options.includeHidden = m_app.debugMode();  // "Debug Mode" also lists the hidden built-ins
  m_catalog.open(&m_app.notebook(), m_catalogSource, options, m_catalog.group(),
                 {0, 0, m_fb.width(), m_softKeys.bounds().top}, m_theme);
}

void NotebookScreen::finishCatalog() {
  bool chosen = m_catalog.state() == CatalogPanel::State::Chosen;
  m_catalog.reset();
  if (!chosen) return;
  // Only a chosen item inserts text; a closed catalog does nothing.
  m_editor.insert(m_catalog.insertText());
  commitEditor();
  m_followCursor = true;
}

void NotebookScreen::applyKeypadKey() {
  std::optional<KeypadKey> key = m_keypad.takePressed();
  if (!key) return;
  switch (key->action) {
    case KeyAction::Type: m_editor.insert(key->text); break;
    case KeyAction::Backspace: m_editor.backspace(); break;
    case KeyAction::Left: m_editor.handleEvent(InputEvent::keyDown(Key::Left)); break;
    case KeyAction::Right: m_editor.handleEvent(InputEvent::keyDown(Key::Right)); break;
    case KeyAction::NewLine: newLine(); break;
    // Shift and page changes are handled inside the keypad and leave the editor alone.
    case KeyAction::Shift:
    case KeyAction::Page: break;  // done by the keypad itself
  }
  commitEditor();
  m_followCursor = true;
}

std::string NotebookScreen::captureScreenshot() {
  ModalView* page = topView();
  // Progressive pages are finished first, so the first image holds the complete picture.
  if (page) page->finishPicture();
  const int count = imagesPerCapture(m_app.settings().multipleCaptures, page);
  std::string first;
  for (int n = 1; n <= count; ++n) {
    // Draw what the user sees without the menu that chose the command; an
    // animation moves on by one frame per image (a timed one by one step).
    if (n > 1 && stepAnimation()) page = topView();
    m_captureTitle = captureTitle(n, count);
    render();
    const std::optional<Rect> crop =
        screenshotCrop(m_app.settings().autoCrop, panelsOpen(), page, m_fb.width(), contentBottom());
    FilePath path = m_app.nextScreenshotPath();
    // Capturing stops at the first image that fails to save; the path of the first saved image is
    // returned, or an empty string when none was saved.
    if (!savePng(path.string(), m_fb, crop)) break;
    if (first.empty()) first = path.string();
  }
  m_captureTitle.clear();
  // Renders again without the capture title, so the screen shows the normal view afterwards.
  render();
  return first;
}

void NotebookScreen::runCommand(int command) {
  // The editor is brought in line with the selection first, so commands act on the current entry.
  syncEditor();
  m_app.noteChange();
  Rect screen{0, 0, m_fb.width(), m_fb.height()};
  switch (command) {
    case Command::New:
      m_app.newNotebook();
      m_editorEntry = nullptr;
      break;
    case Command::Open: showFileDialog(FileTask::Open); break;
    case Command::Save:
      if (!m_app.save()) {
        // Save falls back to Save As only when it failed for want of a file name.
        if (m_app.needsName()) showFileDialog(FileTask::SaveAs);
      }
      break;
    case Command::SaveAs: showFileDialog(FileTask::SaveAs); break;
    case Command::Compile: showFileDialog(FileTask::Compile); break;
    case Command::Options:
      m_options.open(m_app.settings(), m_app.fontSize(), m_app.debugMode(), screen, m_theme);
      break;
    case Command::Exit: m_quit = true; break;
    case Command::About:
      m_messageBox.open(toWString(std::string("About ") + kProgramName),
                        toWString(std::string(kProgramName) +
                                  "\nA mathematics notebook: exact answers, graphs and scripts."),
                        screen, m_theme);
      break;
    case Command::InsertEntry: m_app.insertEntry(); break;
    case Command::InsertScriptEntry:
      // Typing starts on the line of the name and parameters.
      m_app.insertEntry(EntryType::Script);
      m_editorEntry = nullptr;
      syncEditor(true);
      break;
    case Command::InsertTextEntry: m_app.insertEntry(EntryType::Text); break;
    case Command::PlotEntry: pressSoftKey(u"Plot"); break;
    case Command::DeleteEntry: m_app.deleteEntry(); break;
    case Command::CutEntry: m_app.cutEntry(); break;
    case Command::CopyEntry: m_app.copyEntry(); break;
    case Command::PasteEntry: m_app.pasteEntry(); break;
    case Command::OrderEntries: m_app.orderEntries(); break;
    case Command::Undo: m_app.undo(); break;
    case Command::Redo: m_app.redo(); break;
    case Command::Cut: m_editor.cut(); commitEditor(); break;
    case Command::Copy: m_editor.copy(); break;
    case Command::Paste: m_editor.paste(); commitEditor(); break;
    case Command::Clear: m_editor.clear(); commitEditor(); break;
    case Command::CopyResult: {
      Entry* e = m_app.entries().selectedEntry();
      if (e == nullptr || !e->evaluated) break;
      // An entry with an error copies its message instead of a result.
      if (e->result.status != EntryStatus::Ok) m_window.clipboard().setText(e->result.message);
      else if (e->view) m_window.clipboard().setText(e->view->copyText());
      break;
    }
    case Command::CopyResultLatex: {
      Entry* e = m_app.entries().selectedEntry();
      if (e == nullptr || !e->evaluated || e->result.status != EntryStatus::Ok || !e->view) break;
      const WString latex = e->view->latex();
      if (!latex.empty()) m_window.clipboard().setText(latex);
      break;
    }
    case Command::CaptureScreenshot: captureScreenshot(); break;
    case Command::ShowKeypad:
      m_keypad.setVisible(!m_keypad.visible());
      layout();
      break;
    case Command::OpenCatalog: openCatalog(); break;
    case Command::SelectTutorials:
      m_tutorialList.open(m_app.tutorials().tutorials(), screen, m_theme);
      break;
    case Command::VisitWebsite:
    case Command::OnlineManual: {
      // The project's pages are its manual; both commands open it.
      if (m_manualUrl.empty() || !m_openUrl || !m_openUrl(m_manualUrl)) {
        m_messageBox.open(u"Vantrel Mathematics",
                          m_manualUrl.empty()
                              ? WString(u"The manual is not installed.")
                              : u"The web browser could not be started. The page is " +
                                    fromUtf8(m_manualUrl),
                          screen, m_theme);
      }
      break;
    }
    default:
      // A new entry of a kind is an empty entry with that kind picked on it.
      if (command > Command::InsertGraphEntry && command < Command::InsertGraphEntryEnd) {
        m_app.insertEntryOfKind(command - Command::InsertGraphEntry);
        m_editorEntry = nullptr;
        syncEditor(true);
      } else if (command > Command::ChoosePageKind && command < Command::ChoosePageKindEnd) {
        choosePageKind(command - Command::ChoosePageKind);
      }
      break;
  }
  syncEditor();
  m_followCursor = true;
  showMessages();
}

}  // namespace vantrel
