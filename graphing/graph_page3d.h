// GraphPage3D: the 3D graph page of an entry ("Function 3D", "Parametric 3D",
// "Spherical 3D", "Cylindrical 3D", "Scatter 3D").
//
// Key concepts
// - A page has a kind, a title, a settings record and a GraphView3D with the
//   items. plotExpression() builds the items from an evaluated tree: each
//   element is printed to text and compiled into an item (a parametric item
//   from a list of three components); the scatter page takes three
//   equal-length lists of numbers instead.
// - The record holds the window (-5 .. 5 on each axis), the two sampling
//   variables with their ranges and point counts, the time fields, the
//   colours, the style ("Solid", "Lines", "Points") and the camera, so that
//   a saved entry opens its graph as it was left.
// - setWindow() takes a command's window lists: axis group 0 is the first
//   sampling variable (x of a function), group 1 the second, each as a
//   letter, minimum, maximum and optionally a point count.
#pragma once

#include "core/expr.h"
#include "graphing/graph_page.h"
#include "graphing/graph_view3d.h"
#include "graphing/plot_command_pages.h"
#include "ui/platform/font.h"
#include "ui/platform/input_event.h"

#include <array>
#include <memory>
#include <vector>

namespace vantrel {

// Makes the 3D page of a kind (the maker registered for "Function 3D" ...
// "Cylindrical 3D", "Scatter 3D" and "Combined 3D"); null for other kinds.
std::unique_ptr<GraphPage> makeGraphPage3D(int pageKind);

// Styles of the 3D page's "Style" choice.
namespace Style3D {
inline constexpr int Solid = 0;   // filled surface with its mesh
inline constexpr int Lines = 1;   // mesh only
inline constexpr int Points = 2;  // grid points only
}  // namespace Style3D

struct GraphPage3DRecord {
  Window3D window{-5, 5, -5, 5, -5, 5};
  double tStart = 0;
  double tEnd = 10;
  double tStep = 0.1;
  int style = Style3D::Solid;
  int colorMode = 2;  // 1, 2 or 4 colours
  std::array<Colour, 5> colors{0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x000000};
  // The two sampling variables, their ranges and point counts (function
  // pages sample over the window's x and y ranges).
  std::array<WChar, 2> letters{u'x', u'y'};
  double aMin = -5, aMax = 5;
  double bMin = -5, bMax = 5;
  int aPoints = 20;
  int bPoints = 20;
  // The camera as the user left it.
  double angleX = 45;
  double angleY = 30;
  double moveX = 0;
  double moveY = 0;
  double distance = -25;
};

class GraphPage3D final : public GraphPage {
 public:
  explicit GraphPage3D(int pageKind);

  int pageKind() const override { return m_kind; }
  const WString& title() const override { return m_title; }
  GraphView3D& view() { return m_view; }
  const GraphView3D& view() const { return m_view; }

  // Builds the items from an evaluated tree; false with `error` set
  // ("Unable to plot") when an item does not compile or the data does not
  // fit the page.
  bool plotExpression(const Expr* e, WString& error) override;
  // Applies one window list of a plot command; false when the page does not
  // take that form.
  bool setWindow(WChar letter, int axisIndex, const std::vector<double>& values) override;
  // Tool-bar commands: 4 advances the style, wrapping after "Points".
  void command(int n);
  bool usesTime() const { return m_view.usesTime(); }
  int componentsPerItem() const override { return m_kind == PageKind::Parametric3D ? 3 : 1; }
  std::unique_ptr<PlotItem3D> newItem() const;
  void clearItems() { m_view.items.clear(); }
  // Applies the record's colours, style, variables and grid to item `index`.
  void afterItem(int index);

  const GraphPage3DRecord& record() const { return m_record; }
  void setRecord(const GraphPage3DRecord& record);
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;
  // The view's window and camera into the record (after dragging).
  void storeView();

  std::vector<PageField> fields() const;
  bool setField(size_t index, WStringView text);

  // The number of items shown.
  int itemCount() const override { return static_cast<int>(m_view.items.size()); }
  // Takes the items of another 3D page as they are (combined graphs); false
  // when it is no 3D page or has no items.
  bool takeItemsFrom(GraphPage& other) override;

  // The page's canvas: the view alone, or with the window's controls (a tool
  // bar with "Rotate", "Move", "Zoom", "Window" and "Style" at the top and
  // the page's fields at the bottom) when `showControls` is set.
  void setCanvas(const Rect& canvas) override;
  Rect canvas() const override { return m_canvas; }
  void paint(FrameBuffer& fb, Font* font) override;
  // Keys, pointer and wheel of the window; true when the page used the event.
  // Arrows act by the tool, Tab picks the next tool, "s" the next style, "c"
  // the next colour count, "+" and "-" move the camera nearer and farther,
  // the pointer drags by the tool and picks tools in the bar. Enter edits the
  // fields in the bottom line: typed text replaces the value, Enter or Tab
  // applies it and goes to the next field, Escape stops editing; a value that
  // is no constant stays marked until it is corrected.
  bool handleEvent(const InputEvent& e) override;
  // Animation in time T while the window shows a page that uses it: one
  // step of T per frame, from "T-start=" to "T-end=" and again.
  bool advance() override;
  // The options of the graphs: "3D Axis", "Smooth Shading" and "Always graph
  // in radians".
  void applyOptions(bool axes, bool smooth, bool radians);

  bool showControls = false;

 private:
  void layout(Font* font);
  Rect toolRect(int index) const;
  bool handleFieldKey(const InputEvent& e);

  bool addItem(const Expr* e);
  bool addItemFromComponents(const Expr* list);
  bool addScatter(const Expr* e);
  void applyRecordToView();
  void applyRecordToItems();

  int m_kind;
  WString m_title;
  GraphPage3DRecord m_record;
  GraphView3D m_view;
  Rect m_canvas{0, 0, 240, 240};
  int m_barHeight = 0;
  int m_fieldHeight = 0;
  int m_toolWidth = 56;
  bool m_dragging = false;
  int m_field = -1;  // the field being edited, -1 for none
  WString m_fieldText;
  bool m_fieldRefused = false;
  // Combined pages keep the colours and styles of the items they took.
  bool m_combined = false;
};

}  // namespace vantrel
