// CatalogPanel: the catalog over the entry list: group pages ("Functions",
// "Keywords", "Variables", "Scripts"), a list of names with their parameters
// or values, and the help of the chosen name.
//
// Typing letters narrows the list to the names that begin with them
// (Backspace widens it again). Up and Down (PageUp, PageDown, Home, End)
// move the choice, Left, Right and Tab change the group, Enter or a second
// press on the chosen name inserts it, Escape closes the panel. Once the
// state is Chosen the owner types insertText() into the row being edited.
#pragma once

#include "app/catalog.h"
#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

class CatalogPanel : public Control {
 public:
  enum class State { Closed, Open, Chosen, Cancelled };

  // Opens over `area` on `group`; the lists are read now from the notebook
  // and the source (either may be null).
  void open(const Notebook* notebook, const CatalogSource* source, CatalogOptions options,
            CatalogGroup group, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  void reset() { m_state = State::Closed; }
  const WString& insertText() const { return m_insert; }

  CatalogGroup group() const { return m_group; }
  void setGroup(CatalogGroup group);
  const WString& filter() const { return m_filter; }
  // The items shown (after the filter) and the chosen one (-1 for none).
  const std::vector<CatalogItem>& shown() const { return m_shown; }
  int selected() const { return m_selected; }
  // Chooses the first shown item whose name equals `name`; false when none.
  bool select(WStringView name);
  // Screen rectangles of a shown item and of a group's page tab.
  Rect itemRect(int index) const;
  Rect groupRect(CatalogGroup group) const;

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  void layout(const Theme& theme);
  void refilter();
  void selectIndex(int index);
  void choose();
  int visibleRows() const;

  State m_state = State::Closed;
  const Notebook* m_notebook = nullptr;
  const CatalogSource* m_source = nullptr;
  CatalogOptions m_options;
  CatalogGroup m_group = CatalogGroup::Functions;
  std::vector<CatalogItem> m_items;  // the whole group
  std::vector<CatalogItem> m_shown;  // those matching the filter
  WString m_filter;
  WString m_insert;
  int m_selected = -1;
  int m_first = 0;
  int m_rowHeight = 1;
  int m_titleHeight = 0;
  Rect m_tabs;
  Rect m_list;
  Rect m_help;
  Rect m_insertButton;
  Rect m_closeButton;
};

}  // namespace vantrel
