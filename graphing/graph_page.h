// GraphPage2D: the 2D graph page of an entry, without its window controls.
//
// Key concepts
// - A page has a kind (PageKind in plot_command.h), a title, a settings
//   record (window, time fields, colour, style, the parameter range and point
//   counts) and a GraphView with the items. The window's screen wraps it in a
//   control; vantrel-cli --png paints it headless.
// - plotExpression() builds the items from an evaluated tree: every element
//   is printed to text and compiled into an item; colours and styles follow
//   the page (one item takes the "Color" choice, several the gradient).
// - The settings record is what the notebook saves with the entry, so that a
//   saved graph opens as it was (recordValues / setRecordValues).
// - The settings are also shown as text fields ("x-min=" ...), with the
//   window at 5 significant digits; a field accepts any constant expression
//   ("2π").
#pragma once

#include "core/expr.h"
#include "graphing/graph_view.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"

#include <array>
#include <memory>
#include <vector>

namespace vantrel {

struct GraphPageRecord {
  double xMin = -5;
  double xMax = 5;
  double yMin = -5;
  double yMax = 5;
  bool autoWindow = false;
  double tStart = 0;
  double tEnd = 10;
  double tStep = 0.1;
  Colour color = 0xFF0000;
  int style = PlotStyle::Lines;
  // The sampling variable (function pages) or the parameter (parametric,
  // polar) with its range and point count.
  WChar letter = u'x';
  double parameterMin = 0;
  double parameterMax = 6.283185307179586;
  int points = 48;
  int plotPoints = 80;  // grid size of implicit and vector pages
};

struct PageField {
  WString label;
  WString text;
};

class GraphPage2D final : public GraphPage {
 public:
  explicit GraphPage2D(int pageKind);

  int pageKind() const override { return m_kind; }
  const WString& title() const override { return m_title; }
  GraphView& view() { return m_view; }
  const GraphView& view() const { return m_view; }

  // Builds the items from an evaluated tree; false with `error` set when an
  // item does not compile ("Unable to plot") or a list has too many
  // components.
  bool plotExpression(const Expr* e, WString& error) override;
  // Applies one window list of a plot command; false when the page does not
  // take that form.
  bool setWindow(WChar letter, int axisIndex, const std::vector<double>& values) override;
  void setRelation(int value) override { relation = value; }
  int itemCount() const override { return static_cast<int>(m_view.items.size()); }
  // Moves the items of another 2D page into this one (a combined graph),
  // each keeping its expression, colour, style and settings.
  bool takeItemsFrom(GraphPage& other) override;
  void setCanvas(const Rect& canvas) override { m_view.setCanvas(canvas); }
  Rect canvas() const override { return m_view.canvas(); }
  void paint(FrameBuffer& fb, Font* font) override { m_view.paint(fb, font); }
  // Tool-bar commands: 4 advances the style, wrapping after the largest.
  void command(int n);
  bool usesTime() const { return m_view.usesTime(); }
  int letters(WChar& first, WChar& second, WChar& third) const;
  int componentsPerItem() const override;
  int tableColumns() const;
  int largestStyle() const;
  std::unique_ptr<PlotItem> newItem() const;
  void clearItems();
  // Colour and style of item `index` (multiple-graph colours, relation styles,
  // implicit flags).
  void afterItem(int index);

  // The settings record; setRecord applies it to the view and the items.
  const GraphPageRecord& record() const { return m_record; }
  void setRecord(const GraphPageRecord& record);
  // The record as numbers, for the notebook file, and back; false (nothing
  // changed) when the values do not make a record.
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;
  // The view's current window into the record (after moving and zooming).
  void storeWindow();

  // The text fields of the settings tabs, and editing one of them.
  std::vector<PageField> fields() const;
  bool setField(size_t index, WStringView text);

  // The relation of an inequality page (RelationOp), 0 for none.
  int relation = 0;
  std::array<Colour, 5> gradient{0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0x000000};
  std::array<Colour, 2> contourColors{0xFF0000, 0x0000FF};

 private:
  bool addItem(const Expr* e);
  bool addItemFromComponents(const Expr* list);
  void applyRecordToItems();
  void applyRecordToView();

  int m_kind;
  WString m_title;
  GraphPageRecord m_record;
  GraphView m_view;
  bool m_multiple = false;
};

// The text of an expression as items compile it: full precision, exact.
WString plotText(const Expr* e);

}  // namespace vantrel

