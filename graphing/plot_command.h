// Plot commands: which graph page an evaluated entry shows, and what is
// handed to it.
//
// Key concepts
// - The choice is made from the shape of the evaluated tree and the names of
//   its free variables, not from the command's name: Plot(sin(x)),
//   FunctionPlot(sin(x)) and sin(x) with the "Plot" key all give a
//   "Function 2D" page.
// - preparePlot() takes the result tree of an entry and returns a PlotRequest:
//   the page kind, the expression to hand to the page's plotExpression, the
//   window lists of the command, or an error message (shown under the entry
//   with "Plot" as the function).
// - The page itself comes from makeGraphPage(kind) (plot_command_pages.h);
//   a kind whose page module has not registered a maker ends with
//   "Not yet implemented".
// - The entry's current page matters: some pages keep their kind whatever
//   the expression (vector, statistics, parametric 3D ...), and a combined
//   graph reads the pages of other entries (PlotSources).
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <vector>

namespace vantrel {

namespace PageKind {
inline constexpr int None = 0;
inline constexpr int PlainResult = 1;
inline constexpr int Script = 2;
inline constexpr int Include = 4;
inline constexpr int Function2D = 10;
inline constexpr int Parametric2D = 11;
inline constexpr int Implicit2D = 12;
inline constexpr int Polar2D = 13;
inline constexpr int Contour2D = 14;
inline constexpr int Combined2D = 16;
inline constexpr int Vector2D = 17;
inline constexpr int Regression = 20;
inline constexpr int Histogram = 21;
inline constexpr int Box = 22;
inline constexpr int Probability = 23;
inline constexpr int List = 24;
inline constexpr int Scatter3D = 25;
inline constexpr int Function3D = 40;
inline constexpr int Parametric3D = 41;
inline constexpr int Spherical3D = 42;
inline constexpr int Cylindrical3D = 43;
inline constexpr int Combined3D = 49;
inline constexpr int Fractal = 60;
inline constexpr int Image = 70;
}  // namespace PageKind

// Whether a kind is a 2D graph page (GraphPage2D), a 3D graph page, or any
// graph page at all (every kind from 10 on).
bool isGraph2DKind(int pageKind);
bool isGraph3DKind(int pageKind);
bool isGraphKind(int pageKind);
// The name of a kind for reports ("Function 2D", "Histogram", "Image" ...);
// empty for kinds that are no graph.
WString pageKindName(int pageKind);

// Messages of the plot commands.
namespace PlotMessage {
inline constexpr const char16_t* Window = u"Window";
inline constexpr const char16_t* Letters = u"Graphing variables can only be letters";
inline constexpr const char16_t* RealValues = u"Window values must be real numbers";
inline constexpr const char16_t* UnknownType = u"Unknown plot type";
inline constexpr const char16_t* NotImplemented = u"Not yet implemented";
inline constexpr const char16_t* Unable = u"Unable to plot";
inline constexpr const char16_t* Multiple3D = u"Use Plot3D to graph multiple 3D plots";
inline constexpr const char16_t* OutOfMemory = u"Out of memory";
}  // namespace PlotMessage

// One window list of a command, checked: [letter, values...].
struct PlotWindowList {
  WChar letter = 0;
  std::vector<double> values;
};

struct PlotRequest {
  int pageKind = PageKind::None;
  const Expr* expression = nullptr;
  std::vector<PlotWindowList> windows;  // axis group 0 (and 1)
  // RelationOp of an inequality on "Function 2D"; 1 for the colour mode of
  // an image; else 0.
  int relation = 0;
  // The entry numbers (1-based) of a combined graph (kinds 16 and 49).
  std::vector<int> entries;
  // True when the expression goes to the current page as it is (the entry
  // keeps its graph: vector, statistics, parametric 3D ... pages).
  bool keepsPage = false;
  WString error;                        // non-empty: the command failed
};

// Whether the tree is one of the plot commands that evaluation leaves as an
// unevaluated call (Plot, FunctionPlot ... VectorPlot, ListPlot, Plot3D).
bool isPlotCall(const Expr* e);

// Whether the tree is a call of ImagePlot.
bool isImagePlotCall(const Expr* e);

// The page for an entry's result: a plot command's call, or any other tree
// (the "Plot" key on a plain expression). `currentKind` is the kind of the
// page the entry shows now (PageKind::None or PlainResult for none). The
// request points into `result` or into new pool nodes (solved relations,
// argument lists). A result that fits no page gives kind None with no error.
PlotRequest preparePlot(const Expr* result, int currentKind = PageKind::None);

// Checks one window list; on failure `error` gets the message.
bool readWindowList(const Expr* list, PlotWindowList& out, WString& error);

}  // namespace vantrel
