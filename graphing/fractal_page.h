// FractalPage: the "Fractal" graph page (PageKind 60), a FractalView with
// its fields, tools and style choices.
//
// Key concepts
// - plotExpression() takes the entry's formula in `z` and `c` (a FractalPlot
//   call is unwrapped) and prints it to text for the view; no formula gives
//   "z^2+c" on the default window -2.5 .. 1.5 by 1.5 .. -1.5.
// - Fields "re-min=", "re-max=", "im-min=" (the top edge), "im-max=" (the
//   bottom edge) and "radius=", shown with 5 significant digits. Choosing a
//   fast form z^n+c sets the radius that suits n; the field changes it
//   afterwards for any formula.
// - Tools: "Move" (arrow keys shift by a quarter of the span, dragging pans),
//   "Zoom" (up and down move every bound in or out by a quarter; the wheel
//   zooms about the pointer) and "Focus" (the dragged rectangle becomes the
//   window). Keys: Tab the next tool, "q" quality, "d" detail, "c" the
//   number of colours (1, 2, 4), "f" the fill of inside points.
// - The picture is computed progressively: paint() shows at least the coarse
//   grid, advance() computes rows for a short time and says whether more
//   remain, so the window stays responsive (Escape works between rows).
#pragma once

#include "graphing/fractal.h"
#include "graphing/graph_page.h"
#include "graphing/plot_command_pages.h"

#include <vector>

namespace vantrel {

inline constexpr int kFractalPageKind = 60;

class FractalPage final : public GraphPage {
 public:
  enum class Tool { Move = 0, Zoom = 1, Focus = 2 };

  FractalPage();

  int pageKind() const override { return kFractalPageKind; }
  const WString& title() const override { return m_title; }
  bool plotExpression(const Expr* e, WString& error) override;
  bool setWindow(WChar, int, const std::vector<double>&) override { return false; }
  int itemCount() const override { return m_view.compiled() ? 1 : 0; }
  void setCanvas(const Rect& canvas) override;
  Rect canvas() const override { return m_canvas; }
  void paint(FrameBuffer& fb, Font* font) override;
  bool handleEvent(const InputEvent& e) override;
  bool advance() override;
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;

  FractalView& view() { return m_view; }
  std::vector<PageField> fields() const;
  bool setField(size_t index, WStringView text);

  // Window tools as the arrow keys use them.
  bool moveBy(int dx, int dy);  // quarter spans: -1, 0 or 1 each
  bool zoom(bool in);
  // The canvas rectangle between two pointer positions becomes the window.
  bool focus(int x0, int y0, int x1, int y1);
  // Colour choices: 1, 2 or 4 colours of the four key colours.
  void setColorCount(int count);
  int colorCount() const { return static_cast<int>(m_view.colors().size()); }

  Tool tool = Tool::Move;
  // Milliseconds of rows per advance().
  double rowBudgetMs = 25;

 private:
  bool trySetWindow(const FractalWindow& w);

  WString m_title = u"Fractal";
  FractalView m_view;
  Rect m_canvas{0, 0, 240, 240};
  std::vector<Colour> m_keyColors;
  bool m_dragging = false;
  int m_pressX = 0;
  int m_pressY = 0;
  int m_pointerX = 0;
  int m_pointerY = 0;
  FractalWindow m_pressWindow;
};

}  // namespace vantrel
