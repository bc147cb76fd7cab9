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
// - Only 2D pages are drawn so far; a request for a 3D, statistics, fractal
//   or combined page ends with "Not yet implemented".
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <vector>

namespace vantrel {

namespace PageKind {
inline constexpr int None = 0;
inline constexpr int Function2D = 10;
inline constexpr int Parametric2D = 11;
inline constexpr int Implicit2D = 12;
inline constexpr int Polar2D = 13;
inline constexpr int Contour2D = 14;
inline constexpr int Combined2D = 16;
inline constexpr int Vector2D = 17;
inline constexpr int Function3D = 40;
}  // namespace PageKind

// Whether a kind is a 2D graph page this module can build.
bool isGraph2DKind(int pageKind);

// Messages of the plot commands.
namespace PlotMessage {
inline constexpr const char16_t* Window = u"Window";
inline constexpr const char16_t* Letters = u"Graphing variables can only be letters";
inline constexpr const char16_t* RealValues = u"Window values must be real numbers";
inline constexpr const char16_t* UnknownType = u"Unknown plot type";
inline constexpr const char16_t* NotImplemented = u"Not yet implemented";
inline constexpr const char16_t* Unable = u"Unable to plot";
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
  int relation = 0;                     // RelationOp of an inequality, else 0
  WString error;                        // non-empty: the command failed
};

// Whether the tree is one of the plot commands that evaluation leaves as an
// unevaluated call (Plot, FunctionPlot ... VectorPlot, ListPlot, Plot3D).
bool isPlotCall(const Expr* e);

// The page for an entry's result: a plot command's call, or any other tree
// (the "Plot" key on a plain expression). The request points into `result`.
PlotRequest preparePlot(const Expr* result);

// Checks one window list; on failure `error` gets the message.
bool readWindowList(const Expr* list, PlotWindowList& out, WString& error);

}  // namespace vantrel
