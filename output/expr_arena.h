// ExprArena: expression nodes private to the printer.
//
// The printer never writes into the trees it is given nor into the program's
// node pool: the nodes it needs while printing (the two sides of a split
// fraction, a rewritten exp call) come from an arena that lives as long as the
// printed form and is released with it.
#pragma once

#include "core/expr.h"

#include <deque>

namespace vantrel {

class ExprArena {
 public:
  // A new node of the kind, with the value and `count` child slots to fill.
  Expr* make(ExprKind kind, Complex value = Complex(), uint32_t count = 0);
  Expr* makeNumber(Complex value) { return make(ExprKind::Number, value); }
  // The constant term of a Sum or the coefficient of a Product as a Number,
  // with its class (∞, -∞, ComplexInfinity, Indeterminate) when not finite.
  Expr* makeConstantOf(const Expr* e) {
    Expr* n = makeNumber(e->value);
    n->tag = e->tag;
    return n;
  }
  Expr* makeSymbol(WStringView name);
  void clear() { m_nodes.clear(); }

 private:
  std::deque<Expr> m_nodes;
};

}  // namespace vantrel
