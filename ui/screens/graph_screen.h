// GraphScreen: a 2D graph page shown over the notebook.
//
// The screen holds the entry's GraphPage2D: a tool bar ("Move", "Zoom",
// "Trace", "Focus", "Table", then "Style") at the top, the canvas, and the
// page's window fields in a line at the bottom. Input:
// - arrow keys move or zoom by a quarter of the window, by the tool;
// - "+" and "-" zoom in and out about the centre, Tab picks the next tool,
//   "s" advances the style;
// - Enter edits the page's fields in the bottom line ("x-min=" ...): typed
//   text replaces the value, Enter or Tab applies it and goes to the next
//   field, Escape stops editing; a value that is no constant stays shown
//   in the error colour until it is corrected;
// - dragging moves (Move), zooms (Zoom), traces (Trace) or draws the focus
//   circle (Focus); the wheel zooms about the pointer;
// - "Trace" puts a cursor on a curve (left and right move it, up and down
//   change the curve); "Table" shows the table of values instead of the
//   canvas, with its "Start=" and "Step=" fields in the bottom line (up and
//   down, page up and down and the wheel scroll it);
// - "n", "x", "z" and "i" switch the markers of minima, maxima, zeros and
//   intersections, and select the first; a tap on a marker selects it, the
//   arrow keys go through the selected kind; Ctrl+C copies the selected
//   point (or the traced one). The "Analysis" button and the menu key open
//   a menu with the same commands;
// - Escape closes the screen (the notebook screen pops it).
// Every change of the window is written back into the page's record, so the
// entry keeps the graph as the user left it.
#pragma once

#include "graphing/graph_page.h"
#include "graphing/value_table.h"
#include "ui/platform/window.h"
#include "ui/screens/modal_view.h"
#include "ui/toolkit/popup_menu.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

struct Entry;
class Notebook;

class GraphScreen final : public ModalView {
 public:
  // Receives the page kind and its settings record whenever they change.
  using Store = std::function<void(int pageKind, const std::vector<double>& settings)>;

  GraphScreen(std::unique_ptr<GraphPage2D> page, Store store);

  void setBounds(const Rect& bounds) override;
  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;
  WString title() const override { return m_page->title(); }
  std::optional<Rect> pageRect() const override { return m_page->view().canvas(); }
  bool animated() const override { return m_page->usesTime() && !m_page->view().paused; }

  GraphPage2D& page() { return *m_page; }
  ValueTable& table() { return m_table; }
  // Where Ctrl+C and "Copy Result" put their text.
  void setClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }

 private:
  void layout(const Theme& theme);
  Rect toolRect(int index) const;
  bool handleFieldKey(const InputEvent& e);
  // Applies the edited field; false (still editing) when it is no value.
  bool applyField();
  // The fields of the bottom line: the table's while the table is shown.
  std::vector<PageField> shownFields() const;
  bool setShownField(size_t index, WStringView text);
  void selectTool(int tool);
  void toggleAnalysis(AnalysisKind kind);
  void copyResult();
  void openAnalysisMenu();
  void runMenuCommand(int command);

  std::unique_ptr<GraphPage2D> m_page;
  Store m_store;
  std::vector<double> m_stored;
  int m_barHeight = 24;
  int m_fieldHeight = 20;
  int m_toolWidth = 56;
  int m_pointerX = 0;
  int m_pointerY = 0;
  bool m_dragging = false;
  int m_field = -1;  // the field being edited, -1 for none
  WString m_fieldText;
  bool m_fieldRefused = false;
  bool m_fieldFresh = false;  // nothing typed yet: typing replaces the value
  ValueTable m_table;
  PopupMenu m_menu;
  const Theme* m_theme = nullptr;  // the theme of the last paint, for the menu
  Clipboard* m_clipboard = nullptr;
};

// The screen of an evaluated entry's graph page (app/plot_routing.h): a
// GraphScreen for 2D pages, a PageScreen for the other kinds; nothing when
// the entry shows no page (a failed plot leaves its error in the entry).
// `notebook` gives the entries of combined graphs.
std::unique_ptr<ModalView> graphScreenFor(Entry& entry, Notebook* notebook, bool plotKey, GraphScreen::Store store);
// The screen of a page: a GraphScreen for 2D pages, a PageScreen for the
// other kinds; nothing without a page.
std::unique_ptr<ModalView> graphScreenFor(std::unique_ptr<GraphPage> page, GraphScreen::Store store);

}  // namespace vantrel
