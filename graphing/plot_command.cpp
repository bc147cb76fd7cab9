#include "graphing/plot_command.h"

#include "core/function_id.h"
#include "graphing/plot_item.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr size_t kMaxWindowElements = 7;

bool isRealNumberNode(const Expr* e) { return e && e->is(ExprKind::Number) && e->value.im == 0; }

bool isListOfRealNumbers(const Expr* e) {
  if (!e || !e->is(ExprKind::List) || e->count == 0) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!isRealNumberNode(e->child(i))) return false;
  }
  return true;
}

bool hasListElement(const Expr* e) {
  for (uint32_t i = 0; i < e->count; ++i) {
    if (e->child(i)->is(ExprKind::List)) return true;
  }
  return false;
}

PlotRequest failure(const char16_t* message) {
  PlotRequest r;
  r.error = message;
  return r;
}

// Classification by the free variables of the tree (T excluded: it is the
// animation time).
PlotRequest classify(const Expr* e, bool explicitPlot) {
  PlotRequest r;
  r.expression = e;
  std::vector<WString> names;
  collectVariables(e, names);
  names.erase(std::remove(names.begin(), names.end(), WString(1, kTimeChar)), names.end());
  std::sort(names.begin(), names.end());
  const bool equation = e->is(ExprKind::Equation);
  auto is = [&](std::initializer_list<const char16_t*> set) {
    if (names.size() != set.size()) return false;
    size_t i = 0;
    for (const char16_t* n : set) {
      if (names[i++] != WStringView(n)) return false;
    }
    return true;
  };
  const WString theta(1, kThetaChar);
  if (names.empty()) {
    if (e->is(ExprKind::List) && isListOfRealNumbers(e)) return failure(PlotMessage::NotImplemented);
    r.pageKind = PageKind::Function2D;
  } else if (is({u"x"})) {
    r.pageKind = equation ? PageKind::Implicit2D : PageKind::Function2D;
  } else if (is({u"y"})) {
    if (!equation) return failure(PlotMessage::NotImplemented);
    r.pageKind = PageKind::Implicit2D;
  } else if (is({u"u"})) {
    if (e->is(ExprKind::List) && e->count == 3 && !hasListElement(e)) return failure(PlotMessage::NotImplemented);
    r.pageKind = PageKind::Parametric2D;
  } else if (names.size() == 1 && names[0] == theta) {
    r.pageKind = PageKind::Polar2D;
  } else if (is({u"x", u"y"})) {
    if (equation || e->is(ExprKind::Relation)) {
      r.pageKind = PageKind::Implicit2D;
    } else if (explicitPlot) {
      r.pageKind = PageKind::Contour2D;
    } else {
      return failure(PlotMessage::NotImplemented);
    }
  } else {
    // No page fits these variables: nothing is plotted.
    r.expression = nullptr;
  }
  return r;
}

// The page kind a typed plot command asks for by its name.
int kindOfCommand(uint8_t id) {
  switch (id) {
    case FunctionId::FunctionPlot: return PageKind::Function2D;
    case FunctionId::ParametricPlot: return PageKind::Parametric2D;
    case FunctionId::PolarPlot: return PageKind::Polar2D;
    case FunctionId::ImplicitPlot: return PageKind::Implicit2D;
    case FunctionId::ContourPlot: return PageKind::Contour2D;
    case FunctionId::VectorPlot: return PageKind::Vector2D;
    default: return PageKind::None;
  }
}

}  // namespace

bool isGraph2DKind(int kind) {
  switch (kind) {
    case PageKind::Function2D:
    case PageKind::Parametric2D:
    case PageKind::Implicit2D:
    case PageKind::Polar2D:
    case PageKind::Contour2D:
    case PageKind::Vector2D: return true;
    default: return false;
  }
}

bool isPlotCall(const Expr* e) {
  if (!e || !e->is(ExprKind::Call)) return false;
  const int id = e->tag;
  return (id >= FunctionId::FunctionPlot && id <= FunctionId::VectorPlot) || id == FunctionId::ListPlot ||
         id == FunctionId::ListPlot3D || id == FunctionId::Plot || id == FunctionId::Plot3D;
}

bool readWindowList(const Expr* list, PlotWindowList& out, WString& error) {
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
  out.values.clear();
  for (uint32_t i = 1; i < list->count; ++i) {
    const Expr* v = list->child(i);
    if (!isRealNumberNode(v) || !std::isfinite(v->value.re)) {
      error = PlotMessage::RealValues;
      return false;
    }
    out.values.push_back(v->value.re);
  }
  return true;
}

PlotRequest preparePlot(const Expr* result) {
  if (!result) return failure(PlotMessage::Unable);
  if (!isPlotCall(result)) return classify(result, false);
  const uint8_t id = result->tag;
  if (id == FunctionId::Plot3D || id == FunctionId::ListPlot || id == FunctionId::ListPlot3D ||
      id == FunctionId::FractalPlot || id == FunctionId::ParametricPlot3D || id == FunctionId::SphericalPlot3D ||
      id == FunctionId::CylindricalPlot3D) {
    return failure(PlotMessage::NotImplemented);
  }
  const uint32_t n = result->count;
  if (n == 0) return failure(PlotMessage::Unable);
  PlotRequest r;
  WString error;
  // A typed command names its page; the windows follow the expression.
  if (id != FunctionId::Plot) {
    r.pageKind = kindOfCommand(id);
    r.expression = result->child(0);
    for (uint32_t i = 1; i < n && i <= 2; ++i) {
      PlotWindowList w;
      if (!readWindowList(result->child(i), w, error)) return failure(error.c_str());
      r.windows.push_back(w);
    }
    if (r.pageKind == PageKind::Function2D && r.expression->is(ExprKind::Equation)) r.pageKind = PageKind::Implicit2D;
    return r;
  }
  const Expr* first = result->child(0);
  if (n == 1) return classify(first, true);
  if (n == 2 && result->child(1)->is(ExprKind::List)) {
    PlotWindowList w;
    if (!readWindowList(result->child(1), w, error)) return failure(error.c_str());
    r.pageKind = PageKind::Function2D;
    r.expression = first;
    r.windows.push_back(w);
    return r;
  }
  if (n == 3 && result->child(1)->is(ExprKind::List)) {
    const Expr* type = result->child(2);
    const WStringView word = type->is(ExprKind::Symbol) ? type->nameView() : WStringView();
    if (word == u"function") {
      r.pageKind = PageKind::Function2D;
    } else if (word == u"parametric" && first->is(ExprKind::List)) {
      r.pageKind = PageKind::Parametric2D;
    } else if (word == u"polar") {
      r.pageKind = PageKind::Polar2D;
    } else if (word == u"implicit") {
      r.pageKind = PageKind::Implicit2D;
    } else if (word == u"contour") {
      r.pageKind = PageKind::Contour2D;
    } else {
      return failure(PlotMessage::UnknownType);
    }
    PlotWindowList w;
    if (!readWindowList(result->child(1), w, error)) return failure(error.c_str());
    r.expression = first;
    r.windows.push_back(w);
    return r;
  }
  // Several plots at once: the arguments are the items. Entry numbers ask for
  // a combined graph of other entries.
  bool numbers = true;
  for (uint32_t i = 0; i < n; ++i) numbers = numbers && isRealNumberNode(result->child(i));
  if (numbers) return failure(PlotMessage::NotImplemented);
  r = classify(first, true);
  if (!r.error.empty() || r.pageKind == PageKind::None) return r;
  r.expression = result;  // the page unwraps the call into its items
  return r;
}

}  // namespace vantrel
