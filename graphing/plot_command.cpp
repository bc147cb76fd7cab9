/*
 * Turns an evaluated result or a Plot-family call into a PlotRequest: a page kind, the expression
 * to draw, window lists, entry numbers or an error message. preparePlot dispatches ImagePlot,
 * Plot, Plot3D, ListPlot and the named plot commands to their own readers, and it sends plain
 * results through chooseByShape. When no explicit form decides, the page is chosen from the sorted
 * set of free variables, with T left out. Temporary nodes made by approximation or by a failed
 * solve are released by rewinding the node pool to a mark. argumentList allocates new List nodes
 * in the pool that point at the call's own children.
 */
#include "graphing/plot_command.h"

#include "algebra/approximate.h"
#include "algebra/solve.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "graphing/plot_item.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// A window list holds its letter plus at most six values.
constexpr size_t kMaxWindowElements = 7;
constexpr WChar kPhiChar = 189;

// A finite real number: the infinities and Indeterminate are numbers too,
// with a tag and a value of 0, and are no window value or entry number.
bool isRealNumberNode(const Expr* e) { return e && isFiniteNumber(e) && e->value.im == 0; }

// An empty List is rejected, and every element must be a finite real number.
bool isListOfRealNumbers(const Expr* e) {
  if (!e || !e->is(ExprKind::List) || e->count == 0) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!isRealNumberNode(e->child(i))) return false;
  }
  return true;
}

// Only direct children are checked.
bool hasListElement(const Expr* e) {
  for (uint32_t i = 0; i < e->count; ++i) {
    if (e->child(i)->is(ExprKind::List)) return true;
  }
  return false;
}

// A List of exactly three elements none of which is a List: one parametric
// 3D curve or surface.
bool isThreeComponents(const Expr* e) { return e->is(ExprKind::List) && e->count == 3 && !hasListElement(e); }

// Three equal-length Lists of non-lists: the x, y and z lists of a 3D scatter.
bool isThreeEqualLists(const Expr* e) {
  // Every list's length is compared with the first list's length, so three empty lists also pass.
  if (!e->is(ExprKind::List) || e->count != 3) return false;
  for (uint32_t i = 0; i < 3; ++i) {
    const Expr* l = e->child(i);
    if (!l->is(ExprKind::List) || l->count != e->child(0)->count || hasListElement(l)) return false;
  }
  return true;
}

// A window value: a real number, or a constant such as 2π that evaluates to
// one (exact results keep π symbolic).
bool windowValue(const Expr* v, double& out) {
  // The non-number path rejects Lists and anything with a free variable. It approximates a copy so
  // that v is left untouched, so a value like 2π gives about 6.283.
  if (!isRealNumberNode(v)) {
    std::vector<WString> names;
    if (v->is(ExprKind::List) || collectVariables(v, names) != 0) return false;
    const uint32_t mark = nodePool().used();
    Expr* copy = deepCopy(v);
    const Expr* numeric = copy && !nodePool().outOfMemory() ? approximate(copy) : nullptr;
    const bool ok = numeric && !nodePool().outOfMemory() && isRealNumberNode(numeric);
    // The result is read before the rewind, because the approximated node lives in the region the
    // rewind releases.
    out = ok ? numeric->value.re : 0;
    nodePool().rewindTo(mark);
    return ok && std::isfinite(out);
  }
  out = v->value.re;
  return std::isfinite(out);
}

// Non-symbols give an empty view, so every comparison against a type word simply fails.
WStringView wordOf(const Expr* e) { return e && e->is(ExprKind::Symbol) ? e->nameView() : WStringView(); }

PlotRequest failure(const char16_t* message) {
  PlotRequest r;
  r.error = message;
  return r;
}

PlotRequest select(int kind, const Expr* e) {
  PlotRequest r;
  r.pageKind = kind;
  r.expression = e;
  return r;
}

// The arguments of a call as a new List node (several plots at once).
const Expr* argumentList(const Expr* call, uint32_t first, uint32_t end) {
  // The new List shares the call's child nodes rather than copying them. The result is null when
  // the pool is out of memory.
  Expr* list = vantrel::list(end - first);
  if (!list || nodePool().outOfMemory()) return nullptr;
  for (uint32_t i = first; i < end; ++i) list->children[i - first] = const_cast<Expr*>(call->child(i));
  return list;
}

// The single solution of an equation or relation for `variable`, as the
// expression to plot, with the relation it ends in (for a relation: after
// solving, so a flipped sign is kept); null when the solver gives none, a
// List of several, or something that is not solved for the variable.
const Expr* singleSolution(const Expr* e, WStringView variable, int& relation) {
  // The pool is rewound only when solving fails or runs out of memory.
  const uint32_t mark = nodePool().used();
  const Expr* s = solveFor(e, variable);
  if (!s || nodePool().outOfMemory()) {
    nodePool().rewindTo(mark);
    return nullptr;
  }
  // The input's relation is the default. A solved Relation replaces it, so a sign flipped while
  // solving is the one kept.
  relation = e->is(ExprKind::Relation) ? int(e->tag) : 0;
  if (s->is(ExprKind::List)) return nullptr;
  if (s->is(ExprKind::Equation) || s->is(ExprKind::Relation)) {
    // "y = f" or "y < f": the other side is the graph.
    const Expr* lhs = s->child(0);
    // The left side must be exactly the variable, and the node must have two sides.
    if (!lhs->is(ExprKind::Symbol) || lhs->nameView() != variable || s->count != 2) return nullptr;
    if (s->is(ExprKind::Relation)) relation = int(s->tag);
    s = s->child(1);
  }
  std::vector<WString> names;
  collectVariables(s, names);
  // The result is rejected if the variable still occurs in what would be drawn.
  for (const WString& n : names) {
    if (n == variable) return nullptr;
  }
  return s;
}

// Classification by the free variables of the tree. `T` is the animation
// time and does not count as a variable.
PlotRequest classify(const Expr* e, bool threeD, bool explicitPlot) {
  std::vector<WString> names;
  collectVariables(e, names);
  const size_t before = names.size();
  // T is removed before sorting. `timed` records that it was there, which keeps time-dependent
  // lists from becoming data pages.
  names.erase(std::remove(names.begin(), names.end(), WString(1, kTimeChar)), names.end());
  const bool timed = names.size() != before;
  std::sort(names.begin(), names.end());
  const bool equation = e->is(ExprKind::Equation);
  const bool relation = e->is(ExprKind::Relation);
  // Because names are sorted, each set passed to `is` must be listed in ascending order. A name
  // longer than one character never matches.
  auto is = [&](std::initializer_list<WChar> set) {
    if (names.size() != set.size()) return false;
    size_t i = 0;
    for (WChar c : set) {
      if (names[i].size() != 1 || names[i][0] != c) return false;
      ++i;
    }
    return true;
  };
  if (names.empty()) {
    // With no free variables, a real-number list becomes a List page and three equal lists become
    // a scatter; anything else is a constant function graph.
    if (!timed && isListOfRealNumbers(e)) return select(PageKind::List, e);
    if (!timed && isThreeEqualLists(e)) return select(PageKind::Scatter3D, e);
    return select(threeD ? PageKind::Function3D : PageKind::Function2D, e);
  }
  // A lone y as an equation is implicit; otherwise it is drawn as a surface over y.
  if (is({u'y'})) return select(equation ? PageKind::Implicit2D : PageKind::Function3D, e);
  if (is({u'x'})) {
    if (threeD) return select(PageKind::Function3D, e);
    return select(equation ? PageKind::Implicit2D : PageKind::Function2D, e);
  }
  if (is({u'u'})) {
    return select(threeD || isThreeComponents(e) ? PageKind::Parametric3D : PageKind::Parametric2D, e);
  }
  if (is({kThetaChar})) return select(threeD ? PageKind::Spherical3D : PageKind::Polar2D, e);
  if (is({u'r'})) return select(PageKind::Cylindrical3D, e);
  if (is({kPhiChar})) return select(PageKind::Spherical3D, e);
  if (is({u'x', u'y'})) {
    // An x, y equation or relation is first solved for y. For example, 2y - x = 4 gives x/2 + 2 on
    // a Function2D page, and a relation keeps its operator. If there is no single solution, the
    // page is Implicit2D.
    if (equation || relation) {
      int op = 0;
      if (const Expr* solved = singleSolution(e, u"y", op)) {
        PlotRequest r = select(PageKind::Function2D, solved);
        r.relation = relation ? op : 0;
        return r;
      }
      return select(PageKind::Implicit2D, e);
    }
    // An expression in both x and y is drawn as contours by Plot and as a surface otherwise.
    return select(explicitPlot ? PageKind::Contour2D : PageKind::Function3D, e);
  }
  if (is({u'u', u'v'})) return select(PageKind::Parametric3D, e);
  if (is({u'r', kThetaChar})) {
    if (equation) {
      int op = 0;
      if (const Expr* solved = singleSolution(e, u"r", op)) return select(PageKind::Polar2D, solved);
      // An r, θ equation that cannot be solved for r yields an empty request with no page and no
      // error.
      return PlotRequest{};
    }
    return select(PageKind::Cylindrical3D, e);
  }
  if (is({u'c', u'z'})) return select(PageKind::Fractal, e);
  if (is({kPhiChar, kThetaChar})) return select(PageKind::Spherical3D, e);
  if (is({u'x', u'y', u'z'}) && equation) {
    int op = 0;
    // An x, y, z equation is taken only when it solves for z; otherwise it falls through to the
    // empty request.
    if (const Expr* solved = singleSolution(e, u"z", op)) return select(PageKind::Function3D, solved);
  }
  // No page fits these variables: nothing is plotted.
  return PlotRequest{};
}

// Pages that keep their kind whatever is handed to them.
bool keepsCurrentPage(int current, bool threeD) {
  switch (current) {
    case PageKind::Vector2D:
    case PageKind::Regression:
    case PageKind::Histogram:
    case PageKind::Box:
    case PageKind::Probability:
    case PageKind::Parametric3D:
    case PageKind::Spherical3D:
    case PageKind::Cylindrical3D: return true;
    case PageKind::Implicit2D:
    // Implicit and contour pages stay only for 2D requests; a 3D request reclassifies.
    case PageKind::Contour2D: return !threeD;
    default: return false;
  }
}

// Steps after the explicit forms: combined graphs of entries (`command`: a
// Plot or Plot3D call), keeping the current page, classification
// (`explicitPlot`: a Plot call, which draws x*y as contours).
PlotRequest chooseByShape(const Expr* e, int current, bool threeD, bool explicitPlot, bool command) {
  // A null expression here means argumentList ran out of memory.
  if (!e) return failure(PlotMessage::OutOfMemory);
  if (command && isListOfRealNumbers(e)) {
    PlotRequest r = select(threeD ? PageKind::Combined3D : PageKind::Combined2D, e);
    // Entry numbers are truncated toward zero, so {1.7, 3} selects entries 1 and 3.
    for (uint32_t i = 0; i < e->count; ++i) r.entries.push_back(static_cast<int>(std::trunc(e->child(i)->value.re)));
    return r;
  }
  // Combined entries are checked before the kept page, so a list of numbers in a Plot call always
  // combines.
  if (keepsCurrentPage(current, threeD)) {
    PlotRequest r = select(current, e);
    r.keepsPage = true;
    return r;
  }
  return classify(e, threeD, explicitPlot);
}

bool addWindow(PlotRequest& r, const Expr* list) {
  PlotWindowList w;
  WString error;
  // The reader's message is copied into the request, and a window is added only when it is read
  // successfully.
  if (!readWindowList(list, w, error)) {
    r.error = error;
    return false;
  }
  r.windows.push_back(std::move(w));
  return true;
}

PlotRequest preparePlot2D(const Expr* call, int current) {
  const uint32_t n = call->count;
  if (n == 0) return failure(PlotMessage::Unable);
  const Expr* first = call->child(0);
  // Plot(expr, window) defaults to Function2D. An equation or inequality takes classify's page
  // instead, but only if that page is a 2D graph.
  if (n == 2 && call->child(1)->is(ExprKind::List)) {
    PlotRequest r = select(PageKind::Function2D, first);
    // An equation or inequality is drawn as without the window (solved for
    // y and shaded, or implicit) rather than as a blank function graph.
    if (first->is(ExprKind::Equation) || first->is(ExprKind::Relation)) {
      const PlotRequest shaped = classify(first, false, true);
      if (shaped.error.empty() && isGraph2DKind(shaped.pageKind)) r = shaped;
    }
    // The result of addWindow is ignored, so a bad window leaves its message in r.error while the
    // page kind stays set.
    addWindow(r, call->child(1));
    return r;
  }
  if (n == 3 && call->child(1)->is(ExprKind::List)) {
    // The third argument is a type word, and parametric also requires the first argument to be a
    // List.
    const WStringView word = wordOf(call->child(2));
    PlotRequest r = select(PageKind::None, first);
    if (word == u"function") {
      r.pageKind = PageKind::Function2D;
    } else if (word == u"parametric" && first->is(ExprKind::List)) {
      r.pageKind = PageKind::Parametric2D;
    } else if (word == u"polar") {
      r.pageKind = PageKind::Polar2D;
    } else if (word == u"implicit" || word == u"contour") {
      // Implicit and contour are accepted as words but are refused as not implemented.
      return failure(PlotMessage::NotImplemented);
    } else {
      return failure(PlotMessage::UnknownType);
    }
    addWindow(r, call->child(1));
    return r;
  }
  // Several arguments are wrapped in one List, and the call counts as an explicit Plot command.
  const Expr* e = n == 1 ? first : argumentList(call, 0, n);
  return chooseByShape(e, current, false, true, true);
}

PlotRequest preparePlot3D(const Expr* call, int current) {
  const uint32_t n = call->count;
  if (n == 0) return failure(PlotMessage::Unable);
  const Expr* first = call->child(0);
  // Plot3D takes windows only when both the second and third arguments are Lists; a fourth
  // argument is a type word.
  const bool windows = n >= 3 && call->child(1)->is(ExprKind::List) && call->child(2)->is(ExprKind::List);
  if (windows && (n == 3 || n == 4)) {
    PlotRequest r = select(PageKind::Function3D, first);
    if (n == 4) {
      const WStringView word = wordOf(call->child(3));
      if (word == u"function") {
        r.pageKind = PageKind::Function3D;
      } else if (word == u"parametric" && first->is(ExprKind::List)) {
        r.pageKind = PageKind::Parametric3D;
        // One curve or surface of three components is one item.
        if (isThreeComponents(first)) r.expression = argumentList(call, 0, 1);
      } else if (word == u"spherical") {
        r.pageKind = PageKind::Spherical3D;
      } else if (word == u"cylindrical") {
        r.pageKind = PageKind::Cylindrical3D;
      } else {
        return failure(PlotMessage::UnknownType);
      }
    }
    // This also catches argumentList running out of memory.
    if (!r.expression) return failure(PlotMessage::OutOfMemory);
    // The second window is read only if the first succeeded, so the error names the first bad
    // list.
    if (addWindow(r, call->child(1))) addWindow(r, call->child(2));
    return r;
  }
  const Expr* e = n == 1 ? first : argumentList(call, 0, n);
  return chooseByShape(e, current, true, false, true);
}

PlotRequest prepareListPlot(const Expr* call) {
  const uint32_t n = call->count;
  if (n == 0) return failure(PlotMessage::Unable);
  // ListPlot3D wraps every argument into one List and takes no type word.
  if (call->tag == FunctionId::ListPlot3D) return select(PageKind::Scatter3D, argumentList(call, 0, n));
  // A single argument is used as it is, without wrapping.
  if (n == 1) return select(PageKind::List, call->child(0));
  uint32_t end = n;
  int kind = PageKind::List;
  // A trailing symbol is a type word and is left out of the data; scatter is the plain List page.
  if (call->child(n - 1)->is(ExprKind::Symbol)) {
    const WStringView word = wordOf(call->child(n - 1));
    if (word == u"scatter") kind = PageKind::List;
    else if (word == u"histogram") kind = PageKind::Histogram;
    else if (word == u"box") kind = PageKind::Box;
    else if (word == u"normal") kind = PageKind::Probability;
    else return failure(PlotMessage::UnknownType);
    end = n - 1;
  }
  PlotRequest r = select(kind, argumentList(call, 0, end));
  if (!r.expression) return failure(PlotMessage::OutOfMemory);
  return r;
}

PlotRequest prepareImagePlot(const Expr* call) {
  PlotRequest r = select(PageKind::Image, nullptr);
  switch (call->count) {
    case 1: r.expression = call->child(0); break;
    case 2:
      if (wordOf(call->child(1)) != u"color") return failure(PlotMessage::Unable);
      r.expression = call->child(0);
      // With the word color, relation is set to 1 to mark a colour image.
      r.relation = 1;
      break;
    case 3:
      r.expression = argumentList(call, 0, 3);
      if (!r.expression) return failure(PlotMessage::OutOfMemory);
      break;
    default: return failure(PlotMessage::Unable);
  }
  return r;
}

// The page a typed command names (FunctionPlot ... VectorPlot); its further
// arguments are the windows of axis groups 0 and 1.
PlotRequest prepareNamedPlot(const Expr* call) {
  int kind = PageKind::None;
  switch (call->tag) {
    case FunctionId::FunctionPlot: kind = PageKind::Function2D; break;
    case FunctionId::ParametricPlot: kind = PageKind::Parametric2D; break;
    case FunctionId::PolarPlot: kind = PageKind::Polar2D; break;
    case FunctionId::ImplicitPlot: kind = PageKind::Implicit2D; break;
    case FunctionId::ContourPlot: kind = PageKind::Contour2D; break;
    case FunctionId::VectorPlot: kind = PageKind::Vector2D; break;
    case FunctionId::FractalPlot: kind = PageKind::Fractal; break;
    case FunctionId::ParametricPlot3D: kind = PageKind::Parametric3D; break;
    case FunctionId::SphericalPlot3D: kind = PageKind::Spherical3D; break;
    case FunctionId::CylindricalPlot3D: kind = PageKind::Cylindrical3D; break;
    default: return failure(PlotMessage::UnknownType);
  }
  const uint32_t n = call->count;
  // The call takes the expression plus at most two windows.
  if (n == 0 || n > 3) return failure(PlotMessage::Unable);
  PlotRequest r = select(kind, call->child(0));
  // FunctionPlot of an equation is drawn as an implicit plot.
  if (kind == PageKind::Function2D && r.expression->is(ExprKind::Equation)) r.pageKind = PageKind::Implicit2D;
  if (kind == PageKind::Parametric3D && isThreeComponents(r.expression)) r.expression = argumentList(call, 0, 1);
  if (!r.expression) return failure(PlotMessage::OutOfMemory);
  for (uint32_t i = 1; i < n; ++i) {
    // Unlike Plot, any bad window here fails the whole request.
    if (!addWindow(r, call->child(i))) return failure(r.error.c_str());
  }
  return r;
}

}  // namespace

// Only these kinds count as 2D graphs; the statistics, List and Image pages do not.
bool isGraph2DKind(int kind) {
  switch (kind) {
    case PageKind::Function2D:
    case PageKind::Parametric2D:
    case PageKind::Implicit2D:
    case PageKind::Polar2D:
    case PageKind::Contour2D:
    case PageKind::Combined2D:
    case PageKind::Vector2D: return true;
    default: return false;
  }
}

bool isGraph3DKind(int kind) {
  // The range check covers every kind whose number lies between Function3D and Cylindrical3D.
  return (kind >= PageKind::Function3D && kind <= PageKind::Cylindrical3D) || kind == PageKind::Combined3D ||
         kind == PageKind::Scatter3D;
}

// A graph kind here is any kind that has a name, so List, statistics and Image pages count too.
bool isGraphKind(int kind) { return !pageKindName(kind).empty(); }

WString pageKindName(int kind) {
  switch (kind) {
    case PageKind::Function2D: return u"Function 2D";
    case PageKind::Parametric2D: return u"Parametric 2D";
    case PageKind::Implicit2D: return u"Implicit 2D";
    case PageKind::Polar2D: return u"Polar 2D";
    case PageKind::Contour2D: return u"Contour 2D";
    case PageKind::Combined2D: return u"Combined 2D";
    case PageKind::Vector2D: return u"Vector 2D";
    case PageKind::Regression: return u"Regression";
    case PageKind::Histogram: return u"Histogram";
    case PageKind::Box: return u"Box";
    case PageKind::Probability: return u"Probability";
    case PageKind::List: return u"List";
    case PageKind::Scatter3D: return u"Scatter 3D";
    case PageKind::Function3D: return u"Function 3D";
    case PageKind::Parametric3D: return u"Parametric 3D";
    case PageKind::Spherical3D: return u"Spherical 3D";
    case PageKind::Cylindrical3D: return u"Cylindrical 3D";
    case PageKind::Combined3D: return u"Combined 3D";
    case PageKind::Fractal: return u"Fractal";
    case PageKind::Image: return u"Image";
    default: return {};
  }
}

bool isPlotCall(const Expr* e) {
  if (!e || !e->is(ExprKind::Call)) return false;
  const int id = e->tag;
  // ImagePlot is not in this set; preparePlot checks it separately and first.
  return (id >= FunctionId::FunctionPlot && id <= FunctionId::VectorPlot) || id == FunctionId::ListPlot ||
         id == FunctionId::ListPlot3D || id == FunctionId::Plot || id == FunctionId::Plot3D;
}

bool isImagePlotCall(const Expr* e) { return e && e->is(ExprKind::Call) && e->tag == FunctionId::ImagePlot; }

bool readWindowList(const Expr* list, PlotWindowList& out, WString& error) {
  // The first element is a one-character letter and the rest are values, so {x, -5, 5} gives
  // letter x with values -5 and 5. A list holding only the letter succeeds with no values.
  if (!list || !list->is(ExprKind::List) || list->count == 0 || list->count > kMaxWindowElements) {
    error = PlotMessage::Window;
    return false;
  }
  const Expr* letter = list->child(0);
  if (!letter->is(ExprKind::Symbol) || letter->nameView().size() != 1) {
    error = PlotMessage::Letters;
    return false;
  }
  out.letter = letter->nameView()[0];
  // The values are cleared so that reusing `out` does not append to an earlier read.
  out.values.clear();
  for (uint32_t i = 1; i < list->count; ++i) {
    double value = 0;
    if (!windowValue(list->child(i), value)) {
      error = PlotMessage::RealValues;
      return false;
    }
    out.values.push_back(value);
  }
  return true;
}

PlotRequest preparePlot(const Expr* result, int currentKind) {
  if (!result) return failure(PlotMessage::Unable);
  if (isImagePlotCall(result)) return prepareImagePlot(result);
  // Plain results are neither commands nor explicit Plot calls, so real lists are not combined and
  // an x, y expression becomes a surface.
  if (!isPlotCall(result)) return chooseByShape(result, currentKind, false, false, false);
  switch (result->tag) {
    case FunctionId::Plot: return preparePlot2D(result, currentKind);
    case FunctionId::Plot3D: return preparePlot3D(result, currentKind);
    case FunctionId::ListPlot:
    case FunctionId::ListPlot3D: return prepareListPlot(result);
    default: return prepareNamedPlot(result);
  }
}

}  // namespace vantrel
