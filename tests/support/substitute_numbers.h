// Replaces the symbols x and y of a private copy of a tree by numbers,
// without simplifying it, so tests can compare two trees' values at points.
#pragma once

#include "core/expr.h"
#include "core/expr_builders.h"

#include <vector>

namespace vantrel {

inline Expr* substituteNumbers(const Expr* e, double x, double y) {
  Expr* copy = deepCopy(e);
  std::vector<Expr*> stack{copy};
  while (!stack.empty()) {
    Expr* n = stack.back();
    stack.pop_back();
    if (isSymbolNamed(n, u"x") || isSymbolNamed(n, u"y")) {
      const double v = isSymbolNamed(n, u"x") ? x : y;
      n->kind = ExprKind::Number;
      n->value = Complex(v);
      n->tag = 0;
      continue;
    }
    for (uint32_t i = 0; i < n->count; ++i) stack.push_back(n->children[i]);
  }
  return copy;
}

}  // namespace vantrel
