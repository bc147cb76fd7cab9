/*
 * Builds printer nodes by appending to a deque, whose element references stay valid as later nodes
 * are added.
 */
#include "output/expr_arena.h"

namespace vantrel {

Expr* ExprArena::make(ExprKind kind, Complex value, uint32_t count) {
  Expr& e = m_nodes.emplace_back();
  e.kind = kind;
  e.value = value;
  e.setCount(count);
  return &e;
}

Expr* ExprArena::makeSymbol(WStringView name) {
  Expr* e = make(ExprKind::Symbol);
  e->setName(name);
  return e;
}

}  // namespace vantrel
